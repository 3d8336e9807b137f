/*
 * The URL keeps its path without a leading "/" for absolute POSIX paths: `fromPOSIXPath` strips it
 * and `toPOSIXPath` puts it back. `posix` wraps `toPOSIXPath` and gives "" for a relative path or
 * a failed conversion. `setPath` and `setName` build the path through `descend`, which inserts at
 * most one "/" between parts. Copying carries type, protocol, host and path but never the
 * parameter dictionary, which each object creates lazily and releases itself. Most path-editing
 * methods beyond these do nothing or answer false.
 */
#pragma once

// A plain IUrl for the system module's tests, which do not link the framework's Url: it keeps protocol, host,
// path and kind, and converts paths strictly the way the file services expect of any IUrl.

#include "tyx/core/filetypes/FileType.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/String.h"
#include "tyx/xml/IStringDictionary.h"

#include <cstring>
#include <string>

namespace Tyx::Testing {

class TestUrl : public Unknown, public IUrl
{
public:
    TestUrl () = default;
    // The path goes through `setPath`, so a type other than `kFile` or `kFolder` leaves the
    // default `kFile`.
    TestUrl (const char* protocol, const String& path, int32 type = kFile) : protocol (protocol) { setPath (path, type); }

    /// A "file" URL of a POSIX path.
    static TestUrl file (const std::string& posixPath, int32 type = kFile)
    {
        TestUrl url;
        url.fromPOSIXPath (posixPath.c_str (), type);
        return url;
    }

    // A copy starts with a fresh `Unknown` base and no parameter dictionary, so each object
    // releases only its own dictionary.
    TestUrl (const TestUrl& other) : Unknown (), IUrl () { copy (other); }
    TestUrl& operator= (const TestUrl& other) { copy (other); return *this; }
    ~TestUrl () override { if (parameters) parameters->release (); }

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IUrl> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult cloneUrl (IUrl** out) const override
    {
        auto* url = new TestUrl (*this);
        *out = url;
        return url ? kResultOk : kOutOfMemory;
    }
    // Only the four stored fields are taken from `other`; the parameter dictionary stays as it
    // was.
    void assign (const IUrl& other) override
    {
        type = other.getType ();
        protocol = other.getProtocol ();
        hostName = other.getHostName ();
        path = other.getPath ();
    }
    // Every field must match exactly, and the flag is ignored.
    bool isEqualUrl (const IUrl& other, bool) const override
    {
        return type == other.getType () && protocol == other.getProtocol () && hostName == other.getHostName ()
               && path == other.getPath ();
    }
    bool isEmpty () const override { return protocol.isEmpty () && hostName.isEmpty () && path.isEmpty (); }
    int32 getType () const override { return type; }
    void getUrl (String& text, bool) const override
    {
        text = protocol;
        text.append ("://").append (hostName).append ("/").append (path);
    }
    void setUrl (const String&, int32) override {}
    const String& getProtocol () const override { return protocol; }
    void setProtocol (const String& text) override { protocol = text; }
    const String& getHostName () const override { return hostName; }
    void setHostName (const String& text) override { hostName = text; }
    const String& getPath () const override { return path; }
    void setPath (const String& newPath, int32 newType) override
    {
        path.clear ();
        descend (newPath, newType);
    }
    // Everything before the last "/", or empty when there is none: "a/b.xml" gives "a".
    void getPathName (String& out) const override
    {
        int32 slash = path.lastIndex ("/");
        out = slash < 0 ? String () : path.subString (0, slash);
    }
    // For "x/Lead.YvmPreset" the name is "Lead.YvmPreset", or "Lead" without the extension.
    void getName (String& out, bool withExtension) const override
    {
        int32 slash = path.lastIndex ("/");
        out = slash < 0 ? path : path.subString (slash + 1);
        int32 dot = out.lastIndex (".");
        if (!withExtension && dot >= 0)
            out = out.subString (0, dot);
    }
    // Replaces the last segment, or the whole path when it has no "/".
    void setName (const String& name, int32 newType) override
    {
        int32 slash = path.lastIndex ("/");
        path = slash < 0 ? String () : path.subString (0, slash);
        descend (name, newType);
    }
    // The result is lowercased, so "b.XML" reports "xml". A name without a dot, such as "a/noext",
    // answers false.
    bool getExtension (String& out) const override
    {
        String name;
        getName (name, true);
        int32 dot = name.lastIndex (".");
        out = dot < 0 ? String () : name.subString (dot + 1);
        out.toLowercase ();
        return !out.isEmpty ();
    }
    void setExtension (const String&, bool) override {}
    const FileType& getFileType () const override { return fileType; }
    void setFileType (const FileType&, bool) override {}
    bool isRootPath () const override { return path.isEmpty () || path == "/"; }
    bool isNativePath () const override { return protocol == "file"; }
    bool getNativePathChars (uchar*, int32) const override { return false; }
    bool setNativePath (const uchar*, int32) override { return false; }
    bool toPOSIXPath (char* buffer, int32 size) const override
    {
        // `buffer[0]` is cleared first so that every failure after this check leaves an empty
        // string.
        if (!buffer || size <= 0)
            return false;
        buffer[0] = 0;
        if (isRelative ())
            return false;
        // Stored absolute paths lack their leading "/", so it is added unless the path already
        // starts with one.
        std::string bytes = path.at (0) == '/' ? "" : "/";
        for (int32 i = 0; i < path.length (); i++)
        {
            uint32 c = path.at (i);
            if (c == 0 || (c >= 0xd800 && c <= 0xdfff))
                return false;       // the tests use no surrogate pairs: any surrogate here is a lone one
            // Encodes each 16-bit code unit as UTF-8. For example, 0x3b1 gives 0xce 0xb1 and
            // 0x20ac gives 0xe2 0x82 0xac.
            if (c < 0x80)
                bytes += static_cast<char> (c);
            else if (c < 0x800)
                bytes += {static_cast<char> (0xc0 | c >> 6), static_cast<char> (0x80 | (c & 0x3f))};
            else
                bytes += {static_cast<char> (0xe0 | c >> 12), static_cast<char> (0x80 | (c >> 6 & 0x3f)),
                          static_cast<char> (0x80 | (c & 0x3f))};
        }
        // Room is needed for the terminating NUL, so "/tmp" needs a size of at least 5.
        if (static_cast<int64> (bytes.size ()) + 1 > size)
            return false;
        std::memcpy (buffer, bytes.c_str (), bytes.size () + 1);
        return true;
    }
    bool fromPOSIXPath (const char* posixPath, int32 newType) override
    {
        String native;
        native.appendCString (Encoding::kUTF8, posixPath);
        protocol = "file";
        hostName.clear ();
        // "/tmp/x" is stored as "tmp/x", while "/" alone stays "/" so that `isRootPath` still
        // holds. A relative POSIX path is kept as it is.
        path = native.at (0) == '/' && native.length () > 1 ? native.subString (1) : native;
        type = newType;
        return true;
    }
    bool getNativePath (String&) const override { return false; }
    bool setNativePath (const String&, int32) override { return false; }
    bool isAbsolute () const override { return !isRelative (); }
    // Only these forms count as relative, so a stored path like "tmp/x" counts as absolute.
    bool isRelative () const override
    {
        return path.isEmpty () || path == "." || path == ".." || path.index ("./") == 0 || path.index ("../") == 0;
    }
    bool makeAbsolute (const IUrl&) override { return false; }
    bool makeRelative (const IUrl&) override { return false; }
    bool ascend () override { return false; }
    // "a" plus "b.txt" gives "a/b.txt". No separator is added to an empty path, after a trailing
    // "/" or before a leading one. A type other than `kFile` or `kFolder` keeps the previous type.
    bool descend (const String& name, int32 newType) override
    {
        if (!path.isEmpty () && path.at (path.length () - 1) != '/' && name.at (0) != '/')
            path.append ("/");
        path.append (name);
        if (newType == kFile || newType == kFolder)
            type = newType;
        return true;
    }
    void normalize (int32) override {}
    // Created on first use, which is why the field is `mutable`. The destructor releases it.
    IStringDictionary& getParameters () const override
    {
        if (!parameters)
            parameters = CreateStringDictionary ();
        return *parameters;
    }
    void getParameterString (String& out) const override { out.clear (); }
    void setParameterString (const String&) override {}

    /// The POSIX path, or "" when the URL has none.
    std::string posix () const
    {
        // A path whose UTF-8 form needs more than 8191 bytes makes `toPOSIXPath` fail, so the
        // answer is "".
        char buffer[8192];
        return toPOSIXPath (buffer, sizeof (buffer)) ? std::string (buffer) : std::string ();
    }

private:
    int32 type = kFile;
    String protocol;
    String hostName;
    String path;
    FileType fileType;
    mutable IStringDictionary* parameters = nullptr;

    // Leaves `parameters` alone, so assignment keeps the target's own dictionary.
    void copy (const TestUrl& other)
    {
        type = other.type;
        protocol = other.protocol;
        hostName = other.hostName;
        path = other.path;
    }
};

} // namespace Tyx::Testing
