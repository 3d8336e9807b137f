/*
 * Url keeps a URL as protocol, host name and path, plus a file-or-folder type, a file type looked
 * up lazily and a parameter dictionary made on first use. The path is kept without its leading
 * slash, except for the root "/". setUrl parses text and getUrl builds it again; setNativePath and
 * fromPOSIXPath take system paths, and getNativePath puts the slash back. Every path edit
 * (descend, ascend, setName, setExtension) clears the cached file type, and most end in setType,
 * which trims a trailing slash. isEqualUrl, isParentOf and the Place keys compare paths after
 * resolving dots. UrlWithTitle adds a display title, ResourceUrl builds resource URLs for a
 * module, and LocalizedUrl switches to a language-suffixed sibling when one is found.
 */
#include "core/url/Url.h"

#include "core/objects/Message.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/url/UrlEncoder.h"
#include "core/url/Utf8Text.h"
#include "tyx/TextLib.h"
#include "tyx/base/Variant.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/xml/IStringDictionary.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Tyx {

TYX_DEFINE_CLASS (Url, Object);
TYX_DEFINE_CLASS_HIDDEN (UrlWithTitle, Url);

namespace {

// Scripting tables for the methods and property that invokeMethod and getProperty answer: name,
// argument list and result kind. Each list is closed by an empty entry.
const MemberDefinition urlMethods[] = {{"ascend", "", "int"}, {"descend", "name, isFolder", "int"}, {}};
const MemberDefinition urlProperties[] = {{"url", nullptr, nullptr}, {}};
// Runs once during static initialisation to attach the tables to Url's meta class; the bool exists
// only to force the call.
const bool urlTablesDefined = [] {
    Url::metaClass.defineClassMethods (urlMethods);
    Url::metaClass.defineClassProperties (urlProperties);
    return true;
}();

// Each shared text is built on first use, so it exists even when other static initialisers call
// these functions.
const String& slash ()
{
    static const String text ("/");
    return text;
}

const String& dot ()
{
    static const String text (".");
    return text;
}

const String& dotDot ()
{
    static const String text ("..");
    return text;
}

const String& fileProtocol ()
{
    static const String text ("file");
    return text;
}

// Compares unit by unit against an ASCII prefix; an empty prefix matches any text.
bool startsWith (const String& text, const char* prefix)
{
    for (int32 i = 0; prefix[i]; i++)
        if (text.at (i) != static_cast<uchar> (prefix[i]))
            return false;
    return true;
}

bool endsWithSlash (const String& text)
{
    return text.length () > 0 && text.at (text.length () - 1) == '/';
}

// getNativePath refuses a path containing a zero unit.
bool hasZeroUnit (const String& text)
{
    for (int32 i = 0; i < text.length (); i++)
        if (text.at (i) == 0)
            return true;
    return false;
}

/// Calls piece (segment, isLast) for every non-empty "/"-separated segment of the path.
template <class Piece>
void forEachSegment (const String& path, Piece piece)
{
    // Works in two passes: the first finds where the last non-empty segment starts, and the second
    // reports each segment, flagging that one. Empty segments from doubled, leading or trailing
    // slashes are skipped, so "/a//b/" yields "a" (false) and then "b" (true).
    const int32 n = path.length ();
    int32 lastStart = -1;
    // i runs up to n inclusive, so the final segment, which has no slash after it, is closed too.
    for (int32 i = 0, start = 0; i <= n; i++)
        if (i == n || path.at (i) == '/')
        {
            if (i > start)
                lastStart = start;
            start = i + 1;
        }
    for (int32 i = 0, start = 0; i <= n; i++)
        if (i == n || path.at (i) == '/')
        {
            if (i > start)
                piece (path.subString (start, i - start), start == lastStart);
            start = i + 1;
        }
}

// Only whole segments count: "a/./b" and "a/.." qualify, but "a.b" and "..x" do not.
bool hasDotSegment (const String& path)
{
    bool found = false;
    forEachSegment (path, [&] (const String& segment, bool) { found = found || segment == dot () || segment == dotDot (); });
    return found;
}

/// A host as URLs compare hosts: a "file" URL's "localhost" is this machine, as no host is.
String comparableHost (const String& protocol, const String& host, bool caseSensitive)
{
    // The host's case is matched by the caller's rule, so with case-insensitive names "LocalHost"
    // also becomes empty.
    static const String localhost ("localhost");
    if (protocol == fileProtocol () && host.compare (localhost, caseSensitive) == 0)
        return String ();
    return host;
}

/// Packages and module resources are closed worlds: no path may lead out of them.
bool isContainedProtocol (const String& protocol)
{
    return protocol == "package" || protocol == "resource";
}

/// A native path as a URL path: one leading "/" goes, but the root stays "/". A relative native path stays
/// recognisably relative ("./" in front), so it is never taken for a path below the root.
String pathFromNative (const String& native)
{
    // Examples: "/usr/x" becomes "usr/x", "/" stays "/", "../a" stays as it is, and "docs/a"
    // becomes "./docs/a".
    if (native.isEmpty () || native == slash ())
        return native;
    if (native.at (0) == '/')
        return native.subString (1);
    if (native == dot () || native == dotDot () || startsWith (native, "./") || startsWith (native, "../"))
        return native;
    String relative ("./");
    relative.append (native);
    return relative;
}

/// What parameters a URL asks for cannot be stored: it keeps none.
class NoParameters : public Unknown, public IStringDictionary
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IStringDictionary> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Reference counting does nothing here: the only instance is a function-local static in
    // getParameters and is never deleted.
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    bool isCaseSensitive () const override { return true; }
    void setCaseSensitive (bool) override {}
    int32 count () const override { return 0; }
    const String& keyAt (int32) const override { return empty; }
    const String& valueAt (int32) const override { return empty; }
    const String& lookup (const String&) const override { return empty; }
    // Every write fails with kOutOfMemory, since this object is handed out only when a real
    // dictionary could not be created.
    tresult set (const String&, const String&) override { return kOutOfMemory; }
    tresult append (const String&, const String&) override { return kOutOfMemory; }
    void remove (const String&) override {}
    void removeAll () override {}
    tresult copyFrom (const IStringDictionaryT<String>&) override { return kOutOfMemory; }
    tresult convert (ICStringDictionary&, int32) const override { return kOutOfMemory; }

private:
    String empty;
};

/// The Url behind an interface, or null; no reference is added.
const Url* asUrl (const IUrl& url)
{
    return unknownCast<Url> (const_cast<IUrl*> (&url));
}

/// The pairs of a URL's parameters without making a dictionary for a Url that has none.
const IStringDictionary* peekParameters (const IUrl& url, bool& none)
{
    // For a Url with no dictionary, or an empty one, reports none instead of calling
    // getParameters, which would create a dictionary. Any other IUrl is asked for its dictionary.
    none = false;
    if (const Url* that = asUrl (url))
    {
        if (that->getParameterCount () == 0)
        {
            none = true;
            return nullptr;
        }
    }
    return &url.getParameters ();
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// Url
//------------------------------------------------------------------------------------------------------------

Url::Url (const IUrl& other)
{
    // assign copies a Url's fields directly and reads any other implementation through its
    // getters.
    assign (other);
}

Url::Url (const Url& other)
: Object (other),
  IUrl ()
{
    // copyFields gives this copy a dictionary only when the other URL has pairs.
    copyFields (other);
}

Url& Url::operator= (const Url& other)
{
    assign (other);
    return *this;
}

Url& Url::operator= (const IUrl& other)
{
    assign (other);
    return *this;
}

Url::~Url ()
{
    // The URL holds one reference on its dictionary and gives it back here.
    if (parameters)
        parameters->release ();
}

tresult Url::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IUrl> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

const Url& Url::getEmpty ()
{
    // One shared empty URL, built on first use.
    static const Url empty;
    return empty;
}

void Url::copyFields (const Url& other)
{
    // Guards self-copy, which would otherwise hand a dictionary its own pairs through copyFrom.
    if (&other == this)
        return;
    type = other.type;
    protocol = other.protocol;
    hostName = other.hostName;
    path = other.path;
    fileType = other.fileType;
    // When the other URL has no pairs, existing pairs are removed, but no dictionary is created
    // just to be empty.
    if (other.getParameterCount () > 0)
        getParameters ().copyFrom (*other.parameters);
    else if (parameters)
        parameters->removeAll ();
}

int32 Url::getParameterCount () const
{
    return parameters ? parameters->count () : 0;
}

tresult Url::cloneUrl (IUrl** out) const
{
    if (!out)
        return kInvalidArgument;
    Url* copy = new Url (*this);
    *out = copy;
    return copy ? kResultOk : kOutOfMemory;
}

void Url::assign (const IUrl& other)
{
    if (&other == static_cast<const IUrl*> (this))
        return;
    // The fast path goes through copyFields. Other implementations are read through their getters,
    // and their dictionary is always copied, which creates one here.
    if (const Url* that = asUrl (other))
    {
        copyFields (*that);
        return;
    }
    type = other.getType ();
    protocol = other.getProtocol ();
    hostName = other.getHostName ();
    path = other.getPath ();
    fileType = other.getFileType ();
    getParameters ().copyFrom (other.getParameters ());
}

bool Url::isEqualUrl (const IUrl& other, bool withParameters) const
{
    // Type and protocol must match exactly. Host and path are compared with the case rule of this
    // URL: file URLs follow the file system, and every other protocol is case-sensitive.
    if (type != other.getType () || protocol != other.getProtocol ())
        return false;
    const bool cs = isCaseSensitive ();

    const String host1 = comparableHost (protocol, hostName, cs);
    const String host2 = comparableHost (protocol, other.getHostName (), cs);
    if (host1.compare (host2, cs) != 0)
        return false;

    const String& otherPath = other.getPath ();
    // One leading slash is ignored on each side, so the paths "/a" and "a" match.
    const String path1 = path.at (0) == '/' ? path.subString (1) : path;
    const String path2 = otherPath.at (0) == '/' ? otherPath.subString (1) : otherPath;
    if (path1.compare (path2, cs) != 0)
        return false;

    if (!withParameters)
        return true;
    // Parameters are compared pair by pair in order, keys and values exactly, so the same pairs in
    // another order are unequal.
    bool none1 = false, none2 = false;
    const IStringDictionary* pairs1 = peekParameters (*this, none1);
    const IStringDictionary* pairs2 = peekParameters (other, none2);
    const int32 count1 = none1 ? 0 : pairs1->count ();
    const int32 count2 = none2 ? 0 : pairs2->count ();
    if (count1 != count2)
        return false;
    for (int32 i = 0; i < count1; i++)
        if (pairs1->keyAt (i) != pairs2->keyAt (i) || pairs1->valueAt (i) != pairs2->valueAt (i))
            return false;
    return true;
}

bool Url::isEmpty () const
{
    return protocol.isEmpty () && hostName.isEmpty () && path.isEmpty ();
}

void Url::getUrl (String& text, bool withParameters) const
{
    text = protocol;
    text.appendASCII ("://");
    text.append (hostName);
    text.append (slash ());
    text.append (path);
    if (type == kFolder && !endsWithSlash (text))
        text.append (slash ());
    // Parameters are appended after "?" only when they are asked for and encode to non-empty text.
    if (withParameters && getParameterCount () > 0)
    {
        String encoded;
        getParameterString (encoded);
        if (!encoded.isEmpty ())
        {
            text.appendASCII ("?");
            text.append (encoded);
        }
    }
}

void Url::setUrl (const String& text, int32 newType)
{
    if (text.isEmpty ())
    {
        protocol.clear ();
        hostName.clear ();
        path.clear ();
    }
    else
    {
        String rest = text;
        // Everything after the first "?" is parameter text, decoded into this URL's dictionary
        // before the rest is parsed.
        const int32 question = rest.index (String ("?"));
        if (question >= 0)
        {
            UrlEncoder ().decodeParameters (rest.subString (question + 1), getParameters ());
            rest.truncate (question);
        }
        // Without "://" the protocol is cleared, and the whole rest is read as host and path.
        const int32 separator = rest.index (String ("://"));
        if (separator >= 0)
        {
            protocol = rest.subString (0, separator);
            rest = rest.subString (separator + 3);
        }
        else
            protocol.clear ();
        const int32 firstSlash = rest.index (slash ());
        if (firstSlash >= 0)
        {
            hostName = rest.subString (0, firstSlash);
            path = rest.subString (firstSlash + 1);
        }
        else
        {
            hostName = rest;
            path.clear ();
        }
    }
    // The type is set last, so setType can trim a trailing slash from the parsed path.
    clearFileType ();
    setType (newType);
}

void Url::setType (int32 newType)
{
    // kFile leaves the path as it is. kFolder and kKeep trim one trailing slash, except from "/".
    // kDetect makes an empty or slash-ending path a folder and trims it, so "a/b/" becomes the
    // folder "a/b"; any other path becomes a file. Unknown values change nothing.
    switch (newType)
    {
    case kFile:
        type = kFile;
        break;
    case kFolder:
        type = kFolder;
        if (path.length () > 1 && endsWithSlash (path))
            path.truncate (path.length () - 1);
        break;
    case kDetect:
        if (path.isEmpty () || endsWithSlash (path))
        {
            type = kFolder;
            if (path.length () > 1)
                path.truncate (path.length () - 1);
        }
        else
            type = kFile;
        break;
    case kKeep:
        if (path.length () > 1 && endsWithSlash (path))
            path.truncate (path.length () - 1);
        break;
    default:
        break;
    }
}

void Url::setPath (const String& newPath, int32 newType)
{
    const String copy (newPath);    // the argument may be this URL's own path
    path.clear ();
    // descend onto an empty path appends the text whole, so a leading slash in newPath is kept.
    descend (copy, newType);
}

// Everything before the last slash: "a/b/c" gives "a/b", and a path with a single segment gives an
// empty text.
void Url::getPathName (String& out) const
{
    const int32 lastSlash = path.lastIndex (slash ());
    out = lastSlash >= 0 ? path.subString (0, lastSlash) : String ();
}

void Url::getName (String& out, bool withExtension) const
{
    // The last segment. Without the extension it is cut at its last dot, so "a/b.tar.gz" gives
    // "b.tar".
    const int32 lastSlash = path.lastIndex (slash ());
    String name = lastSlash >= 0 ? path.subString (lastSlash + 1) : path;
    if (!withExtension)
    {
        const int32 lastDot = name.lastIndex (dot ());
        if (lastDot >= 0)
            name.truncate (lastDot);
    }
    out = name;
}

void Url::setName (const String& name, int32 newType)
{
    // The name is copied before the path is cut, in case it refers to text this call changes. The
    // last segment is replaced: "a/b.txt" with "c.txt" gives "a/c.txt".
    const String copy (name);
    const int32 lastSlash = path.lastIndex (slash ());
    if (lastSlash >= 0)
        path.truncate (lastSlash);
    else
        path.clear ();
    descend (copy, newType);
}

bool Url::getExtension (String& out) const
{
    // The lowercased text after the last dot of the name: "A/b.TXT" gives "txt". Returns false
    // when there is no dot or the name ends in one.
    String name;
    getName (name, true);
    const int32 lastDot = name.lastIndex (dot ());
    if (lastDot < 0)
    {
        out.clear ();
        return false;
    }
    out = name.subString (lastDot + 1);
    out.toLowercase ();
    return !out.isEmpty ();
}

void Url::setExtension (const String& extension, bool replace)
{
    const String ext (extension);
    if (replace)
    {
        // An extension is dropped only when the last dot comes after the last slash, so "a.d/b"
        // with "txt" becomes "a.d/b.txt".
        const int32 lastDot = path.lastIndex (dot ());
        if (lastDot >= 0 && lastDot > path.lastIndex (slash ()))
            path.truncate (lastDot);
    }
    else
    {
        // When not replacing, nothing is appended if the path already ends in "." plus the
        // extension, ignoring case: "x.TXT" with "txt" stays as it is.
        String suffix (".");
        suffix.append (ext);
        const int32 start = path.length () - suffix.length ();
        if (start >= 0 && path.subString (start).compare (suffix, false) == 0)
            return;
    }
    // Replacing with an empty extension only removes the old one.
    if (!ext.isEmpty ())
    {
        path.append (dot ());
        path.append (ext);
    }
    // The cached file type may rest on the old extension, so it must be looked up again.
    clearFileType ();
}

const FileType& Url::getFileType () const
{
    // Folders never get a file type. For files, the first call asks the registry, and the result
    // stays cached in fileType until a path change clears it.
    if (type != kFolder && !fileType.isValid ())
    {
        IFileTypeRegistry* registry = GetFileTypeRegistry ();
        if (const FileType* known = registry ? registry->getFileType (*this) : nullptr)
            fileType = *known;
        else
        {
            // A kind nobody registered is still known by its extension.
            String extension;
            getExtension (extension);
            fileType.setExtension (extension);
        }
    }
    return fileType;
}

void Url::setFileType (const FileType& newType, bool replaceExtension)
{
    // newType may be this URL's own fileType, which setExtension clears; the copy keeps the value
    // to assign.
    const FileType copy (newType);
    if (replaceExtension && !path.isEmpty ())
        setExtension (copy.getExtension (), true);
    fileType = copy;
    // Giving a URL a file type makes it a file.
    type = kFile;
}

bool Url::isRootPath () const
{
    // Root paths are the empty path, "/", a drive such as "C:", and "C:/".
    const int32 n = path.length ();
    if (n == 0)
        return true;
    if (n == 1)
        return path.at (0) == '/';
    if (n == 2)
        return path.at (1) == ':';
    return n == 3 && path.at (1) == ':' && path.at (2) == '/';
}

bool Url::isNativePath () const
{
    return protocol == fileProtocol ();
}

namespace {

/// Empties the caller's buffer, so that a refused copy leaves no stale path in it, and gets the url's native
/// path to copy; false when there is no buffer to copy into or the url has no native path.
template <class Char>
bool nativePathForBuffer (const Url& url, Char* buffer, int32 size, String& native)
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = 0;
    return url.getNativePath (native);
}

} // namespace

bool Url::getNativePathChars (uchar* buffer, int32 size) const
{
    String native;
    if (!nativePathForBuffer (*this, buffer, size, native))
        return false;
    // A path that does not fit is refused: a cut path names another file.
    if (int64 (native.length ()) + 1 > size)
        return false;
    // Reached only when the path and its zero fit: the five units of "/a/bc" need a size of 6.
    return native.copyTo (buffer, size);
}

bool Url::getNativePath (String& out) const
{
    out.clear ();
    // Relative paths and paths with a zero unit give false and leave out empty.
    if (isRelative () || hasZeroUnit (path))
        return false;
    // The stored path lacks its leading slash, so one is put back: "usr/a" becomes "/usr/a", while
    // "/" stays "/".
    if (path.at (0) != '/')
        out = slash ();
    out.append (path);
    return true;
}

bool Url::toPOSIXPath (char* buffer, int32 size) const
{
    String native;
    if (!nativePathForBuffer (*this, buffer, size, native))
        return false;
    std::string bytes;
    // The UTF-8 bytes must fit together with a terminating zero: "/é" takes three bytes and needs
    // a size of 4.
    if (!Utf8Text::append (bytes, native, true) || int64 (bytes.size ()) + 1 > size)
        return false;
    std::memcpy (buffer, bytes.data (), bytes.size ());
    buffer[bytes.size ()] = 0;
    return true;
}

bool Url::fromPOSIXPath (const char* posixPath, int32 newType)
{
    String native;
    // A null posixPath gives an empty file URL. When decoding fails, false is returned before any
    // field changes.
    if (posixPath && !Utf8Text::decode (native, posixPath, static_cast<int64> (std::strlen (posixPath)), true))
        return false;
    protocol = fileProtocol ();
    hostName.clear ();
    path = pathFromNative (native);
    clearFileType ();
    setType (newType);
    return true;
}

bool Url::setNativePath (const uchar* nativePath, int32 newType)
{
    return setNativePath (String (nativePath), newType);
}

bool Url::setNativePath (const String& nativePath, int32 newType)
{
    String native (nativePath);
    static const String backslash ("\\");
    // Backslashes become slashes before the path is read, so "/tmp\a" becomes the path "tmp/a".
    native.replace (backslash, slash ());
    protocol = fileProtocol ();
    hostName.clear ();
    path = pathFromNative (native);
    clearFileType ();
    setType (newType);
    return true;
}

bool Url::isRelative () const
{
    // pathFromNative marks relative native paths with "./", which this test recognises.
    return path.isEmpty () || path == dot () || path == dotDot () || startsWith (path, "./")
           || startsWith (path, "../");
}

bool Url::makeAbsolute (const IUrl& base)
{
    // Starts from base's protocol, host and path, then replays this path's segments: ".." ascends,
    // "." is skipped, and any other segment descends with the old type. For example, "./x/../y"
    // against base "a/b" gives "a/b/y".
    const int32 oldType = type;
    const String oldPath = path;
    const String basePath = base.getPath ();
    protocol = base.getProtocol ();
    hostName = base.getHostName ();
    path = basePath;
    clearFileType ();
    if (oldPath.isEmpty ())
        return true;
    forEachSegment (oldPath, [&] (const String& segment, bool) {
        if (segment == dotDot ())
            ascend ();
        else if (segment != dot ())
            descend (segment, oldType);
    });
    return true;
}

bool Url::makeRelative (const IUrl& base)
{
    // Works only for the same protocol and host. A path strictly below the base becomes "./" plus
    // the rest: base "a/b" and path "a/b/c/d" give "./c/d". A path equal to the base becomes ".".
    // Both cases clear the host.
    if (protocol != base.getProtocol () || hostName != base.getHostName ())
        return false;
    const String& basePath = base.getPath ();
    String prefix = basePath;
    if (!basePath.isEmpty () && basePath != slash ())
        prefix.append (slash ());
    if (path.length () > prefix.length () && path.subString (0, prefix.length ()).compare (prefix, isCaseSensitive ()) == 0)
    {
        String rest = path.subString (prefix.length ());
        if (rest.at (0) == '/')
            rest.remove (0, 1);
        path = rest.isEmpty () ? rest : String ("./").append (rest);
        hostName.clear ();
        return true;
    }
    if (path == basePath)
    {
        path = dot ();
        hostName.clear ();
        return true;
    }
    return false;
}

bool Url::ascend ()
{
    // Drops the last segment, so "a/b" becomes "a", and a single non-root segment becomes empty.
    // Returns false only for an empty path or a bare drive such as "C:". Otherwise the URL becomes
    // a folder.
    const int32 lastSlash = path.lastIndex (slash ());
    if (lastSlash >= 0)
        path.truncate (lastSlash);
    else if (isRootPath ())
        return false;
    else
        path.clear ();
    type = kFolder;
    clearFileType ();
    return true;
}

bool Url::descend (const String& name, int32 newType)
{
    const String copy (name);
    // Joins with one slash unless the path is empty, already ends in one, or the name starts with
    // one: "a" and "b" give "a/b". setType then applies newType, so kFolder trims a trailing slash
    // the name brought in.
    if (!path.isEmpty () && !endsWithSlash (path) && copy.at (0) != '/')
        path.append (slash ());
    path.append (copy);
    clearFileType ();
    setType (newType);
    return true;
}

void Url::normalize (int32 flags)
{
    // Only kResolveDots does anything. Any path containing "./" is rebuilt, which also catches
    // "../". For package and resource URLs, a bare segment such as the ".." in "a/.." triggers the
    // rebuild too.
    if ((flags & kResolveDots) == 0)
        return;
    // Inside a package or resource folder every "." and ".." is resolved, so that no path leads out of it.
    if (path.contains (String ("./")) || (isContainedProtocol (protocol) && hasDotSegment (path)))
        resolveDots ();
}

void Url::resolveDots ()
{
    Url rebuilt;
    rebuilt.protocol = protocol;
    rebuilt.hostName = hostName;
    const int32 lastType = type;
    // Rebuilds the path on a fresh Url: "a/./b/../c" gives "a/c". Inner segments descend as
    // folders, and the last one takes this URL's type. A ".." at the top does nothing, because
    // ascend fails on an empty path, so "../a" gives "a".
    forEachSegment (path, [&] (const String& segment, bool isLast) {
        if (segment == dotDot ())
            rebuilt.ascend ();      // nothing above the root
        else if (segment != dot ())
            rebuilt.descend (segment, isLast ? lastType : kFolder);
    });
    assign (rebuilt);
}

IStringDictionary& Url::getParameters () const
{
    // Created on first request, even from a const URL, so reading a URL with no parameters makes
    // an empty dictionary. When creation fails, it is tried again on the next call, and the shared
    // NoParameters stands in meanwhile.
    if (!parameters)
        parameters = CreateStringDictionary ();
    if (!parameters)
    {
        static NoParameters none;
        return none;
    }
    return *parameters;
}

void Url::getParameterString (String& out) const
{
    out = UrlEncoder (UrlEncoder::kUrlMode, Encoding::kUTF8).encodeParameters (getParameters ());
}

void Url::setParameterString (const String& text)
{
    UrlEncoder (UrlEncoder::kUrlMode, Encoding::kUTF8).decodeParameters (text, getParameters ());
}

bool Url::areFileNamesCaseSensitive ()
{
    IFileSystem* fileSystem = GetFileSystem ();
    // Without a file system, file names count as case-sensitive.
    return !fileSystem || fileSystem->isCaseSensitive ();
}

bool Url::isCaseSensitive () const
{
    // Only file URLs can compare case-insensitively, and only when the file system says so.
    return protocol != fileProtocol () || areFileNamesCaseSensitive ();
}

bool Url::isParentOf (const IUrl& other) const
{
    if (protocol != other.getProtocol ())
        return false;
    // With different hosts, only a URL with an empty host and path, the whole protocol, counts as
    // the parent.
    if (hostName != other.getHostName ())
        return hostName.isEmpty () && path.isEmpty ();

    // "a/../b" is not below "a": compare the places the paths name, not their texts.
    Url mine, theirs;
    mine.path = path;
    theirs.path = other.getPath ();
    if (hasDotSegment (mine.path))
        mine.resolveDots ();
    if (hasDotSegment (theirs.path))
        theirs.resolveDots ();
    // An empty path is the parent of every non-empty one. Otherwise the other path must start with
    // this path plus a slash: "a" is the parent of "a/b", but not of "ab" or of "a" itself.
    if (mine.path.isEmpty ())
        return !theirs.path.isEmpty ();
    String prefix = mine.path;
    if (prefix != slash ())
        prefix.append (slash ());
    return theirs.path.length () >= prefix.length ()
           && theirs.path.subString (0, prefix.length ()).compare (prefix, isCaseSensitive ()) == 0;
}

Url::Place Url::getPlace (const IUrl& url, bool fileNamesCaseSensitive)
{
    // Builds a sort key from the protocol, the host (empty for file URLs), and the path with dots
    // resolved, empty segments dropped and single slashes between segments. The path is lowercased
    // when names are case-insensitive. A file path "/A/./b/" with case-insensitive names gives
    // ("file", "", "a/b").
    Place place;
    place.protocol = url.getProtocol ();
    const bool file = place.protocol == fileProtocol ();
    const bool caseSensitive = !file || fileNamesCaseSensitive;
    // A file URL names a path of this machine whatever its host says, as getNativePath reads it: keyed by its
    // host, one file would be two places ("file://LocalHost/x" and "file:///x") and be worked on twice.
    if (!file)
        place.host = url.getHostName ();
    // "a/../b" is not inside "a": the key holds the place the path names, not its text.
    const String& text = url.getPath ();
    Url resolved;
    const bool dots = hasDotSegment (text);
    if (dots)
    {
        resolved.path = text;
        resolved.resolveDots ();
    }
    forEachSegment (dots ? resolved.path : text, [&] (const String& segment, bool) {
        if (!place.path.isEmpty ())
            place.path.append (slash ());
        place.path.append (segment);
    });
    if (!caseSensitive)
        place.path.toLowercase ();
    return place;
}

bool Url::Place::operator< (const Place& other) const
{
    // Orders by protocol, then host, then path, each with String::compare's default, so Places can
    // key ordered containers.
    if (const int32 order = protocol.compare (other.protocol); order != 0)
        return order < 0;
    if (const int32 order = host.compare (other.host); order != 0)
        return order < 0;
    return path.compare (other.path) < 0;
}

bool Url::Place::operator== (const Place& other) const
{
    return protocol == other.protocol && host == other.host && path == other.path;
}

bool Url::Place::holds (const Place& other) const
{
    // Holding means strict containment. A place with an empty host and path holds every other
    // place of its protocol, and a host place holds every path on that host. Otherwise the other
    // path must continue this one after a slash: "a" holds "a/b", but not "ab" or "a".
    if (protocol != other.protocol)
        return false;
    if (host.isEmpty () && path.isEmpty ())
        return !other.host.isEmpty () || !other.path.isEmpty ();
    if (host != other.host)
        return false;
    if (path.isEmpty ())
        return !other.path.isEmpty ();
    return other.path.length () > path.length () && other.path.at (path.length ()) == '/'
           && other.path.subString (0, path.length ()) == path;
}

bool Url::makeUnique (bool forceNumber, IFileSystem* fileSystem)
{
    // An empty or relative "file" path names no folder to look in; numbering it would make "/ 2" of nothing.
    if (isNativePath () && isRelative ())
        return false;
    IFileUtilities* utilities = GetFileUtilities ();
    if (!utilities)
        return false;
    // The utilities change the URL they are given only on success, but a copy keeps this one whole whatever
    // they do on the way.
    Url candidate (*this);
    if (!utilities->makeUnique (fileSystem, candidate, forceNumber))
        return false;
    assign (candidate);
    return true;
}

bool Url::equals (const Object& other) const
{
    // Any object that casts to Url is compared with isEqualUrl, parameters included; others fall
    // back to Object.
    if (other.canCast (Url::metaClass))
        return isEqualUrl (static_cast<const Url&> (other), true);
    return Object::equals (other);
}

Object* Url::clone () const
{
    return new Url (*this);
}

bool Url::save (const Storage& storage) const
{
    String text;
    getUrl (text, true);
    Attributes& list = storage.getAttributes ();
    // Saved as two attributes: the type as a number, and the full text with its parameters.
    return list.setAttribute ("type", Variant (type), 0) && list.setAttribute ("url", Variant (text), 0);
}

bool Url::load (const Storage& storage)
{
    const Attributes& list = storage.getAttributes ();
    Variant value;
    // A string "url" is required. The type is used only when it is an integer from kKeep to
    // kFolder, or a float from -1 to 2 cut to an integer (1.7 gives 1); otherwise kDetect is used.
    if (!list.getAttribute (value, "url") || !value.isString ())
        return false;
    const String text (value.getString ());
    int32 storedType = kDetect;
    if (list.getAttribute (value, "type"))
    {
        if (value.isInt () && value.getInt () >= kKeep && value.getInt () <= kFolder)
            storedType = static_cast<int32> (value.getInt ());
        else if (value.isFloat () && value.getFloat () >= -1.0 && value.getFloat () <= 2.0)
            storedType = static_cast<int32> (value.getFloat ());
    }
    // The saved text carries every parameter the URL had; none of the present ones may survive the load.
    if (parameters)
        parameters->removeAll ();
    // Resetting to kFile first makes a stored kKeep load as a file, instead of keeping the type
    // from before the load.
    type = kFile;
    setUrl (text, storedType);
    return true;
}

bool Url::getProperty (Variant& value, const MemberID& member)
{
    // The "url" property is the text form without parameters.
    if (std::strcmp (member.name, "url") == 0)
    {
        String text;
        getUrl (text, false);
        value = Variant (text, true);
        return true;
    }
    return Object::getProperty (value, member);
}

bool Url::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("ascend"))
    {
        result = Variant (int32 (ascend () ? 1 : 0));
        return true;
    }
    if (call.is ("descend"))
    {
        IString* name = call.getArg (0).getString ();
        if (!name)
        {
            result = Variant (int32 (0));
            return true;
        }
        const Variant& folderArg = call.getArg (1);
        // The URL is treated as a folder only when the second argument is a nonzero int or float;
        // any other second argument gives a file.
        const bool isFolder = (folderArg.isInt () && folderArg.getInt () != 0)
                              || (folderArg.isFloat () && folderArg.getFloat () != 0.0);
        result = Variant (int32 (descend (String (name), isFolder ? kFolder : kFile) ? 1 : 0));
        return true;
    }
    return Object::invokeMethod (result, call);
}

//------------------------------------------------------------------------------------------------------------
// UrlWithTitle
//------------------------------------------------------------------------------------------------------------

UrlWithTitle::UrlWithTitle (const IUrl& url, const String& title)
: Url (url),
  title (title)
{}

bool UrlWithTitle::toString (String& text, int32) const
{
    // The display text is the title; without one, the native path, and failing that, the URL text.
    if (!title.isEmpty ())
        text = title;
    else if (!getNativePath (text))
        getUrl (text, false);       // no place in the file system: show the URL itself
    return true;
}

int32 UrlWithTitle::compare (const Object& other) const
{
    String mine, theirs;
    toString (mine);
    other.toString (theirs);
    // Compares display texts, so UrlWithTitle objects sort by what they show.
    return mine.compare (theirs);
}

Object* UrlWithTitle::clone () const
{
    return new UrlWithTitle (*this);
}

//------------------------------------------------------------------------------------------------------------
// ResourceUrl
//------------------------------------------------------------------------------------------------------------

ResourceUrl::ResourceUrl (const String& path, int32 type)
: ResourceUrl (GetCurrentModuleRef (), path, type)
{}

ResourceUrl::ResourceUrl (void* module, const String& path, int32 type)
{
    setProtocol (String ("resource"));
    String identifier;
    if (GetModuleIdentifier (identifier, module) == kResultOk)
        setHostName (identifier);
    setPath (path, type);
}

//------------------------------------------------------------------------------------------------------------
// LocalizedUrl
//------------------------------------------------------------------------------------------------------------

LocalizedUrl::LocalizedUrl (const IUrl& url, const String& context)
: Url (url)
{
    localize (context);
}

bool LocalizedUrl::localize (const String& context)
{
    ILocaleManager* locale = GetLocaleManager ();
    const char* language = locale ? locale->getLanguage () : nullptr;
    // English and an unknown or empty language change nothing.
    if (!language || !language[0] || std::strcmp (language, "en") == 0)
        return false;

    // Tries the sibling <name>-<language> with the extension of this URL's file type, so
    // "help.html" under "de" becomes "help-de.html". It is taken only when the file system shows
    // it, or else when a resource localizer accepts it for a non-empty context; otherwise the URL
    // stays unchanged and false is returned.
    Url candidate (*this);
    String name;
    getName (name, false);
    name.append (String ("-")).append (String (language));
    candidate.setName (name, kKeep);
    // A folder keeps its kind: only files have a type whose extension goes back on.
    if (getType () != kFolder)
        candidate.setFileType (getFileType (), true);

    IFileSystem* fileSystem = GetFileSystem ();
    if (fileSystem && fileSystem->exists (candidate))
    {
        assign (candidate);
        return true;
    }
    // Variants the file system does not show beside the resource (language folders) are the localizer's.
    IResourceLocalizer* localizer = !context.isEmpty () ? locale->getResourceLocalizer () : nullptr;
    // locale is non-null here, because a language was read from it above.
    if (localizer && localizer->localize (candidate, context))
    {
        assign (candidate);
        return true;
    }
    return false;
}

} // namespace Tyx
