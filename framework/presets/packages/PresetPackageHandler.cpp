/*
 * Decides where preset packages live and opens or creates them as PresetFile objects. The
 * constructor lists the deployment folder's "Presets" as the one initial read location and starts
 * listening to system information. The write location is made on first use from the content
 * folder's "Presets", or replaced when a "ContentLocationChanged" arrives. Both kinds of location
 * change under one critical section. Each location request then appends vendor and class folders
 * taken from the preset's meta attributes.
 */
#include "presets/packages/PresetPackageHandler.h"

#include "core/attributes/IAttributeList.h"
#include "core/packages/PackageInfo.h"
#include "core/url/LegalFileName.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileType.h"
#include "presets/model/PresetMetaAttributes.h"
#include "core/archives/IStorable.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

using Threading::ScopedLock;

MetaClass PresetPackageHandler::metaClass (&PresetHandler::metaClass, "PresetPackageHandler", nullptr, nullptr, true);

namespace {

// Builds <system folder>/Presets/; when no system object exists the folder is not looked up and
// only "Presets" is descended into.
Url presetsFolderOf (int32 systemFolder)
{
    Url url;
    if (ISystem* system = GetSystem ())
        system->getFolder (url, systemFolder);
    url.descend (String ("Presets"), IUrl::kFolder);
    return url;
}

} // namespace

PresetPackageHandler::PresetPackageHandler ()
: systemSink ("Tyx.SystemInformation")
{
    // The list owns its Urls, so removeAll in the destructor releases them.
    readLocations.setOwnsObjects (true);
    Url* deployed = new Url (presetsFolderOf (ISystem::kDeploymentFolder));
    // When the list refuses the Url, the reference made by new is given back rather than left
    // without an owner.
    if (deployed && !readLocations.add (deployed))
        deployed->release ();
    // Observing system information lets a changed content location move the write location (see
    // notify).
    systemSink.setObserver (this);
    systemSink.enable (true);
}

PresetPackageHandler::~PresetPackageHandler ()
{
    // The sink is switched off before the locations are torn down, so no message arrives while
    // they go.
    systemSink.enable (false);
    readLocations.removeAll ();
}

bool PresetPackageHandler::canHandle (IUnknown* data)
{
    // Only the presence of IStorable is tested; the object itself is not touched.
    UnknownPtr<IStorable> storable (data);
    return storable.get () != nullptr;
}

String PresetPackageHandler::makeFolderName (const String& name)
{
    // The legal form is never empty, "." or ".." and holds no "/": one folder below the location.
    return LegalFileName (name.isEmpty () ? String ("(Unknown Vendor)") : name);
}

// Example: vendor "V" and class "C" turn .../Presets/ into .../Presets/V/C/; with an empty class
// name only .../Presets/V/ is added.
void PresetPackageHandler::appendSubFolders (IUrl& url, IAttributeList* meta)
{
    if (!meta)
        return;
    PresetMetaAttributes attributes (*meta);
    url.descend (makeFolderName (attributes.getVendor ()), IUrl::kFolder);
    const String name = attributes.getClassName ();
    if (!name.isEmpty ())
        url.descend (makeFolderName (name), IUrl::kFolder);
}

const Url& PresetPackageHandler::getDefaultWriteLocation ()
{
    // The lock is re-entrant, so setWriteLocation can take it again from inside this scope.
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (!writeLocation)
        setWriteLocation (presetsFolderOf (ISystem::kContentFolder));
    return *writeLocation;
}

void PresetPackageHandler::setWriteLocation (const IUrl& url)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    // A matching read location is shared, not copied, so that entry and the write location are the
    // same Url object.
    ObjectListIterator iterator (readLocations);
    while (Object* object = iterator.next ())
        if (auto* location = Tyx::unknownCast<Url> (object->asUnknown ()); location && location->isEqualUrl (url, true))
        {
            writeLocation.share (location);
            return;
        }
    // Otherwise the write location is a private copy and is not added to the read locations.
    writeLocation = makeAuto<Url> (url);
}

void PresetPackageHandler::addReadLocation (const IUrl& url)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    Url* location = new Url (url);
    if (location && !readLocations.add (location))
        location->release ();
}

bool PresetPackageHandler::getWriteLocation (IUrl& url, IAttributeList* meta)
{
    // Always succeeds; the default location is created on the first call.
    url.assign (getDefaultWriteLocation ());
    appendSubFolders (url, meta);
    return true;
}

bool PresetPackageHandler::getReadLocation (IUrl& url, IAttributeList* meta, int32 index)
{
    // Read location i is reported at index i+1. For example, with only the deployment folder
    // listed, index 1 gives its Presets and index 2 returns false, which ends a caller's loop.
    if (index == 0)
        return getWriteLocation (url, meta);
    if (index < 0)
        return false;
    ScopedLock<Threading::CriticalSection> guard (lock);
    Object* entry = readLocations.at (index - 1);
    auto* location = entry ? Tyx::unknownCast<Url> (entry->asUnknown ()) : nullptr;
    if (!location)
        return false;
    url.assign (*location);
    appendSubFolders (url, meta);
    return true;
}

bool PresetPackageHandler::getSubFolder (String& folder, IAttributeList* meta)
{
    // Cleared first, so an absent meta gives an empty relative folder together with success.
    folder = String ();
    if (!meta)
        return true;
    PresetMetaAttributes attributes (*meta);
    UID classID;
    PlugInClassInfo description;
    IPlugInManager* manager = GetPlugInManager ();
    // When the plug-in manager knows the class ID, the attributes are filled from its registered
    // class info before vendor and class are read.
    if (attributes.getClassID (classID) && manager && manager->getClassInfo (classID, description))
        attributes.assignClass (description);
    folder = makeFolderName (attributes.getVendor ());
    const String name = attributes.getClassName ();
    // Gives a relative path such as "V/C", with "/" as separator, matching the nesting
    // appendSubFolders builds.
    if (!name.isEmpty ())
        folder.append (String ("/")).append (makeFolderName (name));
    return true;
}

const FileType& PresetPackageHandler::getFileType ()
{
    return getPresetFileType ();
}

IPreset* PresetPackageHandler::openPreset (const IUrl& url)
{
    // No meta is held, so the preset fetches it from the file attribute store when asked.
    auto* preset = new PresetFile (url, nullptr);
    return preset ? static_cast<IPreset*> (preset) : nullptr;
}

IPreset* PresetPackageHandler::createPreset (const IUrl& url, IUnknown* metaInfo)
{
    // A metaInfo that is not a PackageInfo becomes null, and the preset starts without meta.
    auto* preset = new PresetFile (url, Tyx::unknownCast<PackageInfo> (metaInfo));
    return preset ? static_cast<IPreset*> (preset) : nullptr;
}

void PresetPackageHandler::notify (ISubject* subject, IMessage& message)
{
    if (message.getID () != CString ("ContentLocationChanged"))
    {
        PresetHandler::notify (subject, message);
        return;
    }
    // The first argument must be a url; any other argument ends the handling here.
    UnknownPtr<IUrl> content (message.getArg (0).getObject ());
    if (!content)
        return;
    Url location (*content);
    location.descend (String ("Presets"), IUrl::kFolder);
    // The folder is made when missing so later stores have somewhere to write; without a file
    // system the location is set anyway.
    if (IFileSystem* fileSystem = GetFileSystem (); fileSystem && !fileSystem->exists (location))
        fileSystem->makeFolder (location);
    setWriteLocation (location);
}

} // namespace Tyx
