// Feeds arbitrary bytes to the package handler as a zip package file: opening must succeed or fail cleanly;
// every item of an opened package is listed, described and opened to be parsed (whose limit keeps an item that
// inflates to gigabytes from costing more than 64 MB); nothing may crash, leak or leave the package.

#include "core/url/Url.h"
#include "tyx/TextLib.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

/// One file for every input, in the temporary folder: the handler opens packages by URL only.
const std::string& packagePath ()
{
    static const std::string path = [] {
        const char* folder = std::getenv ("TMPDIR");
        std::string pattern = std::string (folder && *folder ? folder : "/tmp") + "/tyx-zip-fuzz-XXXXXX";
        int fd = mkstemp (pattern.data ());
        if (fd >= 0)
            ::close (fd);
        return fd >= 0 ? pattern : std::string ();
    }();
    return path;
}

struct RemoveAtExit
{
    ~RemoveAtExit ()
    {
        if (!packagePath ().empty ())
            ::unlink (packagePath ().c_str ());
    }
} removeAtExit;

void visit (Tyx::IFileSystem& files, const Tyx::IUrl& folder, int depth)
{
    using namespace Tyx;
    AutoPtr<IFileIterator> entries = adopt (files.newIterator (folder, 0));
    if (!entries || depth > 32)
        return;
    while (const IUrl* entry = entries->next ())
    {
        Url item (*entry);
        FileInfo info;
        files.getFileInfo (info, item);
        if (item.getType () == IUrl::kFolder)
        {
            visit (files, item, depth + 1);
            continue;
        }
        AutoPtr<IStream> stream = adopt (files.openStream (item, IFileSystem::kOpenToParse));
        char buffer[4096];
        while (stream && stream->read (buffer, sizeof (buffer)) > 0)
            ;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    const std::string& path = packagePath ();
    if (path.empty ())
        return 0;
    FILE* file = std::fopen (path.c_str (), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite (data, 1, size, file) == size;
    if (std::fclose (file) != 0 || !written)
        return 0;

    Url url;
    url.fromPOSIXPath (path.c_str (), IUrl::kFile);
    AutoPtr<IPackageFile> package = adopt (GetPackageHandler ()->openPackage (url));
    if (!package)
        return 0;
    if (IFileSystem* files = package->getFileSystem ())
    {
        Url root;
        root.setUrl (String ("package:///"), IUrl::kFolder);
        visit (*files, root, 0);
    }
    package->close ();
    return 0;
}
