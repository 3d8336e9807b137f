// The factory installation on a device's first start: the 82 built-in presets written into an empty library
// (FactoryPresets::installAll, which the library panel runs on the GUI thread as its mixer starts, so its time is
// the GUI thread's stall). Beside it, plain code doing the same crash-safe work: every file written under a
// temporary name, one syncfs, the renames that never replace (renameat2 RENAME_NOREPLACE) and one fsync per
// folder. Counters: the installation's and the plain round's milliseconds, their ratio, and the milliseconds of
// the former way (every file on its own: a sync of the file and one of its folder) for comparison.

#include "BenchSupport.h"

#include "controlpanel/app/library/BinInfo.h"
#include "controlpanel/app/library/FactoryPresets.h"
#include "core/files/AtomicFile.h"
#include "core/url/Url.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Veltaron;
using Tyx::Bench::seconds;

namespace {

/// A fresh folder per round under TMPDIR (the disk the program's library would be on is the user's; TMPDIR
/// names the same kind of disk on a machine without a RAM file system there).
std::string freshFolder (const char* what)
{
    const char* base = getenv ("TMPDIR");
    std::string pattern = std::string (base && *base ? base : "/tmp") + "/tyx-install-" + what + "-XXXXXX";
    return mkdtemp (pattern.data ()) ? pattern : std::string ();
}

Tyx::Url folderUrl (const std::string& path)
{
    Tyx::Url url;
    url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFolder);
    return url;
}

/// Where an entry goes below the library: its name without "Factory".
std::string targetOf (const std::string& library, const BinInfo& entry)
{
    std::string name = entry.getName ();
    if (name.rfind ("Factory/", 0) == 0)
        name.erase (0, 7);
    return library + name;
}

/// The plain round: all written, one sync, the renames, a sync per folder.
bool plainInstall (const std::string& library)
{
    struct Written
    {
        std::string temporary;
        std::string target;
    };
    std::vector<Written> written;
    std::set<std::string> folders;
    bool ok = true;
    int last = -1;
    BinInfo::forEach ([&] (const BinInfo& entry) {
        const std::string target = targetOf (library, entry);
        const std::string folder = std::filesystem::path (target).parent_path ().string ();
        if (folders.insert (folder).second)
            std::filesystem::create_directories (folder);
        const std::string temporary = folder + "/." + std::filesystem::path (target).filename ().string () + ".tmp";
        const int descriptor = open (temporary.c_str (), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 || write (descriptor, entry.getBytes (), size_t (entry.getLength ())) != ssize_t (entry.getLength ()))
            ok = false;
        if (last >= 0)
            close (last);
        last = descriptor;
        written.push_back ({temporary, target});
    });
    if (last >= 0)
    {
        syncfs (last);
        close (last);
    }
    for (const Written& file : written)
        ok = renameat2 (AT_FDCWD, file.temporary.c_str (), AT_FDCWD, file.target.c_str (), RENAME_NOREPLACE) == 0 && ok;
    for (const std::string& folder : folders)
    {
        const int descriptor = open (folder.c_str (), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync (descriptor);
        close (descriptor);
    }
    return ok;
}

/// The former way: each file made on its own, whole or not at all, with its own two syncs.
bool perFileInstall (const std::string& library)
{
    bool ok = true;
    BinInfo::forEach ([&] (const BinInfo& entry) {
        const std::string target = targetOf (library, entry);
        std::filesystem::create_directories (std::filesystem::path (target).parent_path ());
        Tyx::Url url;
        url.fromPOSIXPath (target.c_str (), Tyx::IUrl::kFile);
        ok = Tyx::AtomicFile::create (url, entry.getBytes (), entry.getLength ()) && ok;
    });
    return ok;
}

void BM_FactoryInstallation (benchmark::State& state)
{
    Tyx::Bench::Turns turns;    // the library side is the installation
    double perFile = 0;
    for (auto _ : state)
    {
        const std::string ours = freshFolder ("ours"), theirs = freshFolder ("plain"), former = freshFolder ("former");
        // Alternated (each side first in turn, the former way always last: it is there for comparison), so that
        // a busy moment of the shared disk does not fall on one side only.
        Tyx::int32 count = 0;
        bool plainOk = false;
        turns.time ([&] { return seconds ([&] { count = FactoryPresets::installAll (folderUrl (ours)); }); },
                    [&] { return seconds ([&] { plainOk = plainInstall (theirs); }); });
        bool perFileOk = false;
        perFile += seconds ([&] { perFileOk = perFileInstall (former); });
        if (count != 82 || !plainOk || !perFileOk)
        {
            state.SkipWithError ("an installation failed");
            break;
        }
        for (const std::string& folder : {ours, theirs, former})
            std::filesystem::remove_all (folder);
    }
    const double rounds = double (state.iterations ());
    Tyx::Bench::reportRatio (state, turns.library, turns.plain);
    state.counters["install_ms"] = turns.library / rounds * 1e3;
    state.counters["plain_ms"] = turns.plain / rounds * 1e3;
    state.counters["per_file_ms"] = perFile / rounds * 1e3;
}
BENCHMARK (BM_FactoryInstallation)->Iterations (20)->Unit (benchmark::kMillisecond);

} // namespace
