/*
 * Checks how XmlProcessingInstructionHandler decides, from a processing instruction's target and
 * data, whether the content that follows is skipped. Its system text, language and definitions
 * come from static Sources callbacks, installed in SetUp and cleared in TearDown. The stubs here
 * answer a fixed system text and language and a changeable definitions string, and they count
 * definition reads. skipsAfter sets the state before, evaluates one instruction and answers the
 * state after it, so each case lists target, data, state before and the expected state.
 */
#include "core/diagnostics/XmlProcessingInstructionHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

bool systemText (String& text)
{
    text = String ("linux-6.1");
    return true;
}

bool language (String& text)
{
    text = String ("de");
    return true;
}

// A test can change this to alter what the next definitions read returns, and must restore it
// afterwards.
std::string definitionsText = "TYX_MIXER;TYX_REMOTE";
int definitionReads = 0;

bool definitions (String& text)
{
    definitionReads++;
    text = String (definitionsText.c_str ());
    return true;
}

class ProcessingInstructions : public ::testing::Test
{
protected:
    XmlProcessingInstructionHandler handler;

    void SetUp () override
    {
        XmlProcessingInstructionHandler::Sources sources;
        sources.getSystemText = &systemText;
        sources.getLanguage = &language;
        sources.getDefinitions = &definitions;
        XmlProcessingInstructionHandler::setSources (sources);
    }
    void TearDown () override { XmlProcessingInstructionHandler::setSources ({}); }

    bool skipsAfter (const char* target, const char* data, bool before = false)
    {
        // The skipping state is seeded first, so the state each instruction sees comes from the
        // case.
        handler.setSkipping (before);
        handler.evaluate (String (target), String (data));
        return handler.isSkipping ();
    }
};

TEST_F (ProcessingInstructions, ThisBuildIsLinuxX86_64)
{
    // Fixed expectations for the build these tests run on; the configuration follows NDEBUG.
    EXPECT_STREQ (getPlatformName (), "linux");
    EXPECT_STREQ (getPlatformArchitecture (), "x86_64");
#if defined(NDEBUG)
    EXPECT_STREQ (getBuildConfiguration (), "release");
#else
    EXPECT_STREQ (getBuildConfiguration (), "debug");
#endif
}

struct Case
{
    const char* target;
    const char* data;
    bool before;
    bool expected;
};

TEST_F (ProcessingInstructions, ConditionsOnTheBuild)
{
    const std::string config = getBuildConfiguration ();
    const std::string otherConfig = config == "release" ? "debug" : "release";
    // A match keeps the content and a mismatch skips it. Platform ignores letter case, while
    // system and defined respect it. Empty data ends a section and clears skipping. A "nested:"
    // target stays skipped inside a skipped section and otherwise acts like the plain target.
    // Unknown targets leave the state as it was.
    const Case cases[] = {
        {"platform", "LINUX", false, false},            // letter case does not count
        {"platform", "mac", false, true},
        {"platform", "", true, false},                  // empty data ends the section
        {"platform_arch", "x86_64", false, false},
        {"platform_arch", "mac_x64", false, true},
        {"platform64", "0", false, true},
        {"platform64", "1", true, false},
        {"config", config.c_str (), true, false},
        {"config", otherConfig.c_str (), false, true},
        {"nested:config", otherConfig.c_str (), false, true},
        {"nested:config", config.c_str (), true, true},  // inside a skipped section it stays skipped
        {"nested:config", config.c_str (), false, false},
        {"nested:platform", "", true, true},
        {"system", "linux-6.1 macos", false, false},    // the data holds the system text
        {"system", "Linux-6.1", false, true},
        {"language", "en de fr", false, false},
        {"language", "en fr", false, true},
        {"defined", "TYX_REMOTE", false, false},
        {"defined", "tyx_remote", false, true},          // letter case counts
        {"defined", "TYX_VIDEO", false, true},
        {"defined", "", true, false},
        {"xml-stylesheet", "href='a'", true, true},      // unknown targets change nothing
        {"xml-stylesheet", "href='a'", false, false},
        {"nested:", "x", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ (skipsAfter (c.target, c.data, c.before), c.expected)
            << c.target << " '" << c.data << "' after " << (c.before ? "skip" : "keep");
}

TEST_F (ProcessingInstructions, WithoutSourcesSystemAndLanguagePassAndNothingIsDefined)
{
    // With no sources, system and language always clear skipping, while defined finds nothing and
    // skips.
    XmlProcessingInstructionHandler::setSources ({});
    EXPECT_FALSE (skipsAfter ("system", "anything", true));
    EXPECT_FALSE (skipsAfter ("language", "xx", true));
    EXPECT_TRUE (skipsAfter ("defined", "TYX_REMOTE"));
}

TEST_F (ProcessingInstructions, DefinitionsAreReadAnewEachTime)
{
    definitionReads = 0;
    // Each evaluation reads the definitions again, so the change made between the two calls takes
    // effect, and two reads are counted.
    EXPECT_TRUE (skipsAfter ("defined", "TYX_NEW"));
    definitionsText = "TYX_NEW";
    EXPECT_FALSE (skipsAfter ("defined", "TYX_NEW"));
    definitionsText = "TYX_MIXER;TYX_REMOTE";
    EXPECT_EQ (definitionReads, 2);
}

TEST_F (ProcessingInstructions, ANewHandlerKeepsItsContent)
{
    // A handler made without setSkipping starts out keeping content.
    XmlProcessingInstructionHandler fresh;
    EXPECT_FALSE (fresh.isSkipping ());
}

} // namespace
} // namespace Tyx
