/*
 * Keeps the settings as an XML document in a file. The file location is either set explicitly or
 * derived once, on first use, from the name and folders. restore parses the file into this object
 * under the "Settings" root and then lets the savers restore. flush lets the savers flush first,
 * then serializes into memory and passes the bytes to AtomicFile::replace.
 */
#include "core/settings/XmlSettings.h"

#include "core/files/AtomicFile.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (XmlSettings, Settings);

namespace {

constexpr char kRootName[] = "Settings";

} // namespace

XmlSettings::XmlSettings (const String& name, int32 version)
: Settings (name, version)
{}

const FileType& XmlSettings::getFileType ()
{
    // Built once, on the first call, and shared by every instance.
    static const FileType type ("User Settings", "settings", "text/xml", "TEXT");
    return type;
}

void XmlSettings::setFileLocation (const IUrl& url)
{
    if (fileLocation)
        fileLocation->assign (url);
    else
        fileLocation = makeAuto<Url> (url);
}

const IUrl& XmlSettings::getFileLocation ()
{
    if (!fileLocation)
    {
        // The derived location is cached. Later changes of the name or folders do not move it;
        // only setFileLocation does.
        Url location = makeFileLocation (String ());
        fileLocation = makeAuto<Url> (location);
        // If allocation failed, the shared empty Url is returned and the next call tries again.
        if (!fileLocation)
            return Url::getEmpty ();
    }
    return *fileLocation;
}

Url XmlSettings::makeFileLocation (const String& fileName) const
{
    String legalName (fileName);
    // An explicit fileName is used as given; only the settings name is made legal.
    if (legalName.isEmpty () && !name.isEmpty ())
    {
        legalName = name;
        if (IFileUtilities* utilities = GetFileUtilities ())
            utilities->makeLegalFileName (legalName);
    }
    if (legalName.isEmpty ())
        legalName = "UserSettings";

    Url location;
    ISystem* system = GetSystem ();
    const bool inFolders = !folder1.isEmpty () || !folder2.isEmpty ();
    // With any sub-folder the file goes under the settings folder. Otherwise it sits directly in
    // the application support folder. For example, with no folders the name "Panel" gives "<app
    // support>/Panel.settings".
    const int32 code = inFolders ? ISystem::kSettingsFolder : ISystem::kAppSupportFolder;
    // Without a system folder the location stays empty, which every file operation refuses.
    if (!system || !system->getFolder (location, code))
        return Url ();
    if (!folder1.isEmpty ())
        location.descend (folder1, IUrl::kFolder);
    if (!folder2.isEmpty ())
        location.descend (folder2, IUrl::kFolder);

    // The extension is appended, not put in place of one: a title such as "Panel 1.5" keeps its whole name.
    legalName.append (".");
    legalName.append (getFileType ().getExtension ());
    location.descend (legalName, IUrl::kFile);
    location.setFileType (getFileType (), false);
    return location;
}

bool XmlSettings::restore ()
{
    IFileSystem* fileSystem = GetFileSystem ();
    if (!fileSystem)
        return false;
    const IUrl& location = getFileLocation ();
    // Leftovers of an earlier AtomicFile replace are cleared before the existence check.
    AtomicFile::removeLeftovers (location);
    // A missing file counts as success, with nothing read and no saver restored.
    if (!fileSystem->exists (location))
        return true;

    AutoPtr<IStream> stream (fileSystem->openStream (location, IFileSystem::kOpenToParse));
    if (!stream)
        return false;
    XmlArchive archive (stream);
    // When loading fails, the savers are not restored.
    if (!archive.loadObject (kRootName, *this))
        return false;
    restoreSavers ();
    return true;
}

bool XmlSettings::flush ()
{
    // Savers flush even when writing later fails, so their state is in the sections either way.
    flushSavers ();

    IFileSystem* fileSystem = GetFileSystem ();
    const IUrl& location = getFileLocation ();
    if (!fileSystem || location.isEmpty ())
        return false;
    // The system folders are not made until something is stored there.
    Url folder (location);
    // Only the file's immediate parent folder is checked and made here.
    if (folder.ascend () && !fileSystem->exists (folder))
        fileSystem->makeFolder (folder);

    // Made in memory first, so that a flush with nothing changed finds the same bytes on disk and writes nothing.
    AutoPtr<MemoryStream> document = makeAuto<MemoryStream> ();
    XmlArchive archive (document);
    archive.flags = XmlArchive::kDeclareNamespace;
    if (!archive.saveObject (kRootName, *this))
        return false;
    return AtomicFile::replace (location, document->getBuffer (), document->getSize ());
}

Object* XmlSettings::clone () const
{
    // The copy receives a file location only when this object has one; otherwise the copy derives
    // its own from the copied folders and name.
    XmlSettings* copy = new XmlSettings (name, version);
    if (!copy)
        return nullptr;
    copyTo (*copy);
    if (fileLocation)
        copy->setFileLocation (*fileLocation);
    return copy;
}

} // namespace Tyx
