/*
 * Tests the search pieces. A description built from a start folder and terms matches text by
 * case-insensitive containment, with no wildcard meaning. A multi provider gives each child a
 * description of that child's own start point, then runs the children's searchers in turn until
 * the progress reports cancel. The result sink counts every hit and posts each one through a
 * channel to an observer, but only while the channel is open. The local helpers count searcher
 * calls, record what a child provider was handed, and cancel from a chosen question onward.
 */
#include "framework/browser/BrowserTestSupport.h"
#include "browser/search/SearchChannel.h"
#include "browser/search/SearchDescription.h"
#include "browser/search/SearchProvider.h"
#include "browser/search/SearchResult.h"

#include "app/progress/AbstractProgressNotify.h"
#include "tyx/system/ISignalHandler.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A searcher that counts its calls and answers a fixed result.
class CountingSearcher : public Unknown, public ISearcher
{
public:
    // calls is held by reference, so the test sees increments made by searchers that the multi
    // searcher owns and releases.
    CountingSearcher (int& calls, tresult answer) : calls (calls), answer (answer) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearcher> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Sink and progress are ignored: each call only bumps the shared counter and returns the fixed
    // answer.
    tresult find (ISearchResultSink&, IProgressNotify*) override
    {
        calls++;
        return answer;
    }

private:
    int& calls;
    tresult answer;
};

/// A child provider: records the description it was given, makes a counting searcher unless told not to.
class ChildProvider : public SearchProviderBase
{
public:
    ChildProvider (const Url& start, int& calls, bool makes) : SearchProviderBase (start), calls (calls), makes (makes) {}

    // Keeps the description pointer, its start point and its terms, so the test can check that a
    // child gets a description of its own and not the one passed to the multi provider.
    ISearcher* createSearcher (ISearchDescription& description) override
    {
        given = &description;
        startSeen.assign (description.getStartPoint ());
        termsSeen = description.getSearchTerms ();
        // With makes false no searcher is made; the multi provider must still produce a searcher,
        // as the end of the multi test checks.
        return makes ? new CountingSearcher (calls, kResultOk) : nullptr;
    }
    void prepareResultItem (IUnknown*, IUnknown*) override { prepared++; }

    int& calls;
    bool makes;
    ISearchDescription* given = nullptr;
    Url startSeen;
    String termsSeen;
    int prepared = 0;
};

/// Cancelled from its n-th question on.
class CancelFrom : public Unknown, public AbstractProgressNotify
{
public:
    explicit CancelFrom (int n) : n (n) {}
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IProgressNotify> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    // Counts each question, so with n = 2 the first answer is false (asked 1) and every later one
    // is true (asked 2, 3, ...).
    bool isCanceled () override { return ++asked >= n; }

    int n;
    int asked = 0;
};

class Searching : public BrowserTest
{
protected:
    Url start = fileUrl ("/tmp", IUrl::kFolder);
};

TEST_F (Searching, TermsMatchAsContainedTextIgnoringCaseAndAStarIsLiteral)
{
    struct Case
    {
        const char* terms;
        const char* text;
        bool matches;
    };
    // Matching is substring containment ignoring case. "a*b" finds the literal "A*B" in "xA*By"
    // but not "aXb", so the star is plain text; "tak e" fails because the space splits the term.
    const Case cases[] = {
        {"take", "My TAKE 2.wav", true}, {"TAKE", "retake", true}, {"take", "tak e", false},
        {"a*b", "xA*By", true},          {"a*b", "aXb", false},    {"*", "star*", true},
        {"*", "none", false},            {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.terms);
        String terms;
        terms.appendCString (Encoding::kUTF8, c.terms);
        String text;
        text.appendCString (Encoding::kUTF8, c.text);
        AutoPtr<ISearchDescription> description = adopt (createSearchDescription (start, terms));
        ASSERT_TRUE (description);
        EXPECT_EQ (dynamic_cast<RegExpSearchDescription*> (description.get ()), nullptr);   // the library builds none
        EXPECT_EQ (description->matches (text), c.matches);
        // The description keeps the terms and start point exactly as given.
        EXPECT_EQ (description->getSearchTerms (), terms);
        EXPECT_TRUE (description->getStartPoint ().isEqualUrl (start, true));
    }
}

TEST_F (Searching, AMultiProviderRunsItsChildrenUntilCanceled)
{
    int calls = 0;
    auto multi = makeAuto<MultiSearchProvider> ();
    auto first = makeAuto<ChildProvider> (fileUrl ("/a", IUrl::kFolder), calls, true);
    auto second = makeAuto<ChildProvider> (fileUrl ("/b", IUrl::kFolder), calls, true);
    // Copying into a temporary AutoPtr adds a reference and detach hands that reference to the
    // multi provider, so first stays usable for inspection.
    multi->addSearchProvider (static_cast<ISearchProvider*> (AutoPtr<ChildProvider> (first).detach ()));
    multi->addSearchProvider (static_cast<ISearchProvider*> (AutoPtr<ChildProvider> (second).detach ()));
    multi->addSearchProvider (new Unknown);             // no provider: skipped
    auto description = makeAuto<SearchDescription> (start, String ("take"));
    AutoPtr<ISearcher> searcher = adopt (multi->createSearcher (*description));
    ASSERT_TRUE (searcher);
    EXPECT_TRUE (second->startSeen.isEqualUrl (fileUrl ("/b", IUrl::kFolder), true));
    EXPECT_EQ (second->termsSeen, String ("take"));
    // Same terms and the child's own start, but a different description object.
    EXPECT_NE (second->given, static_cast<ISearchDescription*> (description.get ()));

    SearchResult sink (nullptr);
    // Without a progress both children run, taking calls from 0 to 2, and the combined result is 1
    // although each child answered kResultOk.
    EXPECT_EQ (searcher->find (sink, nullptr), 1);
    EXPECT_EQ (calls, 2);
    CancelFrom stopSecond (2);
    // Cancelling from the second question lets exactly one more child run (calls 2 to 3) before
    // the run returns kAborted.
    EXPECT_EQ (searcher->find (sink, &stopSecond), kAborted);
    EXPECT_EQ (calls, 3);
    // The call is forwarded once to each child, 1 + 1 = 2.
    multi->prepareResultItem (nullptr, nullptr);
    EXPECT_EQ (first->prepared + second->prepared, 2);

    int none = 0;
    auto empty = makeAuto<MultiSearchProvider> ();
    empty->addSearchProvider (static_cast<ISearchProvider*> (new ChildProvider (start, none, false)));
    AutoPtr<ISearcher> nothing = adopt (empty->createSearcher (*description));
    ASSERT_TRUE (nothing);
    // A child that makes no searcher leaves nothing to run, yet find still answers 1 and the
    // counter stays 0.
    EXPECT_EQ (nothing->find (sink, nullptr), 1);
    EXPECT_EQ (none, 0);
}

TEST_F (Searching, TheSinkKeepsEveryHitAndPostsEachToTheComponent)
{
    auto target = makeAuto<FileSystemRecorder> ();
    auto channel = makeAuto<SearchChannel> (static_cast<IObserver*> (target.get ()));
    // The sink posts each hit through the channel, and the channel posts to the recorder as its
    // observer.
    auto sink = makeAuto<SearchResult> (channel);
    sink->addResult (static_cast<IUrl*> (new Url (fileUrl ("/tmp/one"))));
    auto more = makeAuto<UnknownList> ();
    more->add (static_cast<IUrl*> (new Url (fileUrl ("/tmp/two"))), false);
    // The same url added twice stays as two hits, so the count is 1 + 2 = 3.
    more->add (static_cast<IUrl*> (new Url (fileUrl ("/tmp/two"))), false);
    EXPECT_EQ (sink->addResults (*more), kResultOk);
    EXPECT_EQ (sink->countHits (), 3);
    // Posts reach the recorder only when the signal handler is flushed, so messages are checked
    // after the flush.
    GetSignalHandler ()->flush ();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Result", "/tmp/one"}, {"Result", "/tmp/two"}, {"Result", "/tmp/two"}};
    EXPECT_EQ (target->messages, expected);

    channel->close ();
    sink->addResult (static_cast<IUrl*> (new Url (fileUrl ("/tmp/late"))));
    GetSignalHandler ()->flush ();
    EXPECT_EQ (target->messages.size (), 3u);       // dropped, with its reference
    // After the close the hit is still counted (3 to 4) even though nothing more reaches the
    // recorder.
    EXPECT_EQ (sink->countHits (), 4);
}

} // namespace
