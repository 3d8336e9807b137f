#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"
#include "tyx/system/DateTime.h"

namespace Tyx {

class IProgressNotify;
class ISearchDescription;
class ISearcher;
class IStream;
class IUrl;

/// What the file system tells about one file or folder: what one look at it gives. Whether the program may
/// change it takes another question (IFileSystem::isWriteProtected), asked by those who need to know.
struct FileInfo
{
    enum Flags : int32
    {
        kFolder = 1 << 0,           ///< a folder (a link to a folder counts as one)
        kSymbolicLink = 1 << 1,     ///< the item itself is a symbolic link
        kHidden = 1 << 2            ///< hidden from listings (its name begins with ".")
    };

    int32 flags = 0;
    int64 fileSize = -1;            ///< bytes; -1 for folders and sizes not known
    DateTime createTime;            ///< the last status change: Linux keeps no creation time everywhere
    DateTime modifiedTime;
    DateTime accessTime;
};

/// What the file system tells about the volume that holds an item (a mounted file system, or a package).
struct VolumeInfo
{
    /// Kinds of volume.
    enum Type : int32
    {
        kUnknown = 0,
        kLocal = 1,
        kRemote = 2,            ///< a network share
        kOpticalDrive = 3,      ///< CD or DVD
        kRemovableDrive = 4,
        kOtherLocal = 5         ///< counts as local
    };

    int32 type = kUnknown;
    String kind;                ///< the kind of icon: "HardDisk", "Network", "Optical", "Removable", "Package"
    String label;               ///< the volume's name, or empty
    String identity;            ///< tells volumes apart: equal for two items on one volume
    uint64 totalBytes = 0;
    uint64 freeBytes = 0;       ///< what the program's user may still write
};

/// The entries of a folder, one URL at a time.
class IFileIterator : public IUnknown
{
public:
    /// The next entry (a file or folder URL below the folder), owned by the iterator and valid until the next
    /// call; null at the end.
    virtual const IUrl* next () = 0;

    static constexpr UIDBytes iid = uidFromText ("{cd881e46-ec8e-44db-bd5e-f4fd58835afd}");
};

/// The file system behind "file" and "resource" URLs. Every operation answers true on success; on failure
/// getLastError tells why (on the calling thread).
///
/// Rules every operation keeps: a "file" URL with an empty or relative path names nothing (it never becomes
/// "/"); a path that does not convert or fit is refused, never cut; "resource" URLs cannot leave the resource
/// folder through ".." and cannot be changed; removing never follows symbolic links; copy and move replace an
/// existing item only with kReplaceExisting; a move across file systems copies, then removes; copying or
/// moving a folder into itself is refused.
///
/// The system file system (GetFileSystem) answers exists, getFileInfo, newIterator, isHidden and
/// isWriteProtected for "package" URLs through the package handler's file system ("package:///" iterates the
/// mounted packages as "package://<name>/" folders); it changes nothing through them.
class IFileSystem : public IUnknown
{
public:
    /// Bits of openStream's mode.
    enum OpenMode : int32
    {
        kWriteMode = 1 << 0,
        kReadMode = 1 << 1,
        kShareRead = 1 << 2,
        kShareWrite = 1 << 3,
        kCreate = 1 << 4,                                   ///< made when missing, emptied when present
        kParsedWhole = 1 << 5,                              ///< read whole to be parsed: see kParseLimit
        kOpenRead = kReadMode | kShareRead,                 ///< 6: reading an existing file
        kOpenCreate = kCreate | kReadMode | kWriteMode,     ///< 19: a new or emptied file to write
        kOpenToParse = kOpenRead | kParsedWhole             ///< 38: reading a file that is parsed whole
    };

    /// The most bytes a file opened with kParsedWhole may hold (archives, package information, settings):
    /// a larger one is refused with kTooLarge before it is read, so a small package item that inflates to
    /// gigabytes costs nothing. Streams opened to copy keep the size limit of their file system.
    static constexpr int64 kParseLimit = int64 (64) << 20;

    /// Flags of removeFile and removeFolder.
    enum RemoveFlags : int32
    {
        kDeletePermanently = 0,
        kMoveToTrash = 1 << 1       ///< the desktop's trash, from where the user can put it back
    };

    /// Mode of newIterator; 0 is both.
    enum IterateMode : int32
    {
        kIterateFiles = 1 << 0,
        kIterateFolders = 1 << 1
    };

    /// Mode of move and copy, flags of rename.
    enum TransferMode : int32
    {
        kReplaceExisting = 1 << 0   ///< an item already at the destination gives way
    };

    /// Why the last operation failed.
    enum ErrorCode : int32
    {
        kNoError = 0,
        kInvalidUrl = 1,            ///< empty, relative, unconvertible, too long, or a protocol it does not serve
        kNotFound = 2,
        kAlreadyExists = 3,
        kAccessDenied = 4,
        kWriteProtected = 5,
        kWrongKind = 6,             ///< a folder where a file was meant, or the other way round
        kIntoItself = 7,            ///< a folder copied or moved into its own subtree
        kNoSpace = 8,
        kCanceled = 9,              ///< the progress notifier asked to stop
        kIOError = 10,
        kNotEmpty = 11,
        kTooLarge = 12              ///< more than the reader takes (kParseLimit)
    };

    /// A stream on the file (kOpenRead, kOpenCreate or other OpenMode bits), or null. The caller releases it.
    virtual IStream* openStream (const IUrl& url, int32 mode, IUnknown* context = nullptr) = 0;
    /// Something is there (a dangling symbolic link counts: it can be removed).
    virtual bool exists (const IUrl& url) = 0;
    /// Size, kind and times of the item.
    virtual bool getFileInfo (FileInfo& info, const IUrl& url) = 0;
    /// Removes a file or a symbolic link (never its target): permanently, or to the trash with kMoveToTrash.
    virtual bool removeFile (const IUrl& url, int32 flags) = 0;
    /// Removes a folder with everything in it, never following symbolic links; a link is removed as a file.
    virtual bool removeFolder (const IUrl& url, int32 flags) = 0;
    /// The folder's entries by name (bytes), with hidden ones; names that are not UTF-8 are left out. The
    /// caller releases it. Null when the folder cannot be read.
    virtual IFileIterator* newIterator (const IUrl& url, int32 mode) = 0;
    /// Makes the folder and the folders above it that are missing; true when it is there afterwards.
    virtual bool makeFolder (const IUrl& url) = 0;
    /// Names that differ only in letter case name different files.
    virtual bool isCaseSensitive () = 0;
    /// Gives the item a new name in its folder (one segment, not "." or "..").
    virtual bool rename (const IUrl& url, const String& newName, int32 flags) = 0;
    /// Moves the item to the destination (its full new URL), reporting progress when it has to copy.
    virtual bool move (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress) = 0;
    /// Copies the item (a folder with its contents) to the destination (its full new URL).
    virtual bool copy (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress) = 0;
    /// The volume that holds the item (which must exist).
    virtual bool getVolumeInfo (VolumeInfo& info, const IUrl& url) = 0;
    /// The item lies on this machine's disks, not on a network share.
    virtual bool isLocal (const IUrl& url) = 0;
    /// Listings leave it out: its name begins with ".".
    virtual bool isHidden (const IUrl& url) = 0;
    /// The program may not change or remove the item.
    virtual bool isWriteProtected (const IUrl& url) = 0;
    /// Takes the write permission away from everyone (state != 0) or gives it back to the owner (state 0).
    virtual bool setWriteProtected (const IUrl& url, int32 state) = 0;
    /// The ErrorCode of the last failed operation of this thread; kNoError after a success.
    virtual int32 getLastError () = 0;
    /// A sentence for people about an ErrorCode.
    virtual void getErrorText (String& text, int32 code) = 0;
    /// A searcher that walks the description's start point (retained with the description), or null where
    /// this file system offers none. The caller releases it.
    virtual ISearcher* createSearcher (ISearchDescription& description) = 0;
    /// Makes the file only when nothing is there yet, in one step (no one can make it in between): a stream to
    /// write it, or null (kAlreadyExists when something was there). The caller releases it.
    virtual IStream* createNewFile (const IUrl& url) = 0;

    static constexpr UIDBytes iid = uidFromText ("{f5bf22a3-8928-4ecc-ab0c-01f975ea4821}");
};

} // namespace Tyx
