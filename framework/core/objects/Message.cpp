/*
 * Defines the shared name constants and Message, a counted object holding an id and at most
 * kMaxArgs Variant arguments. The one-to-four-argument constructors copy each value and call share
 * on it, while the array and IMessage constructors keep copies as they are. Messages answer "id"
 * and "argCount" as properties and "getArg" and "getArgCount" as methods; post hands a message to
 * the signal handler or releases it.
 */
#include "core/objects/Message.h"

#include "tyx/TextLib.h"
#include "tyx/strings/String.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (Message, Object);

// The shared names, interned in this order when the program starts. Each holds its own reference to the
// interned text and gives it back at exit.
#define TYX_CONSTANT(name, text) const CString name = GetConstantCString (text)

TYX_CONSTANT (kActivate, "activate");
TYX_CONSTANT (kDeactivate, "deactivate");
TYX_CONSTANT (kChanged, "changed");
TYX_CONSTANT (kPropertyChanged, "propertyChanged");
TYX_CONSTANT (kDestroyed, "destroyed");

TYX_CONSTANT (kResolver, "Resolver");
TYX_CONSTANT (kClassDocGroup, "Class:DocGroup");

namespace DocElements {
TYX_CONSTANT (kBook, "book");
TYX_CONSTANT (kPart, "part");
TYX_CONSTANT (kArticle, "article");
TYX_CONSTANT (kChapter, "chapter");
TYX_CONSTANT (kReference, "reference");
TYX_CONSTANT (kRefEntry, "refentry");
TYX_CONSTANT (kRefMeta, "refmeta");
TYX_CONSTANT (kRefEntryTitle, "refentrytitle");
TYX_CONSTANT (kRefNameDiv, "refnamediv");
TYX_CONSTANT (kRefName, "refname");
TYX_CONSTANT (kRefSect1, "refsect1");
TYX_CONSTANT (kHtml, "html");
TYX_CONSTANT (kHead, "head");
TYX_CONSTANT (kBody, "body");
TYX_CONSTANT (kTitle, "title");
TYX_CONSTANT (kMeta, "meta");
TYX_CONSTANT (kStyle, "style");
} // namespace DocElements

namespace Languages {
TYX_CONSTANT (kEnglish, "en");
TYX_CONSTANT (kGerman, "de");
TYX_CONSTANT (kFrench, "fr");
TYX_CONSTANT (kSpanish, "es");
TYX_CONSTANT (kJapanese, "jp");
TYX_CONSTANT (kChinese, "cn");
TYX_CONSTANT (kEnglishUS, "en-US");
TYX_CONSTANT (kGermanDE, "de-DE");
TYX_CONSTANT (kNeutral, "neutral");
} // namespace Languages

namespace Signals {
TYX_CONSTANT (kErrorHandler, "Tyx.ErrorHandler");
TYX_CONSTANT (kCrashReported, "CrashReported");
TYX_CONSTANT (kLocales, "Tyx.Locales");
TYX_CONSTANT (kInputLanguageChanged, "InputLanguageChanged");
TYX_CONSTANT (kFileSystem, "Tyx.FileSystem");
TYX_CONSTANT (kReleaseFile, "ReleaseFile");
TYX_CONSTANT (kFileCreated, "FileCreated");
TYX_CONSTANT (kFileRemoved, "FileRemoved");
} // namespace Signals

namespace PackageOptions {
TYX_CONSTANT (kCompressed, "compressed");
TYX_CONSTANT (kBasicEncrypted, "basicencrypted");
TYX_CONSTANT (kThreadSafe, "threadsafe");
} // namespace PackageOptions

namespace Signals {
// Signals is reopened here; these names join the same namespace and, defined later in the file,
// are interned later.
TYX_CONSTANT (kPackageHandler, "Tyx.PackageHandler");
TYX_CONSTANT (kPackagesChanged, "PackagesChanged");
TYX_CONSTANT (kRescanPackages, "RescanPackages");
} // namespace Signals

namespace Meta {
TYX_CONSTANT (kPackageID, "Package:ID");
TYX_CONSTANT (kPackageName, "Package:Name");
TYX_CONSTANT (kPackageLocalizedName, "Package:LocalizedName");
TYX_CONSTANT (kPackageCopyright, "Package:Copyright");
TYX_CONSTANT (kPackageVendor, "Package:Vendor");
TYX_CONSTANT (kPackageDescription, "Package:Description");
TYX_CONSTANT (kPackageLocalizedDescription, "Package:LocalizedDescription");
TYX_CONSTANT (kPackageVersion, "Package:Version");
TYX_CONSTANT (kPackageWebsite, "Package:Website");
TYX_CONSTANT (kPackageIcon, "Package:Icon");
TYX_CONSTANT (kClassID, "Class:ID");
TYX_CONSTANT (kClassName, "Class:Name");
TYX_CONSTANT (kClassCategory, "Class:Category");
TYX_CONSTANT (kClassSubCategory, "Class:SubCategory");
TYX_CONSTANT (kClassVendor, "Class:Vendor");
TYX_CONSTANT (kClassFolder, "Class:Folder");
TYX_CONSTANT (kClassLocalizedName, "Class:LocalizedName");
TYX_CONSTANT (kClassLocalizedDescription, "Class:LocalizedDescription");
} // namespace Meta

namespace SystemNames {
TYX_CONSTANT (kWinXP, "winxp");
TYX_CONSTANT (kVista, "vista");
TYX_CONSTANT (kWin7, "win7");
TYX_CONSTANT (kTiger, "tiger");
TYX_CONSTANT (kLeopard, "leopard");
TYX_CONSTANT (kSnowLeopard, "snowleopard");
TYX_CONSTANT (kUnknown, "unknown");
} // namespace SystemNames

namespace Signals {
TYX_CONSTANT (kSystemInformation, "Tyx.SystemInformation");
TYX_CONSTANT (kContentLocationChanged, "ContentLocationChanged");
TYX_CONSTANT (kDeploymentLocationChanged, "DeploymentLocationChanged");
} // namespace Signals

namespace Meta {
TYX_CONSTANT (kClassMetaClassID, "Class:MetaClassID");
TYX_CONSTANT (kClassAltClassID, "Class:AltClassID");
TYX_CONSTANT (kClassComponentClassID, "Class:ComponentClassID");
TYX_CONSTANT (kClassImageResource, "Class:ImageResource");
TYX_CONSTANT (kClassTextResource, "Class:TextResource");
} // namespace Meta

namespace ClassKinds {
TYX_CONSTANT (kNative, "Native");
TYX_CONSTANT (kScript, "Script");
} // namespace ClassKinds

namespace Signals {
TYX_CONSTANT (kPlugIns, "Tyx.PlugIns");
TYX_CONSTANT (kClassCategoryChanged, "ClassCategoryChanged");
TYX_CONSTANT (kRescanPlugIns, "RescanPlugIns");
} // namespace Signals

#undef TYX_CONSTANT

bool isMessage (IMessage& message, const char* id)
{
    // A null id counts as empty text, so it matches only a message whose id text is empty. The
    // match is exact and case sensitive.
    return std::strcmp (message.getID ().str (), id ? id : "") == 0;
}

Message::Message (const CString& id)
: id (id)
{}

Message::Message (const CString& id, const Variant& a1)
: id (id)
{
    // Each value is copied into the next slot and then has share called on it; arguments beyond
    // kMaxArgs are dropped by addSharedArg.
    addSharedArg (a1);
}

Message::Message (const CString& id, const Variant& a1, const Variant& a2)
: id (id)
{
    addSharedArg (a1);
    addSharedArg (a2);
}

Message::Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3)
: id (id)
{
    addSharedArg (a1);
    addSharedArg (a2);
    addSharedArg (a3);
}

Message::Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4)
: id (id)
{
    addSharedArg (a1);
    addSharedArg (a2);
    addSharedArg (a3);
    addSharedArg (a4);
}

Message::Message (const CString& id, const Variant* arguments, int32 count)
: id (id)
{
    // Null arguments give a message without arguments. A negative count runs no iterations, and a
    // count above kMaxArgs is cut to kMaxArgs.
    if (!arguments)
        return;
    for (int32 i = 0; i < count && i < kMaxArgs; i++)
        addArgAsHeld (arguments[i]);
}

Message::Message (IMessage& other)
: id (other.getID ())
{
    const int32 count = other.getArgCount ();
    // Takes the id and arguments of any IMessage; arguments past kMaxArgs are not copied.
    for (int32 i = 0; i < count && i < kMaxArgs; i++)
        addArgAsHeld (other.getArg (i));
}

Message::Message (const Message& other)
: Object (other), IMessage (), id (other.id), argCount (other.argCount)
{
    // Only the first argCount entries are copied; the rest keep their default Variant.
    for (int32 i = 0; i < argCount; i++)
        args[i] = other.args[i];    // a Variant copy holds a reference exactly when its source held one
}

Message::~Message ()
{
    // Every entry is cleared, including unused ones past argCount.
    for (Variant& arg : args)
        arg.clear ();
}

void Message::addSharedArg (const Variant& value)
{
    // A full message drops the value silently. argCount therefore never exceeds kMaxArgs, which
    // the bounds checks in getArg and invokeMethod rely on.
    if (argCount >= kMaxArgs)
        return;
    args[argCount] = value;
    args[argCount].share ();
    argCount++;
}

void Message::addArgAsHeld (const Variant& value)
{
    if (argCount >= kMaxArgs)
        return;
    args[argCount++] = value;   // a Variant copy holds a reference exactly when its source held one
}

tresult Message::queryInterface (UIDRef iid, void** object)
{
    // Answers IMessage here and leaves every other interface, and a null object pointer, to
    // Object.
    if (object && answerInterface<IMessage> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* Message::clone () const
{
    // Built through the copy constructor, so each argument keeps the held or shared state of its
    // source.
    return new Message (*this);
}

const Variant& Message::getArg (int32 index)
{
    static const Variant empty;
    // One static empty Variant answers every out-of-range index. For a message with 2 arguments,
    // index -1 or 2 gives it, and the reference stays valid.
    return index >= 0 && index < argCount ? args[index] : empty;
}

bool Message::getProperty (Variant& value, const MemberID& member)
{
    // Properties are matched by exact member name; names other than "id" and "argCount" go to
    // Object.
    if (std::strcmp (member.name, "id") == 0)
    {
        String text;
        id.toString (text);
        value = Variant (text, true);
        return true;
    }
    if (std::strcmp (member.name, "argCount") == 0)
    {
        value = Variant (argCount);
        return true;
    }
    return Object::getProperty (value, member);
}

bool Message::setProperty (const MemberID& member, const Variant& value)
{
    if (std::strcmp (member.name, "id") != 0)
        return Object::setProperty (member, value);
    // A value that is not a string empties the id instead of failing, and setting "id" always
    // answers true.
    if (IString* text = value.getString ())
        id = MutableCString (String (text));
    else
        id.empty ();
    return true;
}

bool Message::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("getArg"))
    {
        int32 index = -1;
        // A missing, non-integer or out-of-range first argument answers the empty Variant. For
        // example, asking for index 5 on a message with 2 arguments gives empty, yet the call
        // still succeeds.
        const bool found = call.getArg (0).toInt32 (index) && index >= 0 && index < argCount;
        result = found ? args[index] : getArg (-1);
        return true;
    }
    if (call.is ("getArgCount"))
    {
        result = Variant (argCount);
        return true;
    }
    return Object::invokeMethod (result, call);
}

bool Message::is (const char* text) const
{
    // Follows the same rule as isMessage, with a null text matching only an empty id, but reads
    // the stored id directly.
    return std::strcmp (id.str (), text ? text : "") == 0;
}

void Message::post (IObserver* observer, int32 delay)
{
    ISignalHandler* handler = GetSignalHandler ();
    // Without a signal handler or an observer the message is released at once, so the caller must
    // not use it afterwards.
    if (!handler || !observer)
    {
        release ();     // nobody to deliver it: the reference that came with it ends here
        return;
    }
    handler->postMessage (observer, static_cast<IMessage*> (this), delay);
}

} // namespace Tyx
