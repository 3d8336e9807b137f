#pragma once

#include "core/containers/ObjectList.h"
#include "core/kernel/Singleton.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class FileType;
class IImage;
class IStringDictionary;
class ITheme;
class IUnknownList;

/// Icons of URLs: files by type, folders (the desktop, documents and content folders have their own), volumes
/// by kind, and the volume and package lists. Every answer carries a reference for the caller; null is no icon.
class IFileIcons : public IUnknown
{
public:
    /// Flags of createIcon and createIconForName.
    enum Flags : int32
    {
        kOpenFolder = 1 << 0,           ///< the open variant of the generic folder icon
        kNoGenericFolder = 1 << 1       ///< null instead of a generic folder icon
    };

    virtual IImage* createIcon (const IUrl& url, int32 flags) = 0;
    virtual IImage* createFileIcon (const FileType& type) = 0;
    virtual IImage* createIconForName (const String& fileName, int32 flags) = 0;
    virtual IImage* createVolumeIcon (int32 volumeType, int32 flags) = 0;        ///< -1 volume list, -2 packages
    virtual void setFolderIcon (const IUrl& url, IImage* icon) = 0;              ///< null removes it

    static constexpr UIDBytes iid = uidFromText ("{ec0a58c0-12df-433f-ae26-43804c64fe33}");
};

/// The process-wide source of icons, from the images of the theme current when it is made ("FileIcon:<ext>",
/// "FileIcon:<mime kind>", "FileIcon:unknown", "VolumeIcon:<kind>", "folderIcon", "openFolderIcon",
/// "FolderIcon:Desktop", "FolderIcon:UserDocuments", "FolderIcon:UserContent"); a theme change after that is
/// not seen. Two small tables override them: icons per folder and per file extension. GUI thread only.
class FileIcons : public Object, public Singleton<FileIcons>, public IFileIcons
{
public:
    /// A file icon set per extension, under the name "FileIcon:" + extension.
    class UserIcon : public Object
    {
    public:
        MutableCString name;
        AutoPtr<IImage> image;
    };

    /// An icon set for one folder.
    class FolderIcon : public Object
    {
    public:
        Url url;
        AutoPtr<IImage> image;
    };

    /// Takes the current theme's images and the system folders now.
    FileIcons ();
    ~FileIcons () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IFileIcons
    IImage* createIcon (const IUrl& url, int32 flags) override;
    IImage* createFileIcon (const FileType& type) override;
    IImage* createIconForName (const String& fileName, int32 flags) override;
    IImage* createVolumeIcon (int32 volumeType, int32 flags) override;
    void setFolderIcon (const IUrl& url, IImage* icon) override;

    /// The open-folder or folder image, borrowed.
    IImage* getFolderIcon (bool open) const { return open ? openFolderImage : folderImage; }
    /// The theme's image of the name, else the user icon of exactly that name; borrowed, or null.
    IImage* findImage (const CString& name) const;
    /// Sets, replaces or (null) removes the user icon of the extension.
    void setUserIcon (const CString& extension, IImage* icon);
    /// The user icons become those the dictionary names: extension -> the index of the image in the list. Keys
    /// whose value is no number, or whose entry is no image, are passed over.
    void restoreUserIcons (const IStringDictionary& dictionary, IUnknownList& images);
    /// Appends each user icon's image to the list and records its extension with the image's index; an icon the
    /// list does not take is left out.
    void storeUserIcons (IStringDictionary& dictionary, IUnknownList& images) const;

    // Object
    void notify (ISubject* subject, IMessage& message) override;   ///< "ContentLocationChanged": the content folder again

private:
    AutoPtr<ITheme> theme;
    ObjectList userIcons;
    ObjectList folderIcons;
    Url desktopUrl;
    Url documentsUrl;
    Url contentUrl;
    SignalSink systemSink {"Tyx.SystemInformation"};
    AutoPtr<IImage> folderImage;
    AutoPtr<IImage> openFolderImage;
    AutoPtr<IImage> unknownFileImage;
    AutoPtr<IImage> desktopImage;
    AutoPtr<IImage> documentsImage;
    AutoPtr<IImage> contentImage;

    AutoPtr<IImage> themeImage (const char* name) const;
    FolderIcon* findFolderIcon (const IUrl& url) const;
};

/// What scripts create by name ("FileIconsDelegate", category "Host"): the singleton's five operations.
class FileIconsDelegate : public Object, public IFileIcons
{
    TYX_DECLARE_CLASS (FileIconsDelegate, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IFileIcons
    IImage* createIcon (const IUrl& url, int32 flags) override;
    IImage* createFileIcon (const FileType& type) override;
    IImage* createIconForName (const String& fileName, int32 flags) override;
    IImage* createVolumeIcon (int32 volumeType, int32 flags) override;
    void setFolderIcon (const IUrl& url, IImage* icon) override;
};

} // namespace Tyx
