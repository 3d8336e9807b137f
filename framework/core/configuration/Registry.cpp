/*
 * Keeps configuration values in memory in an XmlSettings, one settings section per registry
 * section and one attribute per key. Every setValue that stores something signals "changed" with
 * the section and key as texts. Loader reads an archive of "section.key" entries and pushes each
 * into the process-wide registry through setValue. Value observes a registry, re-signals "changed"
 * when the section and key match its own, and drops its pointer when the registry signals
 * "destroyed".
 */
#include "core/configuration/Registry.h"

#include "core/objects/Message.h"
#include "core/settings/XmlSettings.h"
#include "core/attributes/Attributes.h"
#include "core/archives/XmlArchive.h"
#include "tyx/base/Saturating.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Tyx {
namespace Configuration {

TYX_DEFINE_CLASS_HIDDEN (Registry, Object);
TYX_DEFINE_CLASS_PERSISTENT (Loader, PersistentAttributes, "Configuration");

namespace {

// The empty entry ends the table.
const MemberDefinition registryMethods[] = {{"getValue", "section, key", "variant"}, {}};

// Runs once during static initialization, so "getValue" is registered with the class before any
// script call reaches invokeMethod.
const bool registryTablesDefined = [] {
    Registry::metaClass.defineClassMethods (registryMethods);
    return true;
}();

String toText (const CString& text)
{
    String result;
    text.toString (result, Encoding::kUTF8);
    return result;
}

String toText (const Variant& value)
{
    // Numbers and objects become empty text rather than being converted.
    return value.isString () ? String (value.getString ()) : String ();
}

/// The values of a section, made with the section when missing; null only when memory ran out.
Attributes* valuesOf (Settings& settings, const CString& section)
{
    // Passing true creates the section, so reads as well as writes can add an empty section.
    Settings::Section* found = settings.getSection (toText (section), true);
    if (!found)
        return nullptr;
    Attributes& values = found->getOrCreateAttributes ();
    return &values;
}

} // namespace

//------------------------------------------------------------------------------------------------------------------
// Registry
//------------------------------------------------------------------------------------------------------------------

Registry::Registry ()
: settings (new XmlSettings (String (), 1))
{}

Registry::~Registry ()
{
    if (settings)
        settings->release ();
    settings = nullptr;
    // Announced after settings are released, so observing Values drop their pointer before
    // detachSignals removes the observers.
    AutoPtr<Message> message (new Message (kDestroyed));
    if (message)
        signal (*message);
    detachSignals ();
}

tresult Registry::queryInterface (UIDRef iid, void** object)
{
    if (object && iid == IRegistry::iid)
    {
        IRegistry* registry = this;
        // The interface is retained because the caller receives a reference it must release.
        registry->retain ();
        *object = registry;
        return kResultOk;
    }
    return Object::queryInterface (iid, object);
}

void Registry::setValue (const CString& section, const CString& key, const Variant& value)
{
    Attributes* values = settings ? valuesOf (*settings, section) : nullptr;
    // When the section cannot be made or the attribute is not stored, observers hear nothing.
    if (!values || !values->setAttribute (key, value, IAttributeList::kClone))
        return;
    // Section and key are sent as UTF-8 texts; Value::notify converts them back the same way
    // before comparing.
    AutoPtr<Message> message (new Message (kChanged, Variant (toText (section)), Variant (toText (key))));
    if (message)
        signal (*message);
}

bool Registry::getValue (Variant& value, const CString& section, const CString& key)
{
    // Cleared first, so a missing key leaves an empty value behind.
    value.clear ();
    Attributes* values = settings ? valuesOf (*settings, section) : nullptr;
    return values && values->getAttribute (value, key);
}

void Registry::setDefault (const CString& section, const CString& key, const Variant& value)
{
    Attributes* values = settings ? valuesOf (*settings, section) : nullptr;
    // A key that already has a value keeps it, whether it was set or loaded, and no change is
    // signalled.
    if (values && !values->contains (key))
        values->setAttribute (key, value, IAttributeList::kClone);
}

void Registry::setDefault (const CString& section, const CString& key, int32 value)
{
    setDefault (section, key, Variant (value));
}

void Registry::setDefault (const CString& section, const CString& key, bool value)
{
    // Flags are stored as the integers 1 and 0, so getBool and getInt both read them.
    setDefault (section, key, Variant (static_cast<int32> (value ? 1 : 0)));
}

void Registry::setDefault (const CString& section, const CString& key, double value)
{
    setDefault (section, key, Variant (value));
}

void Registry::setDefault (const CString& section, const CString& key, const String& value)
{
    setDefault (section, key, Variant (value));
}

bool Registry::getInt (int32& out, const CString& section, const CString& key)
{
    Variant value;
    if (!getValue (value, section, key))
        return false;
    // Any value that is neither an integer nor a float yields 0, yet the call still returns true
    // because the key exists.
    out = value.isInt () ? saturateToInt32 (value.getInt ()) : value.isFloat () ? truncateToInt32 (value.getFloat ()) : 0;
    return true;
}

bool Registry::getBool (bool& out, const CString& section, const CString& key)
{
    Variant value;
    if (!getValue (value, section, key))
        return false;
    // For example 0.5 gives true, 0.0 gives false, and a string gives false.
    out = value.isInt () ? value.getInt () != 0 : value.isFloat () ? value.getFloat () != 0.0 : false;
    return true;
}

bool Registry::getDouble (double& out, const CString& section, const CString& key)
{
    Variant value;
    if (!getValue (value, section, key))
        return false;
    out = value.asDouble ();
    return true;
}

bool Registry::getString (String& out, const CString& section, const CString& key)
{
    Variant value;
    if (!getValue (value, section, key))
        return false;
    // A stored number yields empty text here, still with true.
    out = toText (value);
    return true;
}

Object* Registry::clone () const
{
    // The copy keeps values of its own: changing one registry must not show in the other.
    Registry* copy = new Registry;
    // The sections are copied into the new registry's own settings; observers of this registry are
    // not carried over.
    if (copy && copy->settings && settings)
        copy->settings->copySections (*settings);
    return copy;
}

bool Registry::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("getValue"))
    {
        // Arguments are converted to ASCII; a non-string argument becomes an empty section or key.
        MutableCString section (toText (call.getArg (0)), Encoding::kASCII);
        MutableCString key (toText (call.getArg (1)), Encoding::kASCII);
        // Whether the key exists is not reported: a missing key leaves the result empty.
        getValue (result, section, key);
        result.share ();
        return true;
    }
    return Object::invokeMethod (result, call);
}

//------------------------------------------------------------------------------------------------------------------
// Loader
//------------------------------------------------------------------------------------------------------------------

bool Loader::load (const Storage& storage)
{
    // The base class fills this list first; the registry is only touched once that read succeeds.
    if (!PersistentAttributes::load (storage))
        return false;
    Registry* registry = Registry::instance ();
    if (!registry)
        return false;
    const int32 total = count ();
    for (int32 index = 0; index < total; index++)
    {
        MutableCString id;
        Variant value;
        if (!getIDAt (id, index) || !getValueAt (value, index))
            continue;
        // Splitting at the last dot lets sections contain dots: "audio.device.name" gives section
        // "audio.device" and key "name".
        const char* dot = std::strrchr (id.str (), '.');
        if (!dot)
            continue;
        // For "view.zoom" the dot is at index 4, so the section is characters 0 to 3 and the key
        // starts at 5.
        const int32 split = static_cast<int32> (dot - id.str ());
        // Each entry goes through setValue, so observers hear one "changed" per entry.
        registry->setValue (id.subString (0, split), id.subString (split + 1), value);
    }
    return true;
}

bool Loader::loadFromFile (const IUrl& url)
{
    IFileSystem* fileSystem = GetFileSystem ();
    // A missing file system or a stream that cannot be opened both end in false.
    AutoPtr<IStream> stream (fileSystem ? fileSystem->openStream (url, IFileSystem::kOpenToParse) : nullptr);
    if (!stream)
        return false;
    // The loader is only a carrier: its load pushes the entries into the registry, and it is
    // released afterwards.
    AutoPtr<Loader> loader (new Loader);
    if (!loader)
        return false;
    XmlArchive archive (stream);
    return archive.loadObject (Loader::metaClass.getPersistentName (), *loader);
}

//------------------------------------------------------------------------------------------------------------------
// Value
//------------------------------------------------------------------------------------------------------------------

Value::Value (const CString& section, const CString& key, Registry* registry)
: section (section),
  key (key),
  registry (registry ? registry : Registry::instance ())
{
    // Without a registry the Value is never notified and its destructor does nothing.
    if (this->registry)
        this->registry->addObserver (this);
}

Value::~Value ()
{
    if (registry)
        registry->removeObserver (this);
    registry = nullptr;
    detachSignals ();
}

void Value::notify (ISubject* subject, IMessage& message)
{
    if (isMessage (message, kChanged))
    {
        // A "changed" message with fewer than two arguments is ignored rather than read out of
        // range.
        if (message.getArgCount () < 2)
            return;
        MutableCString changedSection (toText (message.getArg (0)), Encoding::kUTF8);
        MutableCString changedKey (toText (message.getArg (1)), Encoding::kUTF8);
        if (changedSection == section && changedKey == key)
            signalChanged ();
    }
    else if (isMessage (message, kDestroyed))
    {
        // Dropping the pointer here keeps the destructor from touching a registry that is going
        // away.
        if (registry)
            registry->removeObserver (this);
        registry = nullptr;
    }
    else
        Object::notify (subject, message);
}

} // namespace Configuration
} // namespace Tyx
