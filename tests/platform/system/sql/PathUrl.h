#pragma once

// A file URL for tests of the SQL engine that answers what the engine asks of a URL: whether it is a native
// file URL and its POSIX path. Everything else answers as an empty URL would.

#include "tyx/core/url/IUrl.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Tyx::Test {

class PathUrl : public Unknown, public IUrl
{
public:
    // The defaults make an absolute-path-capable file URL. Tests pass another protocol or type to
    // build URLs that should be refused.
    explicit PathUrl (std::string path, const char* protocol = "file", int32 type = kFile)
    : path (std::move (path)), protocol (protocol), type (type)
    {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        // Answers IUrl with this object and leaves every other interface ID to the Unknown base.
        if (answerInterface<IUrl> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUrl: what the engine uses
    bool isNativePath () const override { return protocol == "file"; }
    // Returns the type exactly as given, so a test can present a file path typed as a folder.
    int32 getType () const override { return type; }
    bool toPOSIXPath (char* buffer, int32 size) const override
    {
        // With no room at all, not even the terminator can be written, so nothing is touched.
        if (size <= 0)
            return false;
        // The buffer is emptied first, so every false return below leaves an empty string behind.
        buffer[0] = 0;
        // Refuses an empty path, a relative one (no leading '/'), and one whose bytes plus NUL do
        // not fit. For example, "/a.db" needs size 6, and size 5 fails.
        if (path.empty () || path[0] != '/' || path.size () + 1 > size_t (size))
            return false;
        // Copies the terminating NUL along with the path.
        std::memcpy (buffer, path.c_str (), path.size () + 1);
        return true;
    }

    // IUrl: the rest
    tresult cloneUrl (IUrl** out) const override { *out = nullptr; return kNotImplemented; }
    void assign (const IUrl&) override {}
    bool isEqualUrl (const IUrl&, bool) const override { return false; }
    // Follows the path alone, whatever the protocol.
    bool isEmpty () const override { return path.empty (); }
    void getUrl (String& text, bool) const override { text.clear (); }
    void setUrl (const String&, int32) override {}
    const String& getProtocol () const override { return empty; }
    void setProtocol (const String&) override {}
    const String& getHostName () const override { return empty; }
    void setHostName (const String&) override {}
    const String& getPath () const override { return empty; }
    void setPath (const String&, int32) override {}
    void getPathName (String& out) const override { out.clear (); }
    void getName (String& out, bool) const override { out.clear (); }
    void setName (const String&, int32) override {}
    bool getExtension (String& out) const override { out.clear (); return false; }
    void setExtension (const String&, bool) override {}
    const FileType& getFileType () const override { std::abort (); }      // the engine never asks
    void setFileType (const FileType&, bool) override {}
    bool isRootPath () const override { return false; }
    bool getNativePathChars (uchar* buffer, int32 size) const override { if (size > 0) buffer[0] = 0; return false; }
    bool setNativePath (const uchar*, int32) override { return false; }
    bool fromPOSIXPath (const char*, int32) override { return false; }
    bool getNativePath (String& out) const override { out.clear (); return false; }
    bool setNativePath (const String&, int32) override { return false; }
    bool isAbsolute () const override { return true; }
    bool isRelative () const override { return false; }
    bool makeAbsolute (const IUrl&) override { return false; }
    bool makeRelative (const IUrl&) override { return false; }
    bool ascend () override { return false; }
    bool descend (const String&, int32) override { return false; }
    void normalize (int32) override {}
    IStringDictionary& getParameters () const override { std::abort (); }  // the engine never asks
    void getParameterString (String& out) const override { out.clear (); }
    void setParameterString (const String&) override {}

private:
    std::string path;
    std::string protocol;
    int32 type;
    // One member String behind every reference getter, so the returned references stay valid as
    // long as the object does.
    String empty;
};

} // namespace Tyx::Test
