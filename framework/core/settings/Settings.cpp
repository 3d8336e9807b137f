/*
 * Holds named settings sections, each with a path and an optional attribute list, kept sorted and
 * owned by the Settings object. They are persisted through Storage behind a name, version and
 * optional language header. The process-wide instance is created lazily as XmlSettings with
 * auto-save on, and its signal sink flushes it when the auto-save message arrives on the channel.
 * Savers are restored when added and flushed when removed, and restoreSavers and flushSavers walk
 * all of them. load checks name, version and language according to the flags before it replaces
 * any sections.
 */
#include "core/settings/Settings.h"

#include "core/kernel/Kernel.h"
#include "core/messages/SignalSink.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "core/settings/SettingsIds.h"
#include "core/settings/XmlSettings.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/url/Url.h"
#include "tyx/base/Variant.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <atomic>

namespace Tyx {

TYX_DEFINE_CLASS_PERSISTENT (Settings::Section, Object, "Section");
TYX_DEFINE_CLASS_HIDDEN (Settings, Object);

namespace {

/// The process-wide settings; cleared by their destructor.
std::atomic<Settings*> theInstance {nullptr};

} // namespace

//------------------------------------------------------------------------------------------------------------------
// Settings::Section
//------------------------------------------------------------------------------------------------------------------

Settings::Section::Section (const String& path)
: path (path)
{}

Settings::Section::Section (const Section& other)
: Object (other),
  path (other.path)
{
    // The list is cloned rather than shared, so the copy can change on its own. If cloning fails
    // the copy has no list, and clone detects that.
    if (other.attributes)
        attributes = static_cast<Attributes*> (other.attributes->clone ());
}

Settings::Section::~Section ()
{
    // The section holds one reference to its list and releases it here.
    if (attributes)
        attributes->release ();
}

Attributes& Settings::Section::getOrCreateAttributes ()
{
    // The list is created on demand, and a section without one counts as empty.
    if (!attributes)
        attributes = new Attributes;
    return *attributes;
}

void Settings::Section::setAttributes (Attributes* list)
{
    // This guard keeps the held list from being released when it is set again. The section takes
    // over the passed reference without retaining it.
    if (list == attributes)
        return;
    if (attributes)
        attributes->release ();
    attributes = list;
}

bool Settings::Section::isEmpty () const
{
    return !attributes || attributes->isEmpty ();
}

int32 Settings::Section::compare (const Object& other) const
{
    // Objects of another class fall back to Object's order. Sections compare by path, which gives
    // the order addSorted keeps.
    if (!other.canCast (Section::metaClass))
        return Object::compare (other);
    return path.compare (static_cast<const Section&> (other).path, true);
}

Object* Settings::Section::clone () const
{
    Section* copy = new Section (*this);
    // A copy that lost its values to a failed allocation would quietly empty the section.
    if (copy && attributes && !copy->attributes)
    {
        copy->release ();
        return nullptr;
    }
    return copy;
}

bool Settings::Section::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    // A missing path becomes empty instead of keeping the previous one.
    if (!list.getString ("path", path))
        path = String ();
    // Takes the list queued under the empty name and replaces any list already held. Its ids are
    // then decoded from the form that save wrote.
    setAttributes (list.unqueueObject<Attributes> (""));
    if (attributes)
        SettingsIds::decodeAll (*attributes);
    return true;
}

bool Settings::Section::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    if (!list.setAttribute ("path", Variant (path), 0))
        return false;
    // A section without a list writes only its path.
    if (!attributes)
        return true;
    // Ids that a settings file cannot hold as they stand go in encoded, in a copy that the list owns.
    if (AutoPtr<Attributes> encoded = adopt (SettingsIds::encodedCopy (*attributes)))
        return list.queueAttribute ("", Object::toVariant (encoded), IAttributeList::kShare);
    // Otherwise the list only points to the values: they are written while this section lives.
    return list.queueAttribute ("", Object::toVariant (attributes), 0);
}

//------------------------------------------------------------------------------------------------------------------
// Settings
//------------------------------------------------------------------------------------------------------------------

Settings::Settings (const String& name, int32 version)
: name (name),
  version (version)
{
    // The list owns the sections and releases them on removeAll or destruction.
    sections.setOwnsObjects (true);
}

Settings::~Settings ()
{
    // Auto-save stops first, so no auto-save message reaches an object being destroyed. The global
    // pointer is cleared only if it still points here, so destroying some other Settings leaves it
    // alone.
    enableAutoSave (false);
    Settings* self = this;
    theInstance.compare_exchange_strong (self, nullptr);
    detachSignals ();
}

Settings& Settings::instance ()
{
    // The acquire load pairs with the release store below, so a reader that sees the pointer sees
    // a constructed object.
    if (Settings* existing = theInstance.load (std::memory_order_acquire))
        return *existing;
    // All settings work belongs to the GUI thread: no second thread races for the first instance.
    XmlSettings* settings = new XmlSettings (String (), 1);
    if (!settings)
    {
        // Without memory for the process-wide settings there is nothing sensible to hand out; a static
        // in-memory object keeps callers alive.
        static Settings fallback;
        return fallback;
    }
    // Only the process-wide instance auto-saves, and the kernel keeps it alive.
    settings->enableAutoSave (true);
    theInstance.store (settings, std::memory_order_release);
    Kernel::instance ().keepAlive (settings);
    return *settings;
}

void Settings::setName (const String& newName, int32 newVersion)
{
    // setName clears both folders, whereas setLocation sets them.
    folder1 = String ();
    folder2 = String ();
    name = newName;
    version = newVersion;
}

void Settings::setLocation (const String& newFolder1, const String& newFolder2, const String& newName,
                            int32 newVersion)
{
    folder1 = newFolder1;
    folder2 = newFolder2;
    name = newName;
    version = newVersion;
}

void Settings::enableAutoSave (bool state)
{
    // Starting twice or stopping twice changes nothing. The sink observes this object, so its
    // messages reach notify.
    if (state && !autoSaveSink)
    {
        auto* sink = new (std::nothrow) SignalSink (kChannel);
        if (!sink)
            return;
        sink->setObserver (this);
        sink->enable (true);
        autoSaveSink = sink;
    }
    else if (!state && autoSaveSink)
    {
        autoSaveSink->enable (false);
        delete autoSaveSink;
        autoSaveSink = nullptr;
    }
}

void Settings::signalAutoSave ()
{
    // The message goes out on the channel the sinks listen on, so every Settings with auto-save on
    // flushes, not only this one.
    AutoPtr<Message> message (new Message (kAutoSaveMessage));
    if (!message)
        return;
    SignalSource source (kChannel);
    source.signal (*message);
}

Settings::Section* Settings::findSection (const String& path) const
{
    // The search is linear and matches paths with ==.
    for (auto* node = sections.getHead (); node; node = node->next)
    {
        auto* section = static_cast<Section*> (node->item);
        if (section->getPath () == path)
            return section;
    }
    return nullptr;
}

Settings::Section* Settings::getSection (const String& path, bool create)
{
    Section* section = findSection (path);
    if (section || !create)
        return section;
    section = new Section (path);
    if (!section)
        return nullptr;
    // addSorted keeps the sections in compare order. On failure the new section is released and
    // null is returned.
    if (!sections.addSorted (section))
    {
        section->release ();
        return nullptr;
    }
    return section;
}

bool Settings::isEmpty () const
{
    // Settings count as empty when they have no sections, or when every section has no list or an
    // empty one.
    for (auto* node = sections.getHead (); node; node = node->next)
        if (!static_cast<Section*> (node->item)->isEmpty ())
            return false;
    return true;
}

bool Settings::isSectionEmpty (const String& path) const
{
    Section* section = findSection (path);
    return !section || section->isEmpty ();
}

void Settings::removeSection (const String& path)
{
    if (Section* section = findSection (path))
    {
        // After removal from the list, the section's reference is released here.
        sections.remove (section);
        section->release ();
    }
}

void Settings::removeSections ()
{
    sections.removeAll ();
}

void Settings::copySections (const Settings& other)
{
    // Without this check, copying from itself would first remove the very sections to be copied.
    if (&other == this)
        return;
    removeSections ();
    for (auto* node = other.sections.getHead (); node; node = node->next)
    {
        Object* copy = node->item->clone ();
        // Clones keep other's order and are appended with add, not addSorted. A failed clone is
        // skipped.
        if (copy && !sections.add (copy))
            copy->release ();
    }
}

void Settings::addSaver (ISettingsSaver* saver)
{
    // A saver is restored as soon as it registers, so it starts from the current settings. A null
    // saver or a failed append is ignored.
    if (!saver || !savers.append (saver))
        return;
    saver->restore (*this);
}

void Settings::removeSaver (ISettingsSaver* saver)
{
    if (!saver)
        return;
    // The saver is flushed before it leaves, so its last value is stored.
    saver->flush (*this);
    savers.remove (saver);
}

void Settings::restoreSavers ()
{
    // A saver may unregister itself or any other while it is asked; one that went is not asked.
    for (LinkedList<ISettingsSaver*>::Walk walk (savers); auto* node = walk.next ();)
        node->item->restore (*this);
}

void Settings::flushSavers ()
{
    for (LinkedList<ISettingsSaver*>::Walk walk (savers); auto* node = walk.next ();)
        node->item->flush (*this);
}

bool Settings::restore ()
{
    // The base reads and writes nothing, so both restore and flush report false.
    return false;
}

bool Settings::flush ()
{
    return false;
}

const char* Settings::getCurrentLanguage ()
{
    ILocaleManager* locales = GetLocaleManager ();
    const char* language = locales ? locales->getLanguage () : nullptr;
    // An absent or empty language falls back to "en".
    return language && *language ? language : "en";
}

String Settings::makeLanguageName (const String& name)
{
    // "Prefs" with language "de" gives "Prefs-de".
    String result (name);
    result.append ("-");
    result.append (getCurrentLanguage ());
    return result;
}

void Settings::removeFile (const String& name, bool allLanguages)
{
    IFileSystem* fileSystem = GetFileSystem ();
    ISystem* system = GetSystem ();
    // Nothing happens without a name, a file system or a system, or when the application support
    // folder cannot be found.
    if (!fileSystem || !system || name.isEmpty ())
        return;
    Url folder;
    if (!system->getFolder (folder, ISystem::kAppSupportFolder))
        return;

    auto removeNamed = [&] (const String& fileName) {
        Url file (folder);
        String withExtension (fileName);
        withExtension.append (".");
        withExtension.append (XmlSettings::getFileType ().getExtension ());
        file.descend (withExtension, IUrl::kFile);
        // Missing files are skipped, and existing ones are deleted permanently.
        if (fileSystem->exists (file))
            fileSystem->removeFile (file, IFileSystem::kDeletePermanently);
    };

    if (!allLanguages)
    {
        removeNamed (name);
        return;
    }
    // Only these five suffixes are tried, so a file for any other language stays.
    for (const char* code : {"en", "de", "fr", "es", "jp"})
    {
        String fileName (name);
        fileName.append ("-");
        fileName.append (code);
        removeNamed (fileName);
    }
}

void Settings::notify (ISubject* subject, IMessage& message)
{
    // The auto-save message triggers flush, and every other message goes to Object.
    if (isMessage (message, kAutoSaveMessage))
        flush ();
    else
        Object::notify (subject, message);
}

void Settings::copyTo (Settings& copy) const
{
    copy.folder1 = folder1;
    copy.folder2 = folder2;
    copy.name = name;
    copy.version = version;
    copy.flags = flags;
    // Sections are cloned, not shared, so the copy changes independently.
    copy.copySections (*this);
}

Object* Settings::clone () const
{
    // The copy has savers and auto-save of its own (none yet): sharing them would flush twice.
    Settings* copy = new Settings (name, version);
    if (copy)
        copyTo (*copy);
    return copy;
}

bool Settings::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    // An empty name is not written, the version always is, and the language only with
    // kCheckLanguage, so load can check it.
    if (!name.isEmpty () && !list.setAttribute ("name", Variant (name), 0))
        return false;
    if (!list.setAttribute ("version", Variant (version), 0))
        return false;
    if ((flags & kCheckLanguage) && !list.setAttribute ("language", Variant (String (getCurrentLanguage ())), 0))
        return false;
    // Sections are queued shared, so they must live until the storage writes them. The queueing
    // result is not checked.
    list.queueObjects ("", sections, IAttributeList::kShare);
    return true;
}

bool Settings::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    String storedName;
    if (!list.getString ("name", storedName))
        storedName = String ();
    Variant value;
    int32 storedVersion = 0;
    // Only a numeric version is converted. A missing or non-numeric version leaves storedVersion
    // at 0.
    if (list.getAttribute (value, "version") && (value.isInt () || value.isFloat ()) && !value.toInt32 (storedVersion))
        return false;       // "1e300", NaN: no version this object could hold, so not its file

    // Each enabled check rejects the file before any state changes: with kCheckVersion and version
    // 2, a stored 1 is rejected.
    if ((flags & kCheckName) && storedName != name)
        return false;
    if ((flags & kCheckVersion) && storedVersion != version)
        return false;
    if (flags & kCheckLanguage)
    {
        MutableCString storedLanguage;
        if (!list.getCString ("language", storedLanguage) || storedLanguage != getCurrentLanguage ())
            return false;
    }
    // A name or version that is not checked is taken over from the file.
    if (!(flags & kCheckName))
        name = storedName;
    if (!(flags & kCheckVersion))
        version = storedVersion;

    // The old sections go only once all checks have passed, and the stored objects of class
    // Section replace them.
    removeSections ();
    list.unqueueObjects ("", sections, Section::metaClass);
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// SettingsSaver
//------------------------------------------------------------------------------------------------------------------

tresult SettingsSaver::queryInterface (UIDRef iid, void** object)
{
    // ISettingsSaver is answered with a retained pointer; every other id goes to Object.
    if (object && iid == ISettingsSaver::iid)
    {
        ISettingsSaver* saver = this;
        saver->retain ();
        *object = saver;
        return kResultOk;
    }
    return Object::queryInterface (iid, object);
}

} // namespace Tyx
