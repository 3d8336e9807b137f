#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IFileSystem;
class IUrl;
class String;
class Variant;

/// A package file: one file holding a tree of items (a zip container), reached through a file system of its
/// own whose URLs name items by path inside the package, whatever their protocol and host. An item path never
/// leaves its package: paths with ".." segments, absolute paths and empty segments name nothing.
///
/// A package opened from a file is read-only. A created package is written whole or not at all: its items are
/// collected (item streams when they are released, deferred item writers when the package is written) and
/// flush and close replace the file in one step; until then the old file stays as it was.
class IPackageFile : public IUnknown
{
public:
    /// Bits of getFlags.
    enum Flags : int32
    {
        kReadable = 1 << 0,     ///< opened from an existing file: its items can be read
        kWritable = 1 << 1,     ///< being written (beginWrite succeeded and the package is not closed)
        kMounted = 1 << 2,      ///< mounted under a name for "package" URLs
        kClosed = 1 << 3        ///< closed: its file system names nothing any more
    };

    /// Modes of beginWrite.
    enum WriteMode : int32
    {
        kWriteNew = 0           ///< the package starts empty and replaces the file whole
    };

    /// Starts writing a created package (kWriteNew); false for an opened or closed package or another mode.
    virtual bool beginWrite (int32 mode) = 0;
    /// The package's file system (borrowed, lives as long as the package). It answers IDeferredItemWriter while
    /// the package is being written.
    virtual IFileSystem* getFileSystem () = 0;
    /// Writes what is still unwritten (see flush), then ends the package: items can no longer be read or
    /// written and a mount is ended. True when everything the package held was written (or nothing was to be).
    virtual bool close () = 0;
    /// Writes the package file now: every item, deferred writers called in the order of their paths, all
    /// into a temporary file beside the target that replaces it only when all of it succeeded. False (the old
    /// file untouched) when an item writer or the file failed; the items are kept, so a later flush or close
    /// tries again.
    virtual bool flush () = 0;
    /// Flags bits.
    virtual int32 getFlags () = 0;
    /// The package file's URL into url; false when none is known.
    virtual bool getUrl (IUrl& url) = 0;
    /// Sets an option before the package is written: "compressed" (non-zero integer: items are deflated,
    /// else stored). False for an unknown option or a value it cannot take.
    virtual bool setOption (const char* id, const Variant& value) = 0;
    /// The option's value; false for an unknown option.
    virtual bool getOption (Variant& value, const char* id) = 0;

    static constexpr UIDBytes iid = uidFromText ("{0b7a8d1e-54c3-4f2a-9d61-7e2f4c8a1b35}");
};

/// Opens and creates package files and mounts them under names, so that "package://<name>/<path>" URLs reach
/// their items through getFileSystem.
class IPackageHandler : public IUnknown
{
public:
    /// Bits of mountPackage's flags.
    enum MountFlags : int32
    {
        kMountReadOnly = 1 << 0     ///< "package" URLs may only read: no item is written or removed through them
    };

    /// The package of an existing package file ("file" URL), opened for reading; null when it is missing or is
    /// no package. The caller closes and releases it.
    virtual IPackageFile* openPackage (const IUrl& url) = 0;
    /// A new package for the file at the URL, written when it is flushed or closed (after beginWrite); the file
    /// is not touched before. The class chooses the container: the zip class (kZipPackageClass) or the null UID
    /// for the default, which is the same; null for other classes or a URL that names no file.
    virtual IPackageFile* createPackage (const IUrl& url, UIDRef packageClass) = 0;
    /// Mounts the package (retained until unmounted or closed) under the name (not empty, no "/"); kResultOk,
    /// or kResultFalse when the name is taken by another package, kInvalidArgument for a bad name or package.
    virtual tresult mountPackage (IPackageFile* package, const String& name, int32 flags) = 0;
    /// Ends the package's mount; kResultFalse when it was not mounted.
    virtual tresult unmountPackage (IPackageFile* package) = 0;
    /// The package mounted under the identifier (a "package" URL's host name), borrowed while it stays mounted;
    /// null when none.
    virtual IPackageFile* findPackage (const String& identifier) = 0;
    /// The file system of "package" URLs (borrowed, process-wide): the host names a mounted package, the path
    /// an item in it. Every other URL names nothing.
    virtual IFileSystem* getFileSystem () = 0;

    static constexpr UIDBytes iid = uidFromText ("{5c2e91f4-0a6d-4b78-8e13-d94f6a2c7b50}");
};

/// The class of zip packages: the one container the handler makes.
inline constexpr UIDBytes kZipPackageClass = uidFromText ("{6B4597CD-D7F6-422A-88CC-5CA1CA923A89}");

} // namespace Tyx
