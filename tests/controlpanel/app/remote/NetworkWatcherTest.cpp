// The listener's UserThread accepts the clients: TYX_THREADED_TEST
#include "tests/controlpanel/app/remote/RemoteFixture.h"

#include "controlpanel/app/remote/NetworkChannelNameWatcher.h"
#include "controlpanel/app/remote/NetworkWatcher.h"

#include "app/params/FloatParam.h"
#include "app/params/ParamCurve.h"
#include "app/params/ParameterPosition.h"
#include "app/params/StringParam.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

namespace Veltaron::Testing {
namespace {

constexpr Tyx::uint64 kWatchedDevice = 0x77;

// Fixture whose client is connected and has said hello for kWatchedDevice before each test, so
// frames sent for that device reach it.
class NetworkWatcherTest : public RemoteFixture
{
protected:
    void SetUp () override
    {
        RemoteFixture::SetUp ();
        // A fatal failure in the base SetUp leaves the server or listener unusable, so no client
        // is made.
        if (HasFatalFailure ())
            return;
        client = connect ();
        // The hello makes the server route this device's frames to the client;
        // ClientsOfOtherDevicesHearNothing shows a client greeted for another id gets none.
        hello (*client, kWatchedDevice);
    }

    /// A float parameter 0..1 with the tag.
    static Tyx::AutoPtr<Tyx::FloatParam> makeFloat (Tyx::int32 tag)
    {
        auto parameter = Tyx::makeAuto<Tyx::FloatParam> (0.0, 1.0, Tyx::CString ("level"));
        // Gives the parameter its tag with no owner; the watcher later reports it through getTag
        // and in every frame.
        parameter->connect (nullptr, tag);
        return parameter;
    }

    std::unique_ptr<LoopbackSocket> client;
};

TEST_F (NetworkWatcherTest, SendsThePositionWithTagAndAddressOnChangeAndOnRequest)
{
    auto parameter = makeFloat (3009);
    // The concave curve makes the position differ from the value 0.25, so the checks compare
    // against getParameterPosition rather than the raw value.
    parameter->setCurve (Tyx::makeAuto<Tyx::ConcaveCurve> ());
    parameter->setValue (Tyx::Variant (0.25), false);
    auto watcher = Tyx::makeAuto<NetworkWatcher> (kWatchedDevice, parameter, "in3,0,2");
    EXPECT_EQ (watcher->getTag (), 3009);
    EXPECT_FLOAT_EQ (watcher->getPosition (), float (Tyx::getParameterPosition (parameter)));
    // Constructing the watcher sends nothing; the 50 ms wait only confirms no frame arrived.
    EXPECT_TRUE (receiveFrames (*client, 50).empty ()) << "made silently";

    // The remote-edit mark is set before the notifying change; the watcher clears it once the
    // frame has gone out.
    parameter->setState (Tyx::IParameter::kRemoteEdit, true);
    parameter->setValue (Tyx::Variant (0.5), true);
    ReceivedFrame frame = receiveFrame (*client);
    ASSERT_EQ (frame.type (), ZELPA::kParamValue);
    ZELPAParamValue value = frame.as<ZELPAParamValue> ();
    // The payload length a parameter-value frame's header carries.
    EXPECT_EQ (+frame.header.length, 54u);
    EXPECT_EQ (+value.header.deviceID, kWatchedDevice);
    EXPECT_EQ (+value.tag, 3009);
    EXPECT_DOUBLE_EQ (value.value, double (float (Tyx::getParameterPosition (parameter))));
    EXPECT_EQ (ZELPA::readText (value.address, 31), "in3,0,2");
    EXPECT_FALSE (parameter->getState (Tyx::IParameter::kRemoteEdit)) << "the remote mark is cleared";

    // An explicit send repeats the current frame even though nothing changed since the last one.
    watcher->send ();
    EXPECT_EQ (+receiveFrame (*client).as<ZELPAParamValue> ().tag, 3009);
}

TEST_F (NetworkWatcherTest, ALongAddressIsCutTo31Characters)
{
    auto parameter = makeFloat (5);
    const std::string address (40, 'a');
    auto watcher = Tyx::makeAuto<NetworkWatcher> (kWatchedDevice, parameter, address.c_str ());
    watcher->send ();
    const ZELPAParamValue value = receiveFrame (*client).as<ZELPAParamValue> ();
    // Of 40 characters only 31 are kept and the 32nd byte is the terminating zero.
    EXPECT_EQ (std::string (value.address, 32), std::string (31, 'a') + '\0');
}

TEST_F (NetworkWatcherTest, AParameterThatWentAwayLeavesItsLastPosition)
{
    auto parameter = makeFloat (7);
    parameter->setValue (Tyx::Variant (0.75), false);
    auto watcher = Tyx::makeAuto<NetworkWatcher> (kWatchedDevice, parameter, "fx a");
    // Dropping the test's reference ends the parameter; the watcher does not keep it alive, as
    // getParameter returning null shows.
    parameter = nullptr;
    EXPECT_EQ (watcher->getParameter (), nullptr);
    watcher->send ();
    const ZELPAParamValue value = receiveFrame (*client).as<ZELPAParamValue> ();
    EXPECT_EQ (+value.tag, 7);
    // With no curve, value 0.75 on 0..1 is position 0.75, the position stored before the parameter
    // went away.
    EXPECT_DOUBLE_EQ (value.value, 0.75);
}

TEST_F (NetworkWatcherTest, WithoutParameterItSendsTagMinusOneAtPositionZero)
{
    auto watcher = Tyx::makeAuto<NetworkWatcher> (kWatchedDevice, nullptr, nullptr);
    EXPECT_EQ (watcher->getTag (), -1);
    watcher->send ();
    const ZELPAParamValue value = receiveFrame (*client).as<ZELPAParamValue> ();
    // The tag -1 written into the 16-bit tag field reads back as 0xFFFF.
    EXPECT_EQ (+value.tag, 0xFFFF);
    EXPECT_EQ (+value.value, 0.0);
    EXPECT_EQ (ZELPA::readText (value.address, 31), "");
}

TEST_F (NetworkWatcherTest, TheChannelNameWatcherSendsTheNameAtItsPosition)
{
    auto name = Tyx::makeAuto<Tyx::StringParam> (Tyx::CString ("channelname"));
    name->fromString (Tyx::String ("Analog 1"), false);
    auto watcher = Tyx::makeAuto<NetworkChannelNameWatcher> (kWatchedDevice, name, 4);
    watcher->send ();
    ReceivedFrame frame = receiveFrame (*client);
    ASSERT_EQ (frame.type (), ZELPA::kChannelName);
    EXPECT_EQ (+frame.header.length, 64u);
    EXPECT_EQ (+frame.as<ZELPAChannelName> ().position, 4);
    EXPECT_EQ (ZELPA::readText (frame.as<ZELPAChannelName> ().name, 47), "Analog 1");

    // Sixty characters with notification: the name frame keeps 47 of them, so reading 48 bytes
    // stops at the terminator.
    name->fromString (Tyx::String (std::string (60, 'N').c_str ()), true);
    frame = receiveFrame (*client);
    EXPECT_EQ (ZELPA::readText (frame.as<ZELPAChannelName> ().name, 48), std::string (47, 'N'));

    // A name watcher without a parameter sends nothing at all.
    auto silent = Tyx::makeAuto<NetworkChannelNameWatcher> (kWatchedDevice, nullptr, 5);
    silent->send ();
    EXPECT_TRUE (receiveFrames (*client, 50).empty ());
}

TEST_F (NetworkWatcherTest, ClientsOfOtherDevicesHearNothing)
{
    auto other = connect ();
    hello (*other, kWatchedDevice + 1);
    auto parameter = makeFloat (1);
    auto watcher = Tyx::makeAuto<NetworkWatcher> (kWatchedDevice, parameter, "in0,0,2");
    parameter->setValue (Tyx::Variant (0.5), true);
    // The one frame is the change's value, sent to the watched device's client only.
    EXPECT_EQ (receiveFrames (*client, 100).size (), 1u);
    EXPECT_TRUE (receiveFrames (*other, 50).empty ());
}

} // namespace
} // namespace Veltaron::Testing
