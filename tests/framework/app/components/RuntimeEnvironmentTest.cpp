/*
 * Tests the RuntimeEnvironment's resources on disk and its links to the kernel and the GUI module.
 * The RuntimeRoot fixture builds a temporary folder whose "res" subfolder stands for the program's
 * bundle. It creates theme folders or gettext catalogues there step by step, so each check shows
 * which candidate location the environment picks, which theme becomes current, and which string
 * table is loaded for the language in LANG. The kernel tests run in death-test child processes, so
 * starting and ending the shared root happens outside the test process.
 */
#include "app/components/CurrentTheme.h"
#include "app/components/RuntimeEnvironment.h"
#include "core/attributes/Attributes.h"
#include "core/kernel/Kernel.h"
#include "core/objects/ObservedPtr.h"
#include "core/url/Url.h"
#include "support/Catalogue.h"
#include "support/FileTestFolder.h"
#include "support/Text.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/ITheme.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace Tyx {
namespace {

using namespace Testing;

/// A local root over a temporary bundle: the resource folder "<root>/res" is the program's bundle.
class RuntimeRoot : public FileTestFolder
{
protected:
    // A fresh environment for each test.
    AutoPtr<RuntimeEnvironment> runtime = makeAuto<RuntimeEnvironment> ();

    void TearDown () override
    {
        // The theme and the string table are unloaded here, so one loaded by a failing test does
        // not stay current for the next test.
        runtime->unloadTheme ();
        runtime->unloadStringTable ();
        FileTestFolder::TearDown ();
    }

    std::string bundle (const std::string& relative = "") const { return root + "/res" + relative; }

    /// A theme folder whose metric "which" tells which candidate was loaded.
    static void makeTheme (const std::string& folder, int which)
    {
        std::filesystem::create_directories (folder);
        writeFile (folder + "/theme.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Test\"><Metrics>"
                                          "<Metric name=\"which\" value=\"" + std::to_string (which)
                                              + "\"/></Metrics></Theme>\n");
    }

    // File locations are returned as native paths, to compare with the paths built from root.
    // Other locations, such as the resource fallback, are returned as URL text.
    std::string chosen (const IUrl& given) const
    {
        Url location;
        runtime->findThemeLocation (location, given);
        String text;
        if (location.getProtocol () == String ("file"))
            location.getNativePath (text);
        else
            location.getUrl (text, false);
        return utf8 (text);
    }
};

TEST_F (RuntimeRoot, ThemeCandidatesAreTriedInOrder)
{
    // Each step creates a candidate ranked above every one made before it. The order this proves
    // is: the given folder, then "res.tyxtheme" beside the bundle, then "Contents/Resources/skin",
    // then "skin", then the "default.tyxtheme" resource.
    Url given;
    given.fromPOSIXPath ((root + "/work/My.tyxtheme").c_str (), IUrl::kFolder);
    const std::string beside = root + "/res.tyxtheme";

    String fallback;
    ResourceUrl (String ("default.tyxtheme")).getUrl (fallback, false);
    EXPECT_EQ (chosen (given), utf8 (fallback));        // nothing exists: the resource, taken without a check
    std::filesystem::create_directories (bundle ("/skin"));
    // The given folder does not exist yet, so it is passed over.
    EXPECT_EQ (chosen (given), bundle ("/skin"));
    std::filesystem::create_directories (bundle ("/Contents/Resources/skin"));
    EXPECT_EQ (chosen (Url ()), bundle ("/Contents/Resources/skin"));
    std::filesystem::create_directories (beside);
    EXPECT_EQ (chosen (Url ()), beside);
    std::filesystem::remove (beside);
    writeFile (beside, "");     // the bundle's place with the theme's extension may be a file
    EXPECT_EQ (chosen (Url ()), beside);
    std::filesystem::create_directories (root + "/work/My.tyxtheme");
    EXPECT_EQ (chosen (given), root + "/work/My.tyxtheme");
}

TEST_F (RuntimeRoot, LoadingAThemeMakesItCurrentUntilItIsUnloaded)
{
    // No folder candidate exists, and the resource fallback is not there, so loading fails.
    EXPECT_FALSE (runtime->loadTheme (Url ()));        // "default.tyxtheme" is not there
    EXPECT_EQ (getCurrentTheme (), nullptr);

    // Both skin folders hold a theme; "Contents/Resources/skin" ranks higher, so the metric must
    // read 4.
    makeTheme (bundle ("/Contents/Resources/skin"), 4);
    makeTheme (bundle ("/skin"), 5);
    ASSERT_TRUE (runtime->loadTheme (Url ()));
    ITheme* theme = getCurrentTheme ();
    ASSERT_NE (theme, nullptr);
    EXPECT_EQ (theme->getMetricByName ("which", 0), 4);
    EXPECT_EQ (runtime->getTheme (), theme);
    AutoPtr<Component> child = makeAuto<Component> ();
    // A Component that was never added anywhere still answers the current theme.
    EXPECT_EQ (child->getTheme (), theme);

    Url broken;
    broken.fromPOSIXPath ((root + "/work/Broken.tyxtheme").c_str (), IUrl::kFolder);
    std::filesystem::create_directories (root + "/work/Broken.tyxtheme");     // no description inside
    // The given folder exists, so it wins over the bundle's themes. It has no theme.xml, so
    // loading fails.
    EXPECT_FALSE (runtime->loadTheme (broken));
    EXPECT_EQ (getCurrentTheme (), theme);              // unchanged

    runtime->unloadTheme ();
    EXPECT_EQ (getCurrentTheme (), nullptr);
    EXPECT_EQ (runtime->getTheme (), nullptr);
    // A second unload with nothing loaded must do nothing.
    runtime->unloadTheme ();                            // nothing loaded: nothing to do
}

TEST_F (RuntimeRoot, TheStringTableComesFromTheCatalogueOfTheUsersLanguage)
{
    if (!isInstalled ("msgfmt"))
        GTEST_SKIP () << "msgfmt (gettext) is not installed";
    std::string output;
    // Builds a "de" catalogue named after the application ID inside the bundle. The header
    // declares the text as UTF-8.
    ASSERT_TRUE (compileCatalogue (bundle (), "de", "OXcontrolpanel",
                                   "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                   "msgid \"Quit $APPNAME\"\nmsgstr \"$APPNAME beenden\"\n",
                                   output))
        << output;
    // The application ID is the catalogue name the environment looks for.
    runtime->setApplicationID (CString ("OXcontrolpanel"));
    Attributes variables;
    // APPNAME is substituted into the translated text.
    variables.setAttribute (CString ("APPNAME"), Variant (String ("Control Panel"), true), 0);

    // The language is taken from LANG.
    setVariable ("LANG", "de_DE.UTF-8");
    EXPECT_TRUE (runtime->loadStringTable (&variables));
    ASSERT_NE (runtime->getStringTable (), nullptr);
    EXPECT_EQ (utf8 (translateCString (CString ("Quit $APPNAME"))), "Control Panel beenden");
    runtime->unloadStringTable ();
    EXPECT_EQ (runtime->getStringTable (), nullptr);
    // Unloading also removes the global translation table.
    EXPECT_FALSE (hasTranslationTable ());

    setVariable ("LANG", "fr_FR.UTF-8");                // no French catalogue: no table, still true
    EXPECT_TRUE (runtime->loadStringTable (&variables));
    EXPECT_EQ (runtime->getStringTable (), nullptr);
}

TEST (RuntimeEnvironmentNames, CreatorNameAndQuittingComeFromTheModules)
{
    RuntimeEnvironment runtime;
    const String& creator = runtime.getCreatorName ();
    EXPECT_FALSE (creator.isEmpty ());
    // A second call returns the same string object.
    EXPECT_EQ (&runtime.getCreatorName (), &creator);  // kept

    EXPECT_FALSE (runtime.isQuitting ());
    // A quit asked before any loop runs sets the quitting state. The loop then returns 0 at once
    // and clears that state.
    GetGUI ()->quitLoop (0);
    EXPECT_TRUE (runtime.isQuitting ());
    EXPECT_EQ (GetGUI ()->runEventLoop (), 0);          // a quit asked before the loop ends it at once
    EXPECT_FALSE (runtime.isQuitting ());
}

/// Logs its life cycle and the context it was handed.
class Child : public Component
{
public:
    Child (std::string& log, tresult answer) : Component (String ("child")), log (log), answer (answer) {}

    tresult initialize (IUnknown* newContext) override
    {
        // Logs whether the context handed over is the root seen as an IComponent.
        log += newContext == static_cast<IComponent*> (&RuntimeEnvironment::root ()) ? "init(root) " : "init(?) ";
        Component::initialize (newContext);
        return answer;
    }
    tresult terminate () override
    {
        log += "terminate ";
        return Component::terminate ();
    }

private:
    std::string& log;
    tresult answer;
};

class RuntimeHooks : public ::testing::Test
{
protected:
    // "threadsafe" re-runs the test binary for each death-test child, so the child starts with its
    // own fresh root and kernel.
    void SetUp () override { GTEST_FLAG_SET (death_test_style, "threadsafe"); }
};

// gtest assertions inside the child cannot change its exit code. This macro prints the failed
// condition and exits with 1, which fails ExitedWithCode (0).
#define CHILD_CHECK(condition)                                                                                     \
    do                                                                                                             \
    {                                                                                                              \
        if (!(condition))                                                                                          \
        {                                                                                                          \
            std::fprintf (stderr, "failed: %s\n", #condition);                                                     \
            std::exit (1);                                                                                         \
        }                                                                                                          \
    } while (0)

TEST_F (RuntimeHooks, TheKernelStartsTheTreeFromTheRootAndEndsIt)
{
    // Kernel start initializes the root with itself as context, and the root passes itself on to
    // the child. Kernel end terminates the child, empties the root, clears its context, and
    // signals that it was destroyed, which clears the observed pointer.
    EXPECT_EXIT (
        {
            std::string log;
            RuntimeEnvironment& root = RuntimeEnvironment::root ();
            CHILD_CHECK (root.addComponent (new Child (log, kResultOk)));
            ObservedPtr<RuntimeEnvironment> watched (&root);
            CHILD_CHECK (Kernel::instance ().initialize ());
            CHILD_CHECK (log == "init(root) ");
            CHILD_CHECK (root.getContext () == static_cast<IComponent*> (&root));

            Kernel::instance ().terminate ();
            CHILD_CHECK (log == "init(root) terminate ");
            CHILD_CHECK (watched.get () == nullptr);     // the root signalled "destroyed"
            CHILD_CHECK (root.countChildren () == 0);
            CHILD_CHECK (root.getContext () == nullptr);
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST_F (RuntimeHooks, AChildThatFailsToStartStopsTheKernel)
{
    // The child's failing start makes the kernel start report failure. The child is still
    // terminated when the kernel ends.
    EXPECT_EXIT (
        {
            std::string log;
            CHILD_CHECK (RuntimeEnvironment::root ().addComponent (new Child (log, 1)));
            CHILD_CHECK (!Kernel::instance ().initialize ());
            Kernel::instance ().terminate ();
            CHILD_CHECK (log == "init(root) terminate ");
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

} // namespace
} // namespace Tyx
