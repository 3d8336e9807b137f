/*
 * Turns "file" and "resource" URLs into absolute POSIX paths, and POSIX paths back into "file"
 * URLs. A resource is only readable, and is resolved below a folder taken from an environment
 * setting or from the executable's location. joinInside keeps its path from climbing above that
 * folder. baseName and parentPath split paths purely on their last slash.
 */
#include "files/NativePath.h"
#include "files/FileErrors.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/String.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace Tyx::Files {

namespace {

/// Room for the longest path the kernel takes, with its terminating zero.
constexpr int32 kPathBufferSize = PATH_MAX;

bool convertPath (std::string& out, const IUrl& url)
{
    char buffer[kPathBufferSize];
    // Rejecting a result without a leading slash turns away empty and relative paths, so neither
    // can become the root.
    if (!url.toPOSIXPath (buffer, kPathBufferSize) || buffer[0] != '/')
        return false;
    out.assign (buffer);
    return true;
}

} // namespace

bool toNativePath (std::string& path, const IUrl& url, Access access)
{
    const String& protocol = url.getProtocol ();
    if (protocol == "file")
    {
        const String& host = url.getHostName ();
        if (!host.isEmpty () && host.compare (String ("localhost"), false) != 0)
            return fail (IFileSystem::kInvalidUrl);
        // toPOSIXPath refuses an empty or relative path, so nothing here ever turns into "/".
        if (!convertPath (path, url))
            return fail (IFileSystem::kInvalidUrl);
        return true;
    }
    if (protocol == "resource")
    {
        if (access == Access::kChange)
            return fail (IFileSystem::kWriteProtected);
        std::string root = getResourceFolder ();
        if (root.empty ())
            return fail (IFileSystem::kNotFound);
        std::string relative;
        // An empty resource path leaves relative empty, so the path becomes the resource folder
        // itself.
        if (!url.getPath ().isEmpty () && !convertPath (relative, url))
            return fail (IFileSystem::kInvalidUrl);
        // With root "/opt/x/share/OXcontrolpanel", the path "/icons/a.png" gives
        // "/opt/x/share/OXcontrolpanel/icons/a.png". The leading slash only yields an empty
        // segment, which is dropped.
        if (!joinInside (path, root, relative))
            return fail (IFileSystem::kInvalidUrl);
        return true;
    }
    return fail (IFileSystem::kInvalidUrl);
}

bool isVolumeList (const IUrl& url)
{
    const String& host = url.getHostName ();
    return url.getProtocol () == "file" && url.getPath ().isEmpty ()
           && (host.isEmpty () || host.compare (String ("localhost"), false) == 0);
}

bool fromNativePath (IUrl& url, const std::string& path, int32 type)
{
    return url.fromPOSIXPath (path.c_str (), type);
}

std::string getExecutableFolder ()
{
    std::vector<char> buffer (kPathBufferSize);
    ssize_t length = readlink ("/proc/self/exe", buffer.data (), buffer.size ());
    // readlink writes no terminating zero. A length that fills the whole buffer may be cut short,
    // so it is refused.
    if (length <= 0 || static_cast<size_t> (length) >= buffer.size ())
        return {};
    return parentPath (std::string (buffer.data (), static_cast<size_t> (length)));
}

std::string getResourceFolder ()
{
    if (const char* setting = std::getenv ("VELTARON_RESOURCE_FOLDER"); setting && setting[0] == '/')
    {
        std::string folder (setting);
        // "/data//" becomes "/data", while "/" stays "/".
        while (folder.size () > 1 && folder.back () == '/')
            folder.pop_back ();
        return folder;
    }
    std::string bin = getExecutableFolder ();
    if (bin.empty ())
        return {};
    std::string top = parentPath (bin);
    // For /opt/app/bin/tool: bin is /opt/app/bin, top is /opt/app, and the result is
    // /opt/app/share/OXcontrolpanel. A top of "/" is dropped, so the result never starts "//".
    return (top == "/" ? std::string () : top) + "/share/OXcontrolpanel";
}

bool joinInside (std::string& out, const std::string& root, const std::string& relative)
{
    std::vector<std::string> segments;
    size_t start = 0;
    // The <= also handles the last segment after the final slash; an empty trailing segment is
    // skipped. For "a/../../b", a is pushed and then popped, and the second ".." finds nothing
    // left, so the join fails.
    while (start <= relative.size ())
    {
        size_t end = relative.find ('/', start);
        if (end == std::string::npos)
            end = relative.size ();
        std::string segment = relative.substr (start, end - start);
        if (segment == "..")
        {
            if (segments.empty ())
                return false;
            segments.pop_back ();
        }
        else if (!segment.empty () && segment != ".")
            segments.push_back (std::move (segment));
        start = end + 1;
    }
    out = root;
    for (const std::string& segment : segments)
    {
        // This avoids a doubled slash when root is "/" or already ends in one.
        if (out.empty () || out.back () != '/')
            out += '/';
        out += segment;
    }
    return true;
}

std::string baseName (const std::string& path)
{
    size_t slash = path.rfind ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string parentPath (const std::string& path)
{
    size_t slash = path.rfind ('/');
    if (slash == std::string::npos)
        return {};
    // "/etc" gives "/", while "etc" with no slash gives "".
    if (slash == 0)
        return "/";
    return path.substr (0, slash);
}

} // namespace Tyx::Files
