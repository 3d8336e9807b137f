// Listing one folder of 100,000 files through the file system (IFileSystem::newIterator, every entry's URL taken
// with next) against plain C doing the same work: readdir with d_type, the names copied and sorted with qsort,
// stat only for the entries whose type readdir does not tell. Reports the ratio (listing time / plain time), in
// the thread's CPU time (user and system), which a loaded machine does not blur as it does the wall clock.

#include "BenchSupport.h"

#include "platform/system/files/TestUrl.h"
#include "support/TempFolder.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Tyx;

namespace {

constexpr int kFileCount = 100000;

struct PlainEntry
{
    char* name;
    int folder;
};

int comparePlainEntries (const void* a, const void* b)
{
    return std::strcmp (static_cast<const PlainEntry*> (a)->name, static_cast<const PlainEntry*> (b)->name);
}

/// The folder's entries sorted by name, each with whether it is a folder; the count, or -1.
long listPlain (const char* path)
{
    DIR* folder = opendir (path);
    if (!folder)
        return -1;
    size_t capacity = 1024, count = 0;
    auto* entries = static_cast<PlainEntry*> (std::malloc (capacity * sizeof (PlainEntry)));
    while (dirent* entry = readdir (folder))
    {
        if (std::strcmp (entry->d_name, ".") == 0 || std::strcmp (entry->d_name, "..") == 0)
            continue;
        int isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
        {
            struct stat item;
            isFolder = fstatat (dirfd (folder), entry->d_name, &item, 0) == 0 && S_ISDIR (item.st_mode);
        }
        if (count == capacity)
            entries = static_cast<PlainEntry*> (std::realloc (entries, (capacity *= 2) * sizeof (PlainEntry)));
        entries[count++] = {strdup (entry->d_name), isFolder};
    }
    closedir (folder);
    std::qsort (entries, count, sizeof (PlainEntry), comparePlainEntries);
    long folders = 0;
    for (size_t i = 0; i < count; i++)
    {
        folders += entries[i].folder;
        std::free (entries[i].name);
    }
    std::free (entries);
    benchmark::DoNotOptimize (folders);
    return static_cast<long> (count);
}

void FolderListingAgainstReaddir (benchmark::State& state)
{
    Testing::TempFolder folder ("tyx-bench");
    const std::string top = folder.path ("listing");
    mkdir (top.c_str (), 0700);
    for (int i = 0; i < kFileCount; i++)
    {
        const std::string name = top + "/Take " + std::to_string ((i * 7919) % kFileCount) + ".wav";
        const int fd = open (name.c_str (), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            state.SkipWithError ("the folder could not be filled");
            return;
        }
        close (fd);
    }

    IFileSystem& files = *GetFileSystem ();
    const auto url = Testing::TestUrl::file (top, IUrl::kFolder);
    Bench::Turns turns;
    long libraryCount = 0;
    long plainCount = 0;
    for (auto _ : state)
    {
        auto listWithLibrary = [&] {
            return Bench::cpuSeconds ([&] {
                AutoPtr<IFileIterator> iterator = adopt (files.newIterator (url, 0));
                long count = 0;
                while (iterator && iterator->next ())
                    count++;
                libraryCount = count;
            });
        };
        auto listPlainly = [&] { return Bench::cpuSeconds ([&] { plainCount = listPlain (top.c_str ()); }); };
        turns.time (listWithLibrary, listPlainly);
    }
    if (libraryCount != kFileCount || plainCount != kFileCount)
        state.SkipWithError ("a listing did not find every file");
    Bench::reportRatio (state, turns.library, turns.plain);
    state.counters["entries"] = static_cast<double> (libraryCount);
}
BENCHMARK (FolderListingAgainstReaddir)->Unit (benchmark::kMillisecond)->MinTime (3.0);

} // namespace
