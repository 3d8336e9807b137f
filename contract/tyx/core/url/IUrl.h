#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class FileType;
class IStringDictionary;
class String;

/// The address of a file, folder, package item or resource as other modules see it: a kind (file or folder),
/// protocol, host, path, a cached file type and key/value parameters, written as protocol "://" host "/" path,
/// optionally followed by "?" and percent-encoded parameters. Paths are "/"-separated, without a leading "/"
/// and, for folders, without a trailing one.
class IUrl : public IUnknown
{
public:
    /// Kinds of URL, and the type arguments of setUrl, setPath, descend and the native-path setters.
    enum Type : int32
    {
        kKeep = -1,     ///< as argument: the kind stays; a trailing "/" of the path is dropped
        kDetect = 0,    ///< as argument: a path ending with "/" (or an empty path) names a folder
        kFile = 1,
        kFolder = 2
    };

    /// Flags of normalize.
    enum NormalizeFlags : int32
    {
        kResolveDots = 1 << 0     ///< resolve "." and ".." segments
    };

    virtual tresult cloneUrl (IUrl** out) const = 0;                        ///< a new Url with all fields, retained for the caller
    virtual void assign (const IUrl& other) = 0;                            ///< kind, texts, file type and a copy of the parameters
    virtual bool isEqualUrl (const IUrl& other, bool withParameters) const = 0; ///< same place (and parameters)
    virtual bool isEmpty () const = 0;                                      ///< protocol, host and path all empty
    virtual int32 getType () const = 0;                                     ///< kFile or kFolder
    virtual void getUrl (String& text, bool withParameters) const = 0;      ///< the composed text
    virtual void setUrl (const String& text, int32 type) = 0;               ///< parses a composed text
    virtual const String& getProtocol () const = 0;
    virtual void setProtocol (const String& protocol) = 0;
    virtual const String& getHostName () const = 0;
    virtual void setHostName (const String& hostName) = 0;
    virtual const String& getPath () const = 0;
    virtual void setPath (const String& path, int32 type) = 0;              ///< empties the path, then descends
    virtual void getPathName (String& out) const = 0;                       ///< the path before its last "/"
    virtual void getName (String& out, bool withExtension) const = 0;       ///< the last segment
    virtual void setName (const String& name, int32 type) = 0;              ///< replaces the last segment
    virtual bool getExtension (String& out) const = 0;                      ///< lower case, without the dot; true when any
    virtual void setExtension (const String& extension, bool replace) = 0; ///< replaces or adds "." + extension
    virtual const FileType& getFileType () const = 0;                       ///< the cached type, looked up for files
    virtual void setFileType (const FileType& type, bool replaceExtension) = 0; ///< caches the type; makes a file URL
    virtual bool isRootPath () const = 0;                                   ///< "", "/", "D:" or "D:/"
    virtual bool isNativePath () const = 0;                                 ///< the protocol is "file"
    /// The absolute native path, zero-terminated, into the buffer; false (an empty buffer) for an empty or
    /// relative path or one that does not fit whole.
    virtual bool getNativePathChars (uchar* buffer, int32 size) const = 0;
    virtual bool setNativePath (const uchar* path, int32 type) = 0;        ///< as the String form
    /// The absolute path in UTF-8 into the buffer; false (an empty buffer) for an empty or relative path, one
    /// that does not fit whole or one that has no UTF-8 form.
    virtual bool toPOSIXPath (char* buffer, int32 size) const = 0;
    /// A "file" URL from a UTF-8 path; false, with the URL unchanged, for a text that is not UTF-8.
    virtual bool fromPOSIXPath (const char* path, int32 type) = 0;
    virtual bool getNativePath (String& out) const = 0;                    ///< the absolute native path; false as above
    virtual bool setNativePath (const String& path, int32 type) = 0;       ///< a "file" URL from a native path
    virtual bool isAbsolute () const = 0;                                   ///< not relative
    virtual bool isRelative () const = 0;                                   ///< "", ".", "..", "./…" or "../…"
    virtual bool makeAbsolute (const IUrl& base) = 0;                       ///< resolves this path against the base
    virtual bool makeRelative (const IUrl& base) = 0;                       ///< "./…" below the base; false outside it
    virtual bool ascend () = 0;                                             ///< to the parent folder; false at the root
    virtual bool descend (const String& name, int32 type) = 0;              ///< appends one or more segments
    virtual void normalize (int32 flags) = 0;                               ///< kResolveDots
    virtual IStringDictionary& getParameters () const = 0;                  ///< made on first use
    virtual void getParameterString (String& out) const = 0;               ///< key=value pairs joined by "&", encoded
    virtual void setParameterString (const String& text) = 0;              ///< replaces the parameters

    static constexpr UIDBytes iid = uidFromText ("{BFCA729D-5097-4B38-9F15-5213F97900C4}");
};

/// A test that URLs pass or fail (folder listings, file dialogs).
class IUrlFilter : public IUnknown
{
public:
    virtual bool matches (const IUrl& url) const = 0;

    static constexpr UIDBytes iid = uidFromText ("{E87EEFD2-E062-4CE5-9883-C1A26EEAE43D}");
};

} // namespace Tyx
