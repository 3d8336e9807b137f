// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/app/mixer/MixerDocuments.h"

#include "tests/support/OutsideTool.h"
#include "tyx/app/params/IParameter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

constexpr uint64_t kDocumentDevice = 0x1001;

class MixerDocumentsTest : public MixerFixture
{
protected:
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        mixer = makeMixer (kDocumentDevice);
    }

    std::string settingsPath ()
    {
        Tyx::Url url;
        EXPECT_TRUE (mixer->getSettingsFile (url));
        Tyx::String path;
        url.getNativePath (path);
        char native[1024] = {};
        path.toCString (Tyx::Encoding::kUTF8, native, sizeof (native));
        return native;
    }

    void writeSettings (const std::string& bytes)
    {
        const std::string path = settingsPath ();
        std::filesystem::create_directories (std::filesystem::path (path).parent_path ());
        std::ofstream (path, std::ios::binary) << bytes;
    }

    double level (Tyx::int32 strip) { return mixer->strip (strip)->findParameter ("level")->getValue ().asDouble (); }
    void setLevel (Tyx::int32 strip, double value)
    {
        mixer->strip (strip)->findParameter ("level")->setValue (Tyx::Variant (value), false);
    }

    /// xmllint's answer to an XPath expression over the settings file.
    std::string xpath (const std::string& expression)
    {
        std::string output;
        Tyx::Testing::runCommand ("xmllint --xpath \"" + expression + "\" '" + settingsPath () + "'", output);
        while (!output.empty () && output.back () == '\n')
            output.pop_back ();
        return output;
    }

    TestMixer* mixer = nullptr;
};

} // namespace

TEST_F (MixerDocumentsTest, TheSettingsFileIsWellFormedAndHoldsTheChainInOrder)
{
    if (!Tyx::Testing::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";
    mixer->getSetup ().findParameter ("buffersize")->setValue (Tyx::Variant (Tyx::int64 (256)), false);
    mixer->strip (1)->findParameter ("label")->setValue (Tyx::Variant (Tyx::String ("Vox & <Gtr>"), true), false);
    mixer->saveSettings ();

    std::string output;
    EXPECT_EQ (Tyx::Testing::runCommand ("xmllint --noout '" + settingsPath () + "'", output), 0) << output;
    EXPECT_EQ (xpath ("string(/document/@name)"), "settings");
    EXPECT_EQ (xpath ("count(/document/*)"), "4");
    EXPECT_EQ (xpath ("name(/document/*[1])"), "PARAM");
    EXPECT_EQ (xpath ("string(/document/*[1]/@name)"), "showHMControl");
    EXPECT_EQ (xpath ("string(/document/*[2]/@name)"), "select");
    EXPECT_EQ (xpath ("name(/document/*[3])"), "SETUP_PREFS");
    EXPECT_EQ (xpath ("string(/document/SETUP_PREFS/PARAM[@name='buffersize']/@value)"), "256");
    EXPECT_EQ (xpath ("name(/document/*[4])"), "ORVANTIX_SNAPSHOT");
    EXPECT_EQ (xpath ("string(/document/ORVANTIX_SNAPSHOT/PGROUPPARENT/@name)"), "XParamGroupContainer");
    // The simulated OX 2 has ten scene strips; the test mixer has four and effects unit A.
    std::string groups;
    for (int i = 1; i <= 5; i++)
        groups += xpath ("string(/document/ORVANTIX_SNAPSHOT/PGROUPPARENT/PGROUP[" + std::to_string (i) + "]/@name)") + ";";
    EXPECT_EQ (groups, "in0,0;in1,0;in2,0;in3,0;fx a;");
    EXPECT_EQ (xpath ("count(/document/ORVANTIX_SNAPSHOT/PGROUPPARENT/PGROUP)"), "5");
    EXPECT_EQ (xpath ("string(//PGROUP[@name='in1,0']/PARAM[@name='label']/@value)"), "Vox & <Gtr>");
    EXPECT_EQ (xpath ("string(//PGROUP[@name='fx a']/PARAM[2]/@name)"), "fxtype");
}

TEST_F (MixerDocumentsTest, ValuesAreWrittenAsEveryDigitOfTheFloat)
{
    if (!Tyx::Testing::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";
    // Python: '%.50g' % struct.unpack('<f', struct.pack('<f', x))[0]
    const std::pair<double, const char*> cases[] = {{0.75, "0.75"},
                                                    {1.0 / 3.0, "0.3333333432674407958984375"},
                                                    {0.001, "0.001000000047497451305389404296875"},
                                                    {0.9, "0.89999997615814208984375"}};
    for (Tyx::int32 i = 0; i < 4; i++)
        setLevel (i, cases[i].first);
    mixer->saveSettings ();
    for (Tyx::int32 i = 0; i < 4; i++)
    {
        SCOPED_TRACE (cases[i].second);
        EXPECT_EQ (xpath ("string(//PGROUP[@name='in" + std::to_string (i) + ",0']/PARAM[@name='level']/@value)"),
                   cases[i].second);
    }
}

TEST_F (MixerDocumentsTest, TheSettingsComeBackAndEqualValuesReachTheDeviceAgain)
{
    setLevel (0, 1.0 / 3.0);
    setLevel (2, 0.9);
    mixer->getSetup ().findParameter ("buffersize")->setValue (Tyx::Variant (Tyx::int64 (128)), false);
    mixer->findParameter ("showHMControl")->setValue (Tyx::Variant (Tyx::int64 (0)), false);
    mixer->saveSettings ();

    setLevel (0, 0.5);
    mixer->getSetup ().findParameter ("buffersize")->setValue (Tyx::Variant (Tyx::int64 (0)), false);
    mixer->findParameter ("showHMControl")->setValue (Tyx::Variant (Tyx::int64 (1)), false);
    clearLog ();
    mixer->loadSettings ();
    EXPECT_EQ (mixer->syncs, 0);
    EXPECT_EQ (level (0), double (float (1.0 / 3.0)));
    EXPECT_EQ (level (2), double (float (0.9)));
    EXPECT_EQ (mixer->getSetup ().findParameter ("buffersize")->getValue ().asDouble (), 128);
    EXPECT_EQ (mixer->findParameter ("showHMControl")->getValue ().asDouble (), 0);
    // Every strip's level and mute went to the device, the unchanged ones included; the effects unit's too.
    EXPECT_EQ (setsOf (kRecordChannelParam).size (), size_t (TestMixer::kStripCount * 2));
    EXPECT_EQ (setsOf (kRecordEffectsParam).size (), 2u);
}

TEST_F (MixerDocumentsTest, ReadersTakeAByteOrderMarkAndEveryLineEnd)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document name=\"settings\">\n"
                             "\t<PARAM name=\"showHMControl\" value=\"0\"/>\n\t<SETUP_PREFS>\n"
                             "\t\t<PARAM name=\"buffersize\" value=\"64\"/>\n\t</SETUP_PREFS>\n\t<ORVANTIX_SNAPSHOT>\n"
                             "\t\t<PGROUPPARENT name=\"XParamGroupContainer\">\n\t\t\t<PGROUP name=\"in3,0\">\n"
                             "\t\t\t\t<PARAM name=\"level\" value=\"0.25\"/>\n\t\t\t</PGROUP>\n"
                             "\t\t</PGROUPPARENT>\n\t</ORVANTIX_SNAPSHOT>\n</document>\n";
    auto withEnds = [&body] (const std::string& end) {
        std::string text;
        for (char c : body)
            text += c == '\n' ? end : std::string (1, c);
        return text;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"CR", withEnds ("\r")}, {"CRLF", withEnds ("\r\n")}, {"BOM and CR", "\xEF\xBB\xBF" + withEnds ("\r")},
        {"BOM and CRLF", "\xEF\xBB\xBF" + withEnds ("\r\n")}, {"BOM and LF", "\xEF\xBB\xBF" + body}};
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        setLevel (3, 0.5);
        mixer->findParameter ("showHMControl")->setValue (Tyx::Variant (Tyx::int64 (1)), false);
        mixer->getSetup ().findParameter ("buffersize")->setValue (Tyx::Variant (Tyx::int64 (0)), false);
        writeSettings (bytes);
        mixer->loadSettings ();
        EXPECT_EQ (level (3), 0.25);
        EXPECT_EQ (mixer->findParameter ("showHMControl")->getValue ().asDouble (), 0);
        EXPECT_EQ (mixer->getSetup ().findParameter ("buffersize")->getValue ().asDouble (), 64);
    }
}

TEST_F (MixerDocumentsTest, AForeignOrBrokenFileAppliesNothingAndAMissingOneSendsTheState)
{
    const std::pair<const char*, std::string> cases[] = {
        {"not XML", "<document><PARAM name=\"showHMControl\" value=\"0\">"},
        {"another root", "<settings><PARAM name=\"showHMControl\" value=\"0\"/></settings>"},
        {"root in another case", "<Document><PARAM name=\"showHMControl\" value=\"0\"/></Document>"}};
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        writeSettings (bytes);
        mixer->loadSettings ();
        EXPECT_EQ (mixer->findParameter ("showHMControl")->getValue ().asDouble (), 1);
        EXPECT_EQ (mixer->syncs, 0);
    }
    std::filesystem::remove (settingsPath ());
    mixer->loadSettings ();
    EXPECT_EQ (mixer->syncs, 1);
}

TEST_F (MixerDocumentsTest, TheMixerReadsTextsAsTextsAndSkipsWhatIsNotANumber)
{
    writeSettings ("<document name=\"settings\"><PARAM name=\"HMinControlMsg\" value=\"In control: 2\"/>"
                   "<PARAM name=\"select\" value=\"two\"/><PARAM name=\"nothing\" value=\"1\"/>"
                   "<PARAM name=\"select\" value=\"3\"/><param name=\"select\" value=\"1\"/></document>");
    mixer->loadSettings ();
    Tyx::String text;
    mixer->findParameter ("HMinControlMsg")->toString (text);
    EXPECT_TRUE (text == "In control: 2");
    EXPECT_EQ (mixer->findParameter ("select")->getValue ().asDouble (), 3);
}

TEST_F (MixerDocumentsTest, ASceneBodyNamedInAnotherCaseAppliesNothing)
{
    struct Case
    {
        const char* name;
        const char* body;
        double level0;
        bool applied;
    };
    const Case cases[] = {
        {"exact", "<PGROUPPARENT name=\"XParamGroupContainer\"><PGROUP name=\"in0,0\"><PARAM name=\"level\" value=\"0.75\"/></PGROUP></PGROUPPARENT>", 0.75, true},
        {"lower case", "<PGROUPPARENT name=\"xparamgroupcontainer\"><PGROUP name=\"in0,0\"><PARAM name=\"level\" value=\"0.75\"/></PGROUP></PGROUPPARENT>", 0.5, false},
        {"element in another case", "<PGroupParent name=\"XParamGroupContainer\"><PGROUP name=\"in0,0\"><PARAM name=\"level\" value=\"0.75\"/></PGROUP></PGroupParent>", 0.5, false},
        {"no body", "<PGROUP name=\"in0,0\"><PARAM name=\"level\" value=\"0.75\"/></PGROUP>", 0.5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        setLevel (0, 0.5);
        writeSettings (std::string ("<document name=\"settings\"><ORVANTIX_SNAPSHOT>") + c.body + "</ORVANTIX_SNAPSHOT></document>");
        mixer->loadSettings ();
        EXPECT_EQ (level (0), c.level0);
    }
}

TEST_F (MixerDocumentsTest, SceneGroupsFindTheirStripsAndUnitsByName)
{
    writeSettings ("<document><ORVANTIX_SNAPSHOT><PGROUPPARENT name=\"XParamGroupContainer\">"
                   "<PGROUP name=\"in2,0\"><PARAM name=\"level\" value=\"0.125\"/></PGROUP>"
                   "<PGROUP name=\"in31,0\"><PARAM name=\"level\" value=\"0.375\"/></PGROUP>"
                   "<PGROUP name=\"fx a\"><PARAM name=\"fxtype\" value=\"2\"/></PGROUP>"
                   "<PGROUP name=\"fx b\"><PARAM name=\"fxtype\" value=\"1\"/></PGROUP>"
                   "<PGROUP name=\"master\"><PARAM name=\"level\" value=\"1\"/></PGROUP>"
                   "</PGROUPPARENT></ORVANTIX_SNAPSHOT>"
                   "<ORVANTIX_SNAPSHOT><PGROUPPARENT name=\"XParamGroupContainer\">"
                   "<PGROUP name=\"in1,0\"><PARAM name=\"level\" value=\"0.875\"/></PGROUP>"
                   "</PGROUPPARENT></ORVANTIX_SNAPSHOT></document>");
    setLevel (1, 0.5);
    mixer->loadSettings ();
    EXPECT_EQ (level (2), 0.125);
    EXPECT_EQ (level (1), 0.5);             // only the first snapshot is read
    EXPECT_EQ (level (0), 0);
    EXPECT_EQ (mixer->getFXComponent (0)->findParameter ("fxtype")->getValue ().asDouble (), 2);

    const std::pair<const char*, Tyx::int32> names[] = {{"in0,0", 0}, {"in12,0", 12}, {"in7", 7}, {"in", 0},
                                                        {"inx,0", 0}, {"in -3,0", -3}, {"in\t+4", 4},
                                                        {"in1234567890", 123456789}};
    for (const auto& [name, index] : names)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (MixerDocuments::parseStripIndex (Tyx::String (name)), index);
    }
}

TEST_F (MixerDocumentsTest, WithoutTheLibraryTheSnapshotIsLeftOut)
{
    mixer->snapshotEnabled = false;
    mixer->saveSettings ();
    std::ifstream in (settingsPath ());
    std::stringstream text;
    text << in.rdbuf ();
    EXPECT_EQ (text.str ().find ("ORVANTIX_SNAPSHOT"), std::string::npos);
    EXPECT_NE (text.str ().find ("SETUP_PREFS"), std::string::npos);
}

TEST_F (MixerDocumentsTest, ADocumentWrittenAndReadBackKeepsItsElementTexts)
{
    Tyx::Url file;
    ASSERT_TRUE (mixer->getSettingsFile (file));
    Tyx::XmlNode root (Tyx::String ("document"));
    root.setAttribute ("name", "notes");
    root.addChildNode (Tyx::String ("note"), Tyx::String ("keep this text"));
    ASSERT_TRUE (MixerDocuments::writeDocument (file, root));

    Tyx::AutoPtr<Tyx::XmlNode> read;
    ASSERT_EQ (MixerDocuments::readDocument (file, read), MixerDocuments::kRead);
    EXPECT_EQ (read->getChildText ("note"), Tyx::String ("keep this text"));
}

TEST_F (MixerDocumentsTest, ASettingsFileThatCannotBeWrittenIsSaidOnceWithTheReason)
{
    // A folder where the settings file belongs.
    std::filesystem::create_directories (settingsPath ());
    ::testing::internal::CaptureStderr ();
    EXPECT_FALSE (mixer->saveSettings ());
    EXPECT_FALSE (mixer->saveSettings ());
    const std::string said = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (said.find ("The settings of OX 2 could not be written to " + settingsPath () + ": "), 0u) << said;
    EXPECT_EQ (said.find ("unknown reason"), std::string::npos) << said;
    EXPECT_EQ (std::count (said.begin (), said.end (), '\n'), 1) << said;
    EXPECT_TRUE (std::filesystem::is_directory (settingsPath ()));

    std::filesystem::remove (settingsPath ());
    EXPECT_TRUE (mixer->saveSettings ());
}
