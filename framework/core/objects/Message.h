#pragma once

#include "core/objects/Object.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// A message between objects: an 8-bit id and up to four arguments, each holding its own reference to a
/// string or object value. Delivered through the signal handler: signalled to a subject's observers or posted
/// to one observer for a later turn of the loop.
class Message : public Object, public IMessage
{
    TYX_DECLARE_CLASS (Message, Object)

public:
    static constexpr int32 kMaxArgs = 4;

    Message () = default;
    explicit Message (const CString& id);
    Message (const CString& id, const Variant& a1);
    Message (const CString& id, const Variant& a1, const Variant& a2);
    Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3);
    Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4);
    /// The first `count` arguments of the array (at most four; a negative count is none), each holding a
    /// reference only where its source held one.
    Message (const CString& id, const Variant* arguments, int32 count);
    /// Another message's id and its first four arguments, a reference taken where the other held one.
    explicit Message (IMessage& other);
    Message (const Message& other);         ///< the id and arguments, a reference taken where the other held one
    ~Message () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;        ///< "id", "argCount"
    bool setProperty (const MemberID& id, const Variant& value) override;  ///< "id"
    bool invokeMethod (Variant& result, Message& call) override;            ///< "getArg", "getArgCount"

    // IMessage
    const CString& getID () override { return id; }
    int32 getArgCount () override { return argCount; }
    const Variant& getArg (int32 index) override;

    /// The message's id is exactly that text (a null text counts as empty).
    bool is (const char* text) const;

    /// Hands the message to the signal handler for delivery to the observer after the delay in milliseconds.
    /// The caller's reference goes with it: create the message, post it, do not release it.
    void post (IObserver* observer, int32 delay = 0);

private:
    MutableCString id;
    int32 argCount = 0;
    Variant args[kMaxArgs];

    void addSharedArg (const Variant& value);
    void addArgAsHeld (const Variant& value);
};

/// True when the message's id is exactly the text (a null text counts as empty); how every notify and
/// invokeMethod tells messages apart.
bool isMessage (IMessage& message, const char* id);

// The framework's shared names, interned once by Message.cpp's static initialiser and released at exit.
// They are empty until that initialiser has run: other static initialisers must not rely on them.

// Message ids.
extern const CString kActivate;             ///< "activate"
extern const CString kDeactivate;           ///< "deactivate"
extern const CString kChanged;              ///< "changed"
extern const CString kPropertyChanged;      ///< "propertyChanged"
extern const CString kDestroyed;            ///< "destroyed"

extern const CString kResolver;             ///< "Resolver": the extension that resolves names
extern const CString kClassDocGroup;        ///< "Class:DocGroup"

/// Element names of the documentation formats.
namespace DocElements {
extern const CString kBook, kPart, kArticle, kChapter, kReference, kRefEntry, kRefMeta, kRefEntryTitle,
    kRefNameDiv, kRefName, kRefSect1, kHtml, kHead, kBody, kTitle, kMeta, kStyle;
} // namespace DocElements

/// Language codes.
namespace Languages {
extern const CString kEnglish, kGerman, kFrench, kSpanish, kJapanese, kChinese, kEnglishUS, kGermanDE, kNeutral;
} // namespace Languages

/// Broadcast channels (the atom table's names) and the ids of the messages sent on them.
namespace Signals {
extern const CString kErrorHandler, kCrashReported;                                        // "Tyx.ErrorHandler"
extern const CString kLocales, kInputLanguageChanged;                                      // "Tyx.Locales"
extern const CString kFileSystem, kReleaseFile, kFileCreated, kFileRemoved;                // "Tyx.FileSystem"
extern const CString kPackageHandler, kPackagesChanged, kRescanPackages;                   // "Tyx.PackageHandler"
extern const CString kSystemInformation, kContentLocationChanged, kDeploymentLocationChanged; // "Tyx.SystemInformation"
extern const CString kPlugIns, kClassCategoryChanged, kRescanPlugIns;                      // "Tyx.PlugIns"
} // namespace Signals

/// Options of packages: "compressed", "basicencrypted", "threadsafe".
namespace PackageOptions {
extern const CString kCompressed, kBasicEncrypted, kThreadSafe;
} // namespace PackageOptions

/// Meta keys of packages ("Package:...") and classes ("Class:...").
namespace Meta {
extern const CString kPackageID, kPackageName, kPackageLocalizedName, kPackageCopyright, kPackageVendor,
    kPackageDescription, kPackageLocalizedDescription, kPackageVersion, kPackageWebsite, kPackageIcon;
extern const CString kClassID, kClassName, kClassCategory, kClassSubCategory, kClassVendor, kClassFolder,
    kClassLocalizedName, kClassLocalizedDescription, kClassMetaClassID, kClassAltClassID, kClassComponentClassID,
    kClassImageResource, kClassTextResource;
} // namespace Meta

/// Operating-system names.
namespace SystemNames {
extern const CString kWinXP, kVista, kWin7, kTiger, kLeopard, kSnowLeopard, kUnknown;
} // namespace SystemNames

/// Kinds of classes: "Native", "Script".
namespace ClassKinds {
extern const CString kNative, kScript;
} // namespace ClassKinds

} // namespace Tyx
