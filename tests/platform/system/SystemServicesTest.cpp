/*
 * Exercises the process-wide system services through their global getters: identifier creation,
 * the tick and profile clocks, the object table, the logger, debug printing, and the module entry
 * point called for its end and then again. The tests share singletons with each other, so anything
 * one leaves behind is visible to the next. For that reason the logger level is saved and
 * restored, and published objects are unregistered. Output checks capture standard error with
 * googletest's internal capture helpers and compare the exact bytes written. The module test
 * expects the services to answer after the end call and the plug-in manager to create the module's
 * classes after the second call.
 */
#include "platform/system/SignalTestObjects.h"
#include "tyx/system/IAtomTable.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IObjectTable.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/strings/String.h"

#include "tyx/core/database/ISqlEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// Formats the identifier as braced, hyphenated upper-case hex. The layout is a brace at 0, eight
// digits at 1–8, a hyphen at 9, four digits at 10–13 and a hyphen at 14. That puts data3's first
// digit at index 15 and data4[0]'s first digit at index 20, which the version and variant checks
// read.
std::string textOf (const UIDBytes& uid)
{
    // The text needs 38 characters (32 hex digits, 4 hyphens, 2 braces) plus the terminator, so 40
    // leaves room.
    char text[40];
    std::snprintf (text, sizeof (text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", uid.data1, uid.data2,
                   uid.data3, uid.data4[0], uid.data4[1], uid.data4[2], uid.data4[3], uid.data4[4], uid.data4[5],
                   uid.data4[6], uid.data4[7]);
    return text;
}

TEST (CreateUID, GivesDistinctRandomVersionFourIdentifiers)
{
    std::set<std::string> seen;
    // A thousand draws make repeats from a source with little randomness likely to show.
    for (int i = 0; i < 1000; i++)
    {
        UIDBytes uid;
        ASSERT_EQ (CreateUID (uid), kResultOk);
        const std::string text = textOf (uid);
        EXPECT_EQ (text[15], '4') << text;                                  // version: random
        // The RFC 4122 variant sets the top two bits of data4[0] to binary 10, so its first hex
        // digit is 8, 9, A or B.
        EXPECT_NE (std::string ("89AB").find (text[20]), std::string::npos) << text;   // variant: RFC 4122
        // insert answers false in .second when the text was already in the set, which marks a
        // duplicate.
        EXPECT_TRUE (seen.insert (text).second) << "repeated: " << text;
    }
}

TEST (SystemTicks, AreMonotonicMilliseconds)
{
    const int64 first = GetSystemTicks ();
    const double profileStart = GetProfileTime ();
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    const int64 second = GetSystemTicks ();
    const double profileEnd = GetProfileTime ();
    EXPECT_GE (second - first, 29);         // the millisecond counts may cut a fraction at each end
    // The generous upper bound only catches a wrong unit: microsecond ticks would give about 30000
    // here.
    EXPECT_LT (second - first, 5000);
    // Profile time is in seconds, so 30 ms is 0.03, allowing one millisecond of rounding.
    EXPECT_GE (profileEnd - profileStart, 0.029);
    EXPECT_LT (profileEnd - profileStart, 5.0);
}

// A bare reference-counted object with no interfaces of its own. It serves only as something to
// publish, and its retain count shows whether the table holds a reference.
class Published : public Unknown
{
};

TEST (ObjectTable, PublishesByNameAndIdentifier)
{
    IObjectTable& table = *GetObjectTable ();
    constexpr UIDBytes kID = uidFromText ("{5b3e9d12-7a40-4c86-9f21-d08e6b4a3c75}");
    AutoPtr<Published> first (new Published);
    AutoPtr<Published> second (new Published);
    // The table is shared by the whole process, so counts and positions are taken relative to what
    // it held before.
    const int32 before = table.countObjects ();

    ASSERT_EQ (table.registerObject (first, kID, "Test.First", 0), kResultOk);
    // Registering retains the object: the AutoPtr's reference plus the table's make two.
    EXPECT_EQ (first->getRetainCount (), 2);
    EXPECT_EQ (table.registerObject (second, UIDBytes {}, "Test.Second", 0), kResultOk);

    // Each row is one registration the table must refuse. Duplicates of an object, a name or an
    // identifier already registered answer kResultFalse, and unusable arguments answer
    // kInvalidArgument.
    struct Refusal { const char* what; IUnknown* object; UIDBytes id; const char* name; tresult expected; };
    // Rows that create a new Published hand its only reference to the loop, which releases it
    // after the call.
    const Refusal refusals[] = {
        {"same object", first, UIDBytes {}, "Test.Other", kResultFalse},
        {"same name", new Published, UIDBytes {}, "Test.First", kResultFalse},
        {"same identifier", new Published, kID, nullptr, kResultFalse},
        {"neither name nor identifier", new Published, UIDBytes {}, "", kInvalidArgument},
        {"no object", nullptr, kID, "Test.None", kInvalidArgument},
    };
    for (const auto& r : refusals)
    {
        EXPECT_EQ (table.registerObject (r.object, r.id, r.name, 0), r.expected) << r.what;
        // The row that reuses first must not be released here, because first's AutoPtr owns that
        // reference.
        if (r.object && r.object != first.get ())
            r.object->release ();
    }

    EXPECT_EQ (table.getObjectByName ("Test.First"), first.get ());
    EXPECT_EQ (table.getObjectByID (kID), first.get ());
    EXPECT_EQ (table.getObjectByName ("Test.Second"), second.get ());
    // Lookup by name is case-sensitive.
    EXPECT_EQ (table.getObjectByName ("test.second"), nullptr);
    EXPECT_EQ (table.countObjects (), before + 2);
    // Entries are indexed from zero in registration order. The two objects added here sit at
    // before and before + 1, so before + 2 is past the end.
    EXPECT_EQ (table.getObjectAt (before + 1), second.get ());
    EXPECT_EQ (table.getObjectAt (before + 2), nullptr);

    EXPECT_EQ (table.unregisterObject (first), kResultOk);
    // A second unregister finds nothing. The retain count then falls back to 1 because the table
    // has dropped its reference.
    EXPECT_EQ (table.unregisterObject (first), kResultFalse);
    EXPECT_EQ (first->getRetainCount (), 1);
    EXPECT_EQ (table.getObjectByID (kID), nullptr);
    // Unregistered so the shared table does not keep second alive after its AutoPtr is gone.
    table.unregisterObject (second);
}

TEST (Logger, WritesLevelledLinesAndDropsWhatIsBelowItsLevel)
{
    ILogger& logger = *GetLogger ();
    // The level is process-wide, so it is saved here and restored before the expectation can fail.
    const int32 saved = logger.getLevel ();
    logger.setLevel (kLogInfo);
    ::testing::internal::CaptureStderr ();
    logger.log (kLogInfo, String ("Welcome to Orvantix YVM!"));
    logger.logCString (kLogWarning, "caf\xc3\xa9");
    logger.logCString (kLogDebug, "not shown");
    // A null C string still produces a line with its level tag and empty text.
    logger.logCString (kLogError, nullptr);
    const std::string output = ::testing::internal::GetCapturedStderr ();
    logger.setLevel (saved);
    // Each line is the level name in brackets, a space, the text with its UTF-8 bytes kept as
    // given, and a newline. The debug line is missing because it is below kLogInfo.
    EXPECT_EQ (output, "[info] Welcome to Orvantix YVM!\n[warning] caf\xc3\xa9\n[error] \n");
}

TEST (DebugOutput, PrintsStringsAsUTF8)
{
    const uchar text[] = {u'A', 0x00e9, u' ', 0xd83c, 0xdfb5, 0};    // A, e acute, space, a musical note
    ::testing::internal::CaptureStderr ();
    // The pair 0xd83c 0xdfb5 must be joined into one code point and written as four UTF-8 bytes,
    // not as two three-byte halves.
    DebugPrintString (String (text));
    DebugPrintCString ("|");
    // An empty string and a null C string write nothing, and neither call adds a newline.
    DebugPrintString (String ());
    DebugPrintCString (nullptr);
    const std::string output = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (output, "A\xc3\xa9 \xf0\x9f\x8e\xb5|");
}

TEST (ModuleEnd, GivesBackWhatTheModuleHolds)
{
    Journal journal;
    AutoPtr<TestObserver> observer (new TestObserver ("late", journal));
    auto* queued = new TestMessage ("queued");
    // The extra retain keeps the message alive past the module's end so its count can be read. The
    // handler must give its own reference back, leaving 1.
    queued->retain ();
    GetSignalHandler ()->postMessage (observer, queued, 0);
    AutoPtr<Published> published (new Published);
    GetObjectTable ()->registerObject (published, UIDBytes {}, "Test.ModuleEnd", 0);

    // This call must give back the pending message and the object table's references, as the two
    // counts checked below show.
    EXPECT_EQ (TyxModuleMain (nullptr, 2), 1);
    EXPECT_EQ (queued->getRetainCount (), 1);
    EXPECT_EQ (published->getRetainCount (), 1);
    // Nothing is left to deliver and the journal stays empty, so the observer was not notified of
    // the discarded message.
    EXPECT_EQ (GetSignalHandler ()->flush (), 0);
    EXPECT_EQ (journal.summary (), "");
    queued->release ();

    // The services stay usable for whatever still runs after the module's end.
    EXPECT_EQ (TyxModuleMain (nullptr, 1), 1);
    AutoPtr<ISubject> channel (GetAtomTable ()->getAtom ("Tyx.Test.AfterEnd"));
    EXPECT_NE (channel.get (), nullptr);

    // A new start offers the module's own classes again.
    void* engine = nullptr;
    // The created instance is written through the out pointer, and the caller releases it.
    ASSERT_EQ (GetPlugInManager ()->createInstance (Database::kSqlEngineClassID, Database::ISqlEngine::iid, &engine), kResultOk);
    ASSERT_NE (engine, nullptr);
    static_cast<Database::ISqlEngine*> (engine)->release ();
}

} // namespace
