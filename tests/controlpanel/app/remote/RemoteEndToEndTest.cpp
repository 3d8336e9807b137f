// The program's own threads (listener, signal watcher, the plug-in's) and a client std::thread: TYX_THREADED_TEST
#include "tests/controlpanel/TestMixer.h"
#include "tests/controlpanel/app/DeviceHostFixture.h"

#include "tests/controlpanel/app/InProcessProgram.h"
#include "controlpanel/app/SignalWatcher.h"
#include "controlpanel/app/mixer/MixerFactory.h"
#include "controlpanel/app/remote/NetworkWatcher.h"
#include "controlpanel/app/remote/ZELPAListener.h"
#include "controlpanel/app/remote/ZELPAProtocol.h"

#include "tests/support/LoopbackClient.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace Veltaron::Testing {
namespace {

constexpr Tyx::uint64 kEndToEndDevice = 0x1001;

/// The test mixer with the watchers a real mixer's strips make: every strip's "level" and "mute".
class WatchedTestMixer : public TestMixer
{
public:
    using TestMixer::TestMixer;

    static MixerComponent* create (uint64_t deviceID) { return new WatchedTestMixer (deviceID); }

    void startup () override
    {
        TestMixer::startup ();
        for (Tyx::int32 i = 0; i < kStripCount; i++)
        {
            const std::string address = ZELPA::formatStripAddress (i, strip (i)->getChannelType ());
            for (Tyx::int32 tag : {1, 2})
                addNetworkWatcher (new NetworkWatcher (kEndToEndDevice, strip (i)->findParameterByTag (tag), address.c_str ()));
        }
    }
};

/// What the client thread does against the running program; the first failure as text, empty when all went well.
std::string runClient (const std::string& logPath)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now () + seconds (20);
    Tyx::uint16 port = 0;
    while (steady_clock::now () < deadline)
    {
        if (ZELPAListener* listener = ZELPAListener::peekInstance ())
            port = listener->getPort ();
        if (port)
            break;
        std::this_thread::sleep_for (milliseconds (10));
    }
    if (!port)
        return "the listener never came";

    Tyx::Testing::LoopbackSocket client;
    if (!client.connect (port))
        return "no connection";
    const auto frame = [] (const auto& message) {
        Tyx::uint8 bytes[ZELPA::kMaxFrame];
        return std::vector<Tyx::uint8> (bytes, bytes + ZELPA::writeFrame (&message, sizeof (message), bytes));
    };
    const auto nextValue = [&client] (int milliseconds) {
        for (;;)
        {
            const std::vector<Tyx::uint8> header = client.receive (8, milliseconds);
            if (header.size () != 8)
                return ZELPAParamValue {};
            const ZELPAFrameHeader frameHeader = ZELPA::readFrameHeader (header.data ());
            const std::vector<Tyx::uint8> payload = client.receive (frameHeader.length, milliseconds);
            const ZELPA::Payload decoded = ZELPA::decodePayload (payload.data (), Tyx::int32 (payload.size ()));
            if (decoded.as<ZELPAHeader> ().type == ZELPA::kParamValue)
                return decoded.as<ZELPAParamValue> ();
        }
    };

    // The mixer comes with the plug-in's first change, 200 ms after start: say hello until the state arrives.
    bool stateCame = false;
    while (!stateCame && steady_clock::now () < deadline)
    {
        if (!client.send (frame (ZELPA::makeHello (kEndToEndDevice, "end to end", "e2e"))))
            return "the hello was not sent";
        stateCame = nextValue (200).header.type == ZELPA::kParamValue;
    }
    if (!stateCame)
        return "no state after the hello";
    while (nextValue (100).header.type == ZELPA::kParamValue)
        ;

    if (!client.send (frame (ZELPA::makeParamValue (kEndToEndDevice, 1, 0.5, "in0,0,2"))))
        return "the set was not sent";
    // A late part of the state (a second hello's answer) may still come first: wait for the echo itself.
    bool echoed = false;
    while (!echoed && steady_clock::now () < deadline)
    {
        const ZELPAParamValue value = nextValue (2000);
        if (value.header.type != ZELPA::kParamValue)
            break;
        echoed = value.tag == 1 && value.value == 0.5 && ZELPA::readText (value.address, 31) == "in0,0,2";
    }
    if (!echoed)
        return "no echo of the set";

    bool logged = false;
    while (!logged && steady_clock::now () < deadline)
    {
        std::ifstream log (logPath);
        for (std::string line; std::getline (log, line);)
            logged = logged || line.rfind ("set 0000000000001001 109 ", 0) == 0;
        if (!logged)
            std::this_thread::sleep_for (milliseconds (20));
    }
    if (!logged)
        return "record 109 never reached the device";
    return std::string ();
}

/// Runs the program in this process with a client beside it; exits 0 with "end to end: passed" on success.
void runEndToEnd (const std::string& logPath)
{
    // Before any thread starts, as the program's main does: only the watcher takes SIGTERM.
    SignalWatcher::blockSignals ();
    SignalWatcher::instance ().start ();
    MixerFactory::registerCreator (256, &WatchedTestMixer::create);

    std::string failure = "the client did not finish";
    std::thread client ([&failure, logPath] {
        failure = runClient (logPath);
        kill (getpid (), SIGTERM);
    });
    const int result = runProgramInProcess ();
    client.join ();
    leaveInProcessRun ("end to end", runFailuresOf (failure, result));
}

class RemoteEndToEndTest : public DeviceHostFixture
{
};

TEST_F (RemoteEndToEndTest, AClientFollowsAndChangesTheRunningProgramUntilSigterm)
{
    // A fresh process of this test alone: the program's kernel shut-down must not reach other tests.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const std::string logPath = prepareSimulatedRun ("256:1001");
    EXPECT_EXIT (runEndToEnd (logPath), ::testing::ExitedWithCode (0), "end to end: passed");
}

} // namespace
} // namespace Veltaron::Testing
