#pragma once

#include "tyx/core/filetypes/FileType.h"
#include "core/objects/Object.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IFileSystem;

/// The framework's URL: a framework object that other modules see as IUrl. Made on the stack or the heap and
/// copied freely; the parameter dictionary is made only for URLs that use parameters.
///
/// Protocols in use: "file" (the path is the absolute path without its leading "/"), "package" (the host names
/// the package file), "resource" (the host names a module) and "virtual". A "file" URL with an empty or relative
/// path is not a place in the file system: its native and POSIX paths are refused, never taken as "/".
/// Script access: the property "url" (the text without parameters) and the methods "ascend" and "descend".
class Url : public Object, public IUrl
{
    TYX_DECLARE_CLASS (Url, Object)

public:
    Url () = default;                                   ///< the empty URL, a file URL
    Url (const IUrl& other);                            ///< a copy (through assign)
    Url (const Url& other);                             ///< a copy of all six fields
    Url& operator= (const Url& other);                  ///< assign
    Url& operator= (const IUrl& other);                 ///< assign
    ~Url () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IUrl
    tresult cloneUrl (IUrl** out) const override;
    void assign (const IUrl& other) override;
    bool isEqualUrl (const IUrl& other, bool withParameters) const override;
    bool isEmpty () const override;
    int32 getType () const override { return type; }
    void getUrl (String& text, bool withParameters) const override;
    void setUrl (const String& text, int32 type) override;
    const String& getProtocol () const override { return protocol; }
    void setProtocol (const String& text) override { protocol = text; }
    const String& getHostName () const override { return hostName; }
    void setHostName (const String& text) override { hostName = text; }
    const String& getPath () const override { return path; }
    void setPath (const String& path, int32 type) override;
    void getPathName (String& out) const override;
    void getName (String& out, bool withExtension) const override;
    void setName (const String& name, int32 type) override;
    bool getExtension (String& out) const override;
    void setExtension (const String& extension, bool replace) override;
    const FileType& getFileType () const override;
    void setFileType (const FileType& type, bool replaceExtension) override;
    bool isRootPath () const override;
    bool isNativePath () const override;
    bool getNativePathChars (uchar* buffer, int32 size) const override;
    bool setNativePath (const uchar* path, int32 type) override;
    bool toPOSIXPath (char* buffer, int32 size) const override;
    bool fromPOSIXPath (const char* path, int32 type) override;
    bool getNativePath (String& out) const override;
    bool setNativePath (const String& path, int32 type) override;
    bool isAbsolute () const override { return !isRelative (); }
    bool isRelative () const override;
    bool makeAbsolute (const IUrl& base) override;
    bool makeRelative (const IUrl& base) override;
    bool ascend () override;
    bool descend (const String& name, int32 type) override;
    void normalize (int32 flags) override;
    IStringDictionary& getParameters () const override;
    void getParameterString (String& out) const override;
    void setParameterString (const String& text) override;

    /// Applies a type argument: kFile or kFolder as given, kDetect from a trailing "/", kKeep drops a trailing
    /// "/"; a folder never keeps a trailing "/" unless its path is "/". Other values change nothing.
    void setType (int32 type);
    /// Names compare case-sensitively: always for protocols other than "file", and for "file" when the
    /// system's file system tells apart names that differ only in case.
    bool isCaseSensitive () const;
    /// The other URL lies below this one: same protocol and host and a path inside this path. An empty host
    /// and path is the parent of every URL of its protocol; an empty path is the parent of every non-empty one.
    bool isParentOf (const IUrl& other) const;

    /// Where a URL leads, in the form places compare in: the protocol; the host, none for "file" (a file URL
    /// names a path of this machine whatever its host, as getNativePath reads it); the path with "." and ".."
    /// resolved as normalize resolves them and no empty segment, so no leading or trailing "/"; a file URL's path
    /// in lower case where file names compare regardless of case. One place given as a file and as a folder, or
    /// through other texts, is one key.
    struct Place
    {
        String protocol;
        String host;
        String path;

        bool operator< (const Place& other) const;     ///< by protocol, host, path: a place's insides follow it
        bool operator== (const Place& other) const;
        /// The other place lies inside this one: same protocol and host and a path below this path. An empty
        /// host and path holds every other place of its protocol; an empty path every non-empty path of its host.
        bool holds (const Place& other) const;
    };
    /// Whether the system's file system tells apart names that differ only in case (what isCaseSensitive
    /// answers for "file" URLs); true without a file system.
    static bool areFileNamesCaseSensitive ();
    /// The URL's place. A caller keying many URLs passes the file system's answer it asked once.
    static Place getPlace (const IUrl& url, bool fileNamesCaseSensitive = areFileNamesCaseSensitive ());
    /// Changes the URL into one that names nothing yet in its folder ("name 2.ext", ...), before a folder is
    /// made or a file exported there; with forceNumber a number is given even when the name is free. The file
    /// system null is the system's. False, with the URL unchanged, when no free name was found or the URL names
    /// no place (an empty or relative "file" path among them).
    bool makeUnique (bool forceNumber = false, IFileSystem* fileSystem = nullptr);

    // Object
    bool equals (const Object& other) const override;          ///< isEqualUrl with parameters for URLs
    Object* clone () const override;                            ///< a new Url (count 1) copied from this one
    /// "type" (an integer) and "url" (the text with parameters).
    bool save (const Storage& storage) const override;
    /// Back through setUrl: a missing or non-numeric "type" lets the trailing "/" of the text decide the kind;
    /// the URL keeps only the parameters of the text. False, with the URL unchanged, without a "url" text.
    bool load (const Storage& storage) override;

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;    ///< "url"
    bool invokeMethod (Variant& result, Message& call) override;        ///< "ascend", "descend"

    /// The number of parameters; 0 without making a dictionary for a URL that never had any.
    int32 getParameterCount () const;

    /// A process-wide empty URL (a file URL with empty texts) for callers that must hand out a URL.
    static const Url& getEmpty ();

private:
    int32 type = kFile;
    String protocol;
    String hostName;
    String path;
    mutable FileType fileType;                          ///< cache: emptied by every change of the path
    mutable IStringDictionary* parameters = nullptr;    ///< owned; null until first asked for

    void copyFields (const Url& other);
    void clearFileType () { fileType.clear (); }
    void resolveDots ();
};

/// A URL shown to people under a title of its own (a recent file, a location in a browser). The title is not
/// archived: loading and saving are those of Url.
class UrlWithTitle : public Url
{
    TYX_DECLARE_CLASS (UrlWithTitle, Url)

public:
    UrlWithTitle () = default;
    UrlWithTitle (const IUrl& url, const String& title);

    const String& getTitle () const { return title; }
    void setTitle (const String& text) { title = text; }

    // Object
    bool toString (String& text, int32 flags = 0) const override;     ///< the title, else the native path
    int32 compare (const Object& other) const override;                ///< by the two texts, case-sensitively
    Object* clone () const override;                                    ///< a copy of URL and title

private:
    String title;
};

/// An item of a module's resources: protocol "resource", the module's bundle identifier as host. The system's
/// file system finds the item in the program's resource folder, and ".." cannot lead out of it. Reports the
/// class "Url" and clones into a plain Url.
class ResourceUrl : public Url
{
public:
    /// An item of the program's own resources.
    ResourceUrl (const String& path, int32 type = kFile);
    /// An item of the resources of the module that holds the address (null: the program). When the module has
    /// no identifier the host stays empty.
    ResourceUrl (void* module, const String& path, int32 type = kFile);
};

/// A file in the user's language where the translated variant exists: "folder/help.xml" becomes
/// "folder/help-de.xml" for German when that file is there, and stays as it is otherwise (always for "en").
/// Reports the class "Url" and clones into a plain Url.
class LocalizedUrl : public Url
{
public:
    /// A copy of the URL, localized at once. The context names what the file belongs to, for a resource
    /// localizer that finds variants the file system does not show.
    LocalizedUrl (const IUrl& url, const String& context = String ());

    /// Takes the variant of the current language when one exists; false, with the URL unchanged, otherwise.
    bool localize (const String& context);
};

} // namespace Tyx
