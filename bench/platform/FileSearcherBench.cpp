// The file system's searcher against std::filesystem::recursive_directory_iterator doing the same walk (no link
// followed, hidden entries neither reported nor entered) and the same match (contained text, letter case
// ignored), over one tree of 5,000 files in 50 folders. Reports the ratio (searcher time / plain time).

#include "BenchSupport.h"

#include "platform/system/files/TestUrl.h"
#include "support/TempFolder.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ISearcher.h"
#include "tyx/system/SystemModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Tyx;

namespace {

/// Terms as contained text, letter case ignored.
class ContainsDescription : public Unknown, public ISearchDescription
{
public:
    // Keeps its own copy of the start URL, and the terms as a String, so the caller's buffers need
    // not outlive the description.
    ContainsDescription (const Testing::TestUrl& start, const char* terms) : start (start), terms (String (terms)) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearchDescription> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    const IUrl& getStartPoint () const override { return start; }
    const String& getSearchTerms () const override { return terms; }
    // Any position at or above zero is a hit. For "take 1" that gives "Take 1.wav" and "Take
    // 10.txt" to "Take 19.wav": 11 names per folder, 550 over the 50 folders.
    bool matches (const String& text) const override { return text.index (terms, false) >= 0; }

private:
    Testing::TestUrl start;
    String terms;
};

/// Counts the hits and lets them go.
class CountingSink : public Unknown, public ISearchResultSink
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearchResultSink> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // The sink takes over the reference each hit arrives with and releases it at once. A null hit
    // still counts.
    tresult addResult (IUnknown* hit) override
    {
        if (hit)
            hit->release ();
        hits++;
        return kResultOk;
    }
    tresult addResults (IContainer&) override { return kNotImplemented; }

    int hits = 0;
};

// Only the text is lowered, so the terms must already be lower case. With empty terms, any
// non-empty text matches, but an empty text does not.
bool containsIgnoringCase (const std::string& text, const std::string& lowerTerms)
{
    return std::search (text.begin (), text.end (), lowerTerms.begin (), lowerTerms.end (), [] (char a, char b) {
               return std::tolower (static_cast<unsigned char> (a)) == b;
           }) != text.end ();
}

void SearcherAgainstRecursiveIterator (benchmark::State& state)
{
    Testing::TempFolder folder ("tyx-bench");
    const std::string top = folder.path ("tree");
    for (int f = 0; f < 50; f++)
    {
        const std::string sub = top + "/Session " + std::to_string (f);
        std::filesystem::create_directories (sub);
        for (int i = 0; i < 100; i++)
            std::ofstream (sub + "/Take " + std::to_string (i) + (i % 2 ? ".wav" : ".txt"));
    }
    // A dot-named folder with a subfolder inside checks that neither side reports it or walks into
    // it.
    std::filesystem::create_directories (top + "/.hidden/inner");

    IFileSystem& files = *GetFileSystem ();
    // The terms are lower case because containsIgnoringCase lowers only the names.
    auto description = makeAuto<ContainsDescription> (Testing::TestUrl::file (top, IUrl::kFolder), "take 1");
    Bench::Turns turns;
    int libraryHits = 0;
    int plainHits = 0;
    for (auto _ : state)
    {
        turns.time ([&] {
            return Bench::seconds ([&] {
                // adopt takes the reference that createSearcher returns, so the searcher is
                // released at the end of each timed run.
                AutoPtr<ISearcher> searcher = adopt (files.createSearcher (*description));
                CountingSink sink;
                searcher->find (sink, nullptr);
                // The last run's count is kept so it can be checked against the plain side's count
                // once the loop ends.
                libraryHits = sink.hits;
            });
        }, [&] {
            return Bench::seconds ([&] {
                namespace fs = std::filesystem;
                int hits = 0;
                std::error_code error;
                // Errors go into the error code instead of being thrown, and the default options
                // follow no linked folder. This matches the searcher's walk.
                for (auto it = fs::recursive_directory_iterator (top, fs::directory_options::skip_permission_denied, error);
                     it != fs::recursive_directory_iterator (); it.increment (error))
                {
                    const std::string name = it->path ().filename ().string ();
                    // An entry's filename is never empty, so the first character can be read.
                    // Turning off the pending recursion keeps a hidden folder from being entered,
                    // and continue keeps it from being counted.
                    if (name[0] == '.')
                    {
                        it.disable_recursion_pending ();
                        continue;
                    }
                    if (containsIgnoringCase (name, "take 1"))
                    {
                        std::string hit = it->path ().string ();
                        // DoNotOptimize keeps the full path from being optimised away, so the
                        // plain side builds a path for each hit as the searcher's results would.
                        benchmark::DoNotOptimize (hit);
                        hits++;
                    }
                }
                plainHits = hits;
            });
        });
    }
    Bench::reportRatio (state, turns.library, turns.plain);
    // Both counts are reported so a mismatch between the sides shows up. With this tree each
    // should be 550.
    state.counters["hits"] = libraryHits;
    state.counters["plainHits"] = plainHits;
}
BENCHMARK (SearcherAgainstRecursiveIterator)->Unit (benchmark::kMillisecond);

} // namespace
