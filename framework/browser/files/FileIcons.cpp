/*
 * FileIcons answers icon requests from theme images, overlaid by two owned lists: userIcons, keyed
 * by the name "FileIcon:<ext>", and folderIcons, keyed by folder URL. createIcon dispatches on
 * getUrlKind to the volume, file or folder paths. Every image handed out goes through answered, so
 * the caller always receives its own reference. The system signal sink keeps the content folder
 * URL current. FileIconsDelegate forwards each call to the singleton, or answers null when none
 * exists.
 */
#include "browser/files/FileIcons.h"
#include "browser/files/UrlKind.h"

#include "app/components/CurrentTheme.h"
#include "core/files/File.h"
#include "core/objects/Message.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/ITheme.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/xml/IStringDictionary.h"

#include <string>
#include <vector>

namespace Tyx {

TYX_DEFINE_CLASS (FileIconsDelegate, Object);

namespace {

// Runs during static initialisation, after TYX_DEFINE_CLASS above has set up the metaclass;
// initialisers in one file run in order.
const bool fileIconsDelegateDefined = [] {
    FileIconsDelegate::metaClass.defineClassID (uidFromText ("{23d1a134-c4bf-472b-b4e8-0aec16732569}"));
    FileIconsDelegate::metaClass.defineClassCategory ("Host");
    return true;
}();

void readSystemFolder (Url& url, int32 code)
{
    // The URL is cleared first, so it stays empty when there is no system or when getFolder fills
    // nothing in.
    url = Url ();
    if (ISystem* system = GetSystem ())
        system->getFolder (url, code);
}

/// A new reference to a borrowed image, for an answer.
IImage* answered (IImage* image)
{
    // The images stay owned by the lists or the AutoPtr members. The extra retain is the caller's
    // reference, as IFileIcons promises. A null image passes through as no icon.
    if (image)
        image->retain ();
    return image;
}

} // namespace

FileIcons::FileIcons ()
{
    userIcons.setOwnsObjects (true);
    folderIcons.setOwnsObjects (true);
    // The theme is taken once here. The images below are read from it now, and findImage asks this
    // same theme on each call, so a later theme change is not seen.
    theme.share (getCurrentTheme ());
    readSystemFolder (desktopUrl, ISystem::kDesktopFolder);
    readSystemFolder (documentsUrl, ISystem::kDocumentsFolder);
    readSystemFolder (contentUrl, ISystem::kContentFolder);
    folderImage = themeImage ("folderIcon");
    openFolderImage = themeImage ("openFolderIcon");
    unknownFileImage = themeImage ("FileIcon:unknown");
    desktopImage = themeImage ("FolderIcon:Desktop");
    documentsImage = themeImage ("FolderIcon:UserDocuments");
    contentImage = themeImage ("FolderIcon:UserContent");
    // Lets notify re-read the content folder when it moves; the destructor disables the sink so no
    // message arrives during destruction.
    systemSink.setObserver (this);
    systemSink.enable (true);
}

FileIcons::~FileIcons ()
{
    systemSink.enable (false);
}

tresult FileIcons::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileIcons> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

AutoPtr<IImage> FileIcons::themeImage (const char* name) const
{
    // share retains the theme's borrowed image so the member keeps it alive; the result is null
    // with no theme or no image of that name.
    AutoPtr<IImage> image;
    if (theme)
        image.share (theme->getImage (name));
    return image;
}

IImage* FileIcons::findImage (const CString& name) const
{
    // Theme images win over user icons of the same name, so a user icon only shows for names the
    // theme lacks; user icons are searched linearly.
    if (theme)
        if (IImage* image = theme->getImage (name.str ()))
            return image;
    for (int32 i = 0; i < userIcons.count (); i++)
        if (auto* icon = static_cast<UserIcon*> (userIcons.at (i)); icon->name == name)
            return icon->image;
    return nullptr;
}

void FileIcons::setUserIcon (const CString& extension, IImage* icon)
{
    MutableCString name ("FileIcon:");
    name.append (extension.str ());
    // At most one entry per name exists, because a new entry is only added when no existing name
    // matched.
    for (int32 i = 0; i < userIcons.count (); i++)
    {
        auto* existing = static_cast<UserIcon*> (userIcons.at (i));
        if (existing->name != name)
            continue;
        // Replacing keeps the entry and its place in the list; a null icon removes the entry and
        // drops the list's reference.
        if (icon)
            existing->image.share (icon);
        else
        {
            userIcons.remove (existing);
            existing->release ();
        }
        return;
    }
    // A null icon for an extension that has no entry changes nothing.
    if (!icon)
        return;
    auto* added = new UserIcon;
    if (!added)
        return;
    added->name = name;
    added->image.share (icon);
    // If the list refuses the entry, the only reference is released here.
    if (!userIcons.add (added))
        added->release ();
}

void FileIcons::restoreUserIcons (const IStringDictionary& dictionary, IUnknownList& images)
{
    // Clearing first means restoring replaces the user icons rather than merging with them.
    userIcons.removeAll ();
    // the list is walked once: each key then finds its image at once
    std::vector<IUnknown*> entries;
    if (AutoPtr<IUnknownIterator> iterator = adopt (images.createIterator ()))
        while (!iterator->done ())
            entries.push_back (iterator->nextUnknown ());
    // Each dictionary value must be an integer index into the collected entries. For example,
    // {"wav": "2"} with three images takes entries[2]. Negative indexes, indexes past the end and
    // non-image entries are skipped.
    for (int32 i = 0; i < dictionary.count (); i++)
    {
        int64 index = -1;
        if (!dictionary.valueAt (i).getIntValue (index) || index < 0 || index >= static_cast<int64> (entries.size ()))
            continue;
        UnknownPtr<IImage> image (entries[static_cast<size_t> (index)]);
        if (!image)
            continue;
        // The key is taken as UTF-8, and setUserIcon prefixes "FileIcon:" again.
        MutableCString extension (dictionary.keyAt (i), Encoding::kUTF8);
        setUserIcon (extension, image);
    }
}

void FileIcons::storeUserIcons (IStringDictionary& dictionary, IUnknownList& images) const
{
    // Counting what the list already holds makes the recorded indexes absolute positions. For
    // example, with two images present, the first stored icon is recorded as "2", which
    // restoreUserIcons reads back from the same list.
    int64 count = 0;
    if (AutoPtr<IUnknownIterator> iterator = adopt (images.createIterator ()))
        while (iterator->nextUnknown ())
            count++;
    for (int32 i = 0; i < userIcons.count (); i++)
    {
        auto* icon = static_cast<UserIcon*> (userIcons.at (i));
        // count only advances for images the list took, so the indexes stay in step with the list.
        if (!icon->image || !images.add (icon->image, true))
            continue;
        const std::string name (icon->name.str ());
        // The extension is what follows the first colon of "FileIcon:<ext>"; a name without a
        // colon gives an empty key.
        const size_t colon = name.find (':');
        String extension;
        extension.appendCString (Encoding::kUTF8, colon == std::string::npos ? "" : name.c_str () + colon + 1);
        String index;
        index.appendIntValue (count++);
        dictionary.set (extension, index);
    }
}

FileIcons::FolderIcon* FileIcons::findFolderIcon (const IUrl& url) const
{
    for (int32 i = 0; i < folderIcons.count (); i++)
        if (auto* icon = static_cast<FolderIcon*> (folderIcons.at (i)); icon->url.isEqualUrl (url, true))
            return icon;
    return nullptr;
}

IImage* FileIcons::createIcon (const IUrl& url, int32 flags)
{
    // Only folder URLs fall through the switch; every other kind returns from its case.
    switch (getUrlKind (url))
    {
    // The values -1 and -2 select createVolumeIcon's "List" and "PackageList" names.
    case kFileSystemRootUrl: return createVolumeIcon (-1, flags);
    case kPackageRootUrl: return createVolumeIcon (-2, flags);
    case kVolumeUrl:
    {
        VolumeInfo info;
        // A volume the file system cannot describe is treated as kUnknown.
        if (!File::getFileSystem ().getVolumeInfo (info, url))
            info.type = VolumeInfo::kUnknown;
        return createVolumeIcon (info.type, flags);
    }
    case kPackageUrl: return createVolumeIcon (VolumeInfo::kOtherLocal, flags);
    case kFileUrl: return createFileIcon (url.getFileType ());
    case kFolderUrl: break;
    }
    // Only native paths can match a per-folder icon or a special folder. Checked in order: a set
    // folder icon, then desktop, documents and content.
    if (url.isNativePath ())
    {
        if (FolderIcon* icon = findFolderIcon (url); icon && icon->image)
            return answered (icon->image);
        if (desktopImage && url.isEqualUrl (desktopUrl, true))
            return answered (desktopImage);
        if (documentsImage && url.isEqualUrl (documentsUrl, true))
            return answered (documentsImage);
        if (contentImage && url.isEqualUrl (contentUrl, true))
            return answered (contentImage);
    }
    // With kNoGenericFolder the caller gets null instead of the generic folder icon.
    if (flags & kNoGenericFolder)
        return nullptr;
    return answered ((flags & kOpenFolder) ? openFolderImage : folderImage);
}

IImage* FileIcons::createFileIcon (const FileType& type)
{
    MutableCString extension;
    extension = type.getExtension ();
    // Lower-cased in ASCII only, so the extension "WAV" looks up "FileIcon:wav"; other bytes are
    // left as they are.
    std::string lower (extension.str ());
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    MutableCString name ("FileIcon:");
    name.append (lower.c_str ());
    if (IImage* image = findImage (name))
        return answered (image);
    if (!type.getMimeType ().isEmpty ())
    {
        MutableCString mime;
        mime = type.getMimeType ();
        std::string kind (mime.str ());
        // Only the part before '/' is used, so "audio/wav" looks up "FileIcon:audio"; a MIME type
        // without '/' is used whole.
        kind = kind.substr (0, kind.find ('/'));
        MutableCString mimeName ("FileIcon:");
        mimeName.append (kind.c_str ());
        if (IImage* image = findImage (mimeName))
            return answered (image);
    }
    // When neither name finds an image, the answer is the unknown-file image, which may itself be
    // null.
    return answered (unknownFileImage);
}

IImage* FileIcons::createIconForName (const String& fileName, int32)
{
    // The extension is what follows the last dot: "take.final.wav" gives "wav". A name without a
    // dot gives an empty extension. The flags are ignored.
    const int32 dot = fileName.lastIndex (".");
    FileType type;
    type.setExtension (dot >= 0 ? fileName.subString (dot + 1) : String ());
    return createFileIcon (type);
}

IImage* FileIcons::createVolumeIcon (int32 volumeType, int32 flags)
{
    // 0 and 1 share "Local". Any value not listed leaves the word empty, looks up "VolumeIcon:"
    // alone, and otherwise ends at the folder image.
    const char* word = "";
    switch (volumeType)
    {
    case -2: word = "PackageList"; break;
    case -1: word = "List"; break;
    case 0:
    case 1: word = "Local"; break;
    case 2: word = "Remote"; break;
    case 3: word = "Optical"; break;
    case 4: word = "Removable"; break;
    case 5: word = "Package"; break;
    default: break;
    }
    MutableCString name ("VolumeIcon:");
    name.append (word);
    if (IImage* image = findImage (name))
        return answered (image);
    return answered ((flags & kOpenFolder) ? openFolderImage : folderImage);
}

void FileIcons::setFolderIcon (const IUrl& url, IImage* icon)
{
    FolderIcon* existing = findFolderIcon (url);
    // A null icon removes the folder's entry if it has one, releasing the list's reference.
    if (!icon)
    {
        // The list's iterations step past an element before it goes.
        if (existing && folderIcons.remove (existing))
            existing->release ();
        return;
    }
    if (!existing)
    {
        // A folder without an entry gets a new one holding its own copy of the URL; if the list
        // refuses it, it is released and nothing is set.
        existing = new FolderIcon;
        if (!existing)
            return;
        existing->url.assign (url);
        if (!folderIcons.add (existing))
        {
            existing->release ();
            return;
        }
    }
    // share replaces any earlier image of the entry.
    existing->image.share (icon);
}

void FileIcons::notify (ISubject* subject, IMessage& message)
{
    // Only the content folder is re-read; the desktop and documents URLs stay as they were at
    // construction.
    if (message.getID () == Signals::kContentLocationChanged)
        readSystemFolder (contentUrl, ISystem::kContentFolder);
    else
        Object::notify (subject, message);
}

tresult FileIconsDelegate::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileIcons> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

IImage* FileIconsDelegate::createIcon (const IUrl& url, int32 flags)
{
    // The singleton is looked up on each call, so the delegate holds no reference to it and
    // answers null when there is no instance.
    FileIcons* icons = FileIcons::instance ();
    return icons ? icons->createIcon (url, flags) : nullptr;
}

IImage* FileIconsDelegate::createFileIcon (const FileType& type)
{
    FileIcons* icons = FileIcons::instance ();
    return icons ? icons->createFileIcon (type) : nullptr;
}

IImage* FileIconsDelegate::createIconForName (const String& fileName, int32 flags)
{
    FileIcons* icons = FileIcons::instance ();
    return icons ? icons->createIconForName (fileName, flags) : nullptr;
}

IImage* FileIconsDelegate::createVolumeIcon (int32 volumeType, int32 flags)
{
    FileIcons* icons = FileIcons::instance ();
    return icons ? icons->createVolumeIcon (volumeType, flags) : nullptr;
}

void FileIconsDelegate::setFolderIcon (const IUrl& url, IImage* icon)
{
    if (FileIcons* icons = FileIcons::instance ())
        icons->setFolderIcon (url, icon);
}

} // namespace Tyx
