// Copying one large file through the file system (IFileSystem::copy, with a progress that is asked after every
// chunk) against plain C doing what `cp -a` does: copy_file_range until the end, then the permissions and the
// times. Reports the ratio of the system time the calling thread spends (the goal's measure) and of the wall
// time. The file is 256 MB: larger files take longer and change no ratio. The two sides take turns at going first
// (the second finds the source in the page cache warmer and the disk busier with the first one's pages).

#include "BenchSupport.h"

#include "platform/system/files/TestUrl.h"
#include "support/QuietProgress.h"
#include "support/TempFolder.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/SystemModule.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace Tyx;

namespace {

constexpr size_t kFileSize = 256u * 1024 * 1024;

/// The system time the calling thread has used, in seconds.
double systemSeconds ()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return static_cast<double> (usage.ru_stime.tv_sec) + static_cast<double> (usage.ru_stime.tv_usec) * 1e-6;
}

/// A progress that counts its reports and never cancels, as a file task's dialog asks.
class CountingProgress : public Testing::QuietProgress
{
public:
    void updateProgress (const ProgressState&) override { reports++; }

    int reports = 0;
};

/// The plain copy: what `cp -a` does for one regular file.
bool copyPlain (const char* from, const char* to)
{
    const int in = open (from, O_RDONLY | O_CLOEXEC);
    struct stat source {};
    if (in < 0 || fstat (in, &source) != 0)
        return false;
    const int out = open (to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    while (copied)
    {
        const ssize_t count = copy_file_range (in, nullptr, out, nullptr, SSIZE_MAX, 0);
        if (count == 0)
            break;
        copied = count > 0;
    }
    const timespec times[2] = {source.st_atim, source.st_mtim};
    copied = copied && fchmod (out, source.st_mode & 07777) == 0 && futimens (out, times) == 0;
    close (in);
    return close (out) == 0 && copied;
}

void FileCopyAgainstCopyFileRange (benchmark::State& state)
{
    Testing::TempFolder folder ("tyx-bench");
    const std::string source = folder.path ("source.bin");
    {
        std::vector<char> block (1024 * 1024);
        for (size_t i = 0; i < block.size (); i++)
            block[i] = static_cast<char> (i * 31 + i / 977);
        const int out = open (source.c_str (), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        for (size_t done = 0; out >= 0 && done < kFileSize; done += block.size ())
            if (write (out, block.data (), block.size ()) != static_cast<ssize_t> (block.size ()))
                break;
        if (out < 0 || close (out) != 0)
        {
            state.SkipWithError ("the source file could not be written");
            return;
        }
    }
    const std::string libraryCopy = folder.path ("library.bin");
    const std::string plainCopy = folder.path ("plain.bin");
    IFileSystem& files = *GetFileSystem ();
    const auto from = Testing::TestUrl::file (source);
    const auto to = Testing::TestUrl::file (libraryCopy);

    double librarySystem = 0, plainSystem = 0, libraryWall = 0, plainWall = 0;
    int reports = 0;
    bool copied = true;
    int64_t round = 0;
    for (auto _ : state)
    {
        auto copyWithLibrary = [&] {
            CountingProgress progress;
            const double start = systemSeconds ();
            libraryWall += Bench::seconds ([&] { copied = files.copy (to, from, 0, &progress) && copied; });
            librarySystem += systemSeconds () - start;
            reports = progress.reports;
        };
        auto copyPlainly = [&] {
            const double start = systemSeconds ();
            plainWall += Bench::seconds ([&] { copied = copyPlain (source.c_str (), plainCopy.c_str ()) && copied; });
            plainSystem += systemSeconds () - start;
        };
        Bench::alternate (round++, copyWithLibrary, copyPlainly);

        state.PauseTiming ();
        unlink (libraryCopy.c_str ());
        unlink (plainCopy.c_str ());
        state.ResumeTiming ();
    }
    if (!copied)
        state.SkipWithError ("a copy failed");
    Bench::reportRatio (state, librarySystem, plainSystem);
    state.counters["wall ratio"] = plainWall > 0 ? libraryWall / plainWall : 0;
    state.counters["progress reports"] = reports;
}
BENCHMARK (FileCopyAgainstCopyFileRange)->Unit (benchmark::kMillisecond)->Iterations (8);

} // namespace
