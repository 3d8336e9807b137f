#pragma once

#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "tyx/system/IFileSystem.h"

namespace Tyx {

class IMemoryStream;
class IProgressNotify;
class IStream;
class CString;

/// A file or folder by its URL, with the file system's operations bound to it. Nothing is opened or locked
/// between calls: every operation asks the file system anew and answers what it answered. Scripts see the
/// property "path" (a copy of the URL) and the method "exists".
class File : public Object
{
    TYX_DECLARE_CLASS (File, Object)

public:
    File () = default;                                  ///< the empty URL, which names nothing
    explicit File (const IUrl& url);                    ///< a copy of the URL
    File (const File& other);                           ///< a copy of the other's URL

    const Url& getUrl () const { return url; }
    void setUrl (const IUrl& newUrl) { url.assign (newUrl); }

    bool exists () const;                                               ///< something is there
    bool getInfo (FileInfo& info) const;                                ///< size, kind and times
    /// A stream on the file (IFileSystem::kOpenRead, kOpenCreate ...), or null; the caller releases it.
    IStream* open (int32 mode, IUnknown* context = nullptr) const;
    /// The entries of a folder (IFileSystem::IterateMode), or null; the caller releases it.
    IFileIterator* newIterator (int32 mode = 0) const;
    /// A file URL: made (or emptied) by opening it for writing; a folder URL: made with its parents.
    bool create ();
    /// A file URL through the file removal, a folder URL through the folder removal (IFileSystem::RemoveFlags).
    bool remove (int32 flags = 0);
    /// Gives the item a new name in its folder; on success the URL's last segment follows.
    bool rename (const String& newName, int32 flags = 0);
    /// Moves the item to the destination; on success the URL becomes the destination's.
    bool moveTo (const IUrl& destination, int32 mode = 0, IProgressNotify* progress = nullptr);
    /// Copies the item to the destination; the URL stays.
    bool copyTo (const IUrl& destination, int32 mode = 0, IProgressNotify* progress = nullptr) const;
    bool getVolumeInfo (VolumeInfo& info) const;                        ///< the volume that holds it
    bool isLocal () const;                                              ///< on this machine's disks
    bool isHidden () const;                                             ///< left out of listings
    bool isWriteProtected () const;                                     ///< the program may not change it
    bool setWriteProtected (int32 state);                               ///< takes or gives back write permission

    /// The system module's file system.
    static IFileSystem& getFileSystem ();
    /// The whole file in a new memory stream at position 0 (the caller releases it), or null when the file
    /// cannot be opened or read completely.
    static IMemoryStream* loadToMemory (const IUrl& url);
    /// Tells the channel "Tyx.FileSystem" that something happened to a file: "FileCreated", "FileRemoved",
    /// "ReleaseFile" (let go of it: it is about to change), with a copy of its URL as the one argument.
    static void signalFileSystem (const CString& id, const IUrl& url);

    // Object
    Object* clone () const override;                                   ///< a new File with a copy of the URL

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;            ///< "path": a new Url
    bool setProperty (const MemberID& id, const Variant& value) override;      ///< "path": any IUrl, else empty
    bool invokeMethod (Variant& result, Message& call) override;                ///< "exists": 1 or 0

protected:
    Url url;
};

/// A file or folder in a new temporary location that lives exactly as long as the object: made by the
/// constructor, removed (with everything in it) by the destructor. It is a File to everyone else.
class TempFile : public File
{
public:
    /// Options of the constructors.
    enum Options : int32
    {
        kFolder = 1 << 0        ///< a folder instead of a file
    };

    explicit TempFile (int32 options = 0);
    /// A temporary file holding a copy of the rest of the source stream.
    explicit TempFile (IStream& source, int32 options = 0);
    ~TempFile () override;

    TempFile (const TempFile&) = delete;
    TempFile& operator= (const TempFile&) = delete;
};

} // namespace Tyx
