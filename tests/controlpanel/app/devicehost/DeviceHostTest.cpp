// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/DeviceHostFixture.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/DeviceOpenLoop.h"
#include "controlpanel/app/devicehost/EmptyDevice.h"
#include "controlpanel/app/devicehost/EmptyDeviceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Veltaron;
using Veltaron::Testing::DeviceHostFixture;

namespace {

/// One open pass with recording hooks.
struct OpenPass
{
    // Each pause the loop asks for, in call order. Its length also serves as the count of pauses
    // so far, which is passed to beforeLoad as the index.
    std::vector<int32_t> sleeps;
    // Flag words passed to mixerChanged, in call order. In every failing case below it stays
    // empty.
    std::vector<int32_t> changes;
    // Counts requestQuit calls. The tests expect 1 after a failure alert and 0 after a clean open.
    int quitRequests = 0;
    // The value DeviceOpenLoop::run returns, which the tests compare with the number of bundles
    // the loop got to.
    int32_t opened = 0;
    // Optional hook run inside each sleep, before the pause is recorded, so a test can change the
    // environment between loads.
    std::function<void (size_t loadIndex)> beforeLoad;

    // Builds hooks that record calls instead of sleeping, quitting or notifying, then runs the
    // open loop once against the factory. The lambdas capture this, so the OpenPass must stay
    // alive while the loop runs.
    void run (DeviceManagerFactory& factory)
    {
        DeviceOpenLoop::Hooks hooks;
        hooks.sleep = [this] (int32_t ms) {
            // The size is read before this pause is pushed, so the index is 0 at the first pause
            // and 1 at the second.
            if (beforeLoad)
                beforeLoad (sleeps.size ());
            sleeps.push_back (ms);
        };
        hooks.requestQuit = [this] { quitRequests++; };
        hooks.mixerChanged = [this] (int32_t flags) { changes.push_back (flags); };
        opened = DeviceOpenLoop::run (factory, hooks);
    }
};

// Goes through ASCII into a zero-filled 256-byte buffer, so the result ends at the first zero
// byte.
std::string hostText (const Tyx::String& s)
{
    char buffer[256] = {};
    s.toASCII (buffer, sizeof (buffer));
    return buffer;
}

} // namespace

TEST_F (DeviceHostFixture, BundleNamesAreFilteredCaseSensitivelyAndLoseTheirLastSevenCharacters)
{
    struct Case
    {
        const char* name;
        const char* module;     ///< null: not kept
    };
    // Each file name with the module name expected from it, or null when the scan must skip it. In
    // the last case 17 characters minus 7 leave a 10-character name, which shows the cut is by
    // count and not by the extension.
    const Case cases[] = {
        {"orvantix-sim.bundle", "orvantix-sim"},
        {"Orvantix-sim.bundle", nullptr},       // the product word with a capital
        {"orvantix-sim.BUNDLE", nullptr},       // the bundle word in capitals
        {"orvantix-sim.so", nullptr},
        {"bundle-orvantix.x", "bundle-orv"},     // seven characters off, whatever they are
    };
    // None of these files is a loadable object, so a module is listed on its name alone.
    for (const Case& c : cases)
        writeFile (devices + "/" + c.name, "not a shared object");

    DeviceManagerFactory factory;
    factory.scan ();
    std::vector<std::string> names;
    for (int32_t i = 0; i < factory.countModules (); i++)
        names.push_back (hostText (factory.getModule (i)->getName ()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // For a rejected case the search is for an empty name, so kept is false unless some module
        // came out nameless.
        const bool kept = std::find (names.begin (), names.end (), c.module ? c.module : "") != names.end ();
        EXPECT_EQ (kept, c.module != nullptr);
    }
    // Only the two well-formed names survive. This also catches a rejected file listed under some
    // other name.
    EXPECT_EQ (names.size (), 2u);
}

TEST_F (DeviceHostFixture, AnEmptyFolderAlertsThatNoPlugInWasFoundAndQuits)
{
    // A module is found but cannot load. The loop counts nothing as opened, shows the not-found
    // warning once and asks to quit once.
    writeFile (devices + "/orvantix-broken.bundle", "not a shared object");     // found, but yields no manager
    DeviceManagerFactory factory;
    OpenPass pass;
    pass.run (factory);
    EXPECT_EQ (pass.opened, 0);
    EXPECT_EQ (pass.quitRequests, 1);
    EXPECT_TRUE (pass.changes.empty ());
    ASSERT_EQ (alerts ().size (), 1u);
    EXPECT_EQ (alerts ()[0].first, Tyx::kAlertWarning);
    EXPECT_EQ (alerts ()[0].second, DeviceOpenLoop::kNotFoundAlert);
    // When nothing opened, getManager with no name returns the EmptyDeviceManager singleton rather
    // than null.
    EXPECT_EQ (factory.getManager (), &EmptyDeviceManager::instance ());
}

TEST_F (DeviceHostFixture, AMissingFolderIsTheSameAsAnEmptyOne)
{
    // Points the device folder at a path that was never created, which must act the same as a
    // folder with no bundles.
    setVariable ("VELTARON_DEVICE_FOLDER", root + "/nowhere");
    DeviceManagerFactory factory;
    OpenPass pass;
    pass.run (factory);
    EXPECT_EQ (pass.quitRequests, 1);
    ASSERT_EQ (alerts ().size (), 1u);
    EXPECT_EQ (alerts ()[0].second, DeviceOpenLoop::kNotFoundAlert);
}

TEST_F (DeviceHostFixture, AnOpenedPlugInIsFoundByNameAndDeviceAndGetsTheFirstMask)
{
    addBundle ("orvantix-simulator.bundle");
    // Tells the simulator which devices to report; the value after the colon is looked up below as
    // 0xABCD.
    setVariable ("VELTARON_SIM_DEVICES", "256:ABCD");
    DeviceManagerFactory factory;
    OpenPass pass;
    pass.run (factory);
    EXPECT_EQ (pass.opened, 1);
    // One bundle means one pause of kLoadPause before its load.
    EXPECT_EQ (pass.sleeps, std::vector<int32_t> {DeviceOpenLoop::kLoadPause});
    // A successful open sends exactly one mixer change, carrying the first mask.
    EXPECT_EQ (pass.changes, std::vector<int32_t> {0x1F71});
    EXPECT_EQ (pass.quitRequests, 0);
    EXPECT_TRUE (alerts ().empty ());

    IDeviceManager* manager = factory.getManager ();
    ASSERT_NE (manager, &EmptyDeviceManager::instance ());
    const Tyx::String name ("orvantix-simulator");
    const Tyx::String otherCase ("Orvantix-simulator");
    EXPECT_EQ (factory.getManager (&name), manager);
    // Name lookup is case-sensitive: a capitalised name falls back to the empty manager instead of
    // null.
    EXPECT_EQ (factory.getManager (&otherCase), &EmptyDeviceManager::instance ());

    EXPECT_EQ (factory.findManagerOfDevice (0xABCD), manager);
    EXPECT_EQ (factory.findDevice (0xABCD)->getDeviceType (), kModelOX2);
    // An unknown serial resolves to the EmptyDevice singleton. It reports type 0, is not connected
    // and answers property reads with kStatusNotSupported.
    IDevice* unknown = factory.findDevice (0x1234);
    EXPECT_EQ (unknown, &EmptyDevice::instance ());
    EXPECT_EQ (unknown->getDeviceType (), 0);
    EXPECT_FALSE (unknown->isConnected ());
    char record[16] = {};
    EXPECT_EQ (unknown->getProperty (record, sizeof (record)), kStatusNotSupported);
    EXPECT_EQ (factory.findManagerOfDevice (0x1234), &EmptyDeviceManager::instance ());
}

// Each listed open status has its own warning text. The unlisted codes -995, -988, -1 and 7 share
// the general text.
TEST_F (DeviceHostFixture, EveryOpenStatusShowsItsAlertAndQuits)
{
    struct Case
    {
        int32_t status;
        const char* alert;
    };
    const char* general = "The software was not installed correctly.  Please reboot your computer and/or re-install and "
                          "try again.";
    const Case cases[] = {
        {-996, "The software was not installed correctly.  Driver error.  Please reboot your computer and/or "
               "re-install and try again."},
        {-987, "The software was not installed correctly.  INI File error.  Please reboot your computer and/or "
               "re-install and try again."},
        {-986, "The software was not installed correctly.  Orvantix SDK DLL not found.  Please reboot your computer "
               "and/or re-install and try again."},
        {-985, "The Orvantix is not plugged into a USB 2.0 jack.  Please insert the device into a valid High Speed "
               "USB port."},
        {-984, "The Orvantix is reporting it is not a high speed device."},
        {-983, "The Orvantix is reporting it can not find the DSP portion of the driver file. Please reboot your "
               "computer and/or re-install and try again."},
        {-982, "Error: the Orvantix is reporting it can not support field upgrades."},
        {-995, general},
        {-988, general},
        {-1, general},
        {7, general},
    };
    addBundle ("orvantix-simulator.bundle");
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.status);
        ::GetAlertService ()->clearAlerts ();
        // The simulator reads this variable when its manager is made.
        setVariable ("VELTARON_SIM_OPEN_STATUS", std::to_string (c.status));
        DeviceManagerFactory factory;
        OpenPass pass;
        pass.run (factory);
        EXPECT_EQ (pass.quitRequests, 1);
        EXPECT_TRUE (pass.changes.empty ());
        ASSERT_EQ (alerts ().size (), 1u);
        EXPECT_EQ (alerts ()[0].first, Tyx::kAlertWarning);
        EXPECT_EQ (alerts ()[0].second, c.alert);
    }
}

TEST_F (DeviceHostFixture, ASecondPlugInFailingStopsTheLoopAndKeepsTheFirstOpen)
{
    addBundle ("a-orvantix.bundle");
    addBundle ("b-orvantix.bundle");
    DeviceManagerFactory factory;
    OpenPass pass;
    // Each copy reads its open answer when its manager is made, right after the pause before its load.
    pass.beforeLoad = [this] (size_t index) { setVariable ("VELTARON_SIM_OPEN_STATUS", index == 0 ? "0" : "-983"); };
    pass.run (factory);
    // Both loads are preceded by a pause, including the second bundle, whose open then fails.
    EXPECT_EQ (pass.sleeps, (std::vector<int32_t> {20, 20}));
    // The count includes the bundle whose open failed.
    EXPECT_EQ (pass.opened, 2);
    EXPECT_EQ (pass.quitRequests, 1);
    EXPECT_TRUE (pass.changes.empty ());
    ASSERT_EQ (alerts ().size (), 1u);
    // The one alert is the text getOpenAlert gives for the second bundle's status.
    EXPECT_EQ (alerts ()[0].second, DeviceOpenLoop::getOpenAlert (kStatusNoDspPortion));

    ASSERT_EQ (factory.countModules (), 2);
    IDeviceManager* first = factory.getModule (0)->getManager ();
    IDeviceManager* second = factory.getModule (1)->getManager ();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first, second);      // two images, two managers
    // The first manager keeps its device after the second bundle failed.
    EXPECT_EQ (first->countDevices (), 1);
}

TEST_F (DeviceHostFixture, AModuleReleasesItsManagerAndLoadsAgain)
{
    const std::string path = addBundle ("orvantix-simulator.bundle");
    DeviceManagerModule module ("orvantix-simulator", path);
    // load and unload are counted, so the manager is released only when every load has been
    // matched by an unload.
    ASSERT_TRUE (module.load ());
    IDeviceManager* manager = module.getManager ();
    ASSERT_TRUE (module.load ());
    EXPECT_EQ (module.getManager (), manager);     // a second load only counts
    module.unload ();
    EXPECT_EQ (module.getManager (), manager);
    // The second unload matches the second load, so only now is the manager released.
    module.unload ();
    EXPECT_EQ (module.getManager (), nullptr);
    // Loading after a full release gives a non-null manager again.
    ASSERT_TRUE (module.load ());
    EXPECT_NE (module.getManager (), nullptr);

    // A module whose file does not exist fails to load and keeps a null manager.
    DeviceManagerModule missing ("orvantix-missing", devices + "/orvantix-missing.bundle");
    EXPECT_FALSE (missing.load ());
    EXPECT_EQ (missing.getManager (), nullptr);
}
