// The listener's UserThread accepts the clients: TYX_THREADED_TEST
#include "tests/controlpanel/app/ThreadWakeups.h"
#include "tests/controlpanel/app/remote/RemoteFixture.h"

#include "controlpanel/app/remote/NetworkChannelNameWatcher.h"
#include "controlpanel/app/remote/NetworkWatcher.h"

#include "app/params/ParameterPosition.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Object.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/String.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Veltaron::Testing {
namespace {

constexpr Tyx::uint64 kRemoteMixerDevice = 0x1001;

/// The test mixer of a simulated model 256 with the watchers its strips and effects unit would make: "level"
/// and "mute" of every strip, the strips' "label" as channel names, both effects parameters, and on strip 1
/// an alias "aux" (3005) in front of an unnamed float (5), as a stereo-linkable entry has.
class RemoteMixerTest : public RemoteFixture
{
protected:
    void SetUp () override
    {
        RemoteFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        if (HasFatalFailure ())
            return;
        mixer = makeMixer (kRemoteMixerDevice);

        Tyx::ParamContainer& list = mixer->strip (1)->getParameters ();
        auxTarget = list.addFloat ("", 5, 0.0, 1.0);
        Tyx::IAliasParameter* alias = list.addAlias ("aux", 3005);
        alias->setTarget (auxTarget);
        aux = list.findByTag (3005);

        for (Tyx::int32 i = 0; i < TestMixer::kStripCount; i++)
        {
            TestStrip* strip = mixer->strip (i);
            const std::string address = ZELPA::formatStripAddress (i, strip->getChannelType ());
            for (Tyx::int32 tag : {1, 2})
                watch (strip->findParameterByTag (tag), address);
            mixer->addNetworkWatcher (new NetworkChannelNameWatcher (kRemoteMixerDevice, strip->findParameterByTag (3), i));
        }
        watch (aux, ZELPA::formatStripAddress (1, kChannelAnalogIn));
        for (Tyx::int32 tag : {0, 1})
            watch (mixer->getFXComponent (0)->findParameterByTag (tag), "fx a");
        clearLog ();
    }

    void watch (Tyx::IParameter* parameter, const std::string& address)
    {
        ASSERT_NE (parameter, nullptr);
        mixer->addNetworkWatcher (new NetworkWatcher (kRemoteMixerDevice, parameter, address.c_str ()));
    }

    /// A client after its hello.
    std::unique_ptr<LoopbackSocket> follower ()
    {
        auto client = connect ();
        hello (*client, kRemoteMixerDevice);
        return client;
    }

    /// Reads off what the clients got so far.
    void drain (std::initializer_list<LoopbackSocket*> clients)
    {
        for (LoopbackSocket* client : clients)
            receiveFrames (*client, 50);
    }

    void set (LoopbackSocket& client, Tyx::uint16 tag, double value, const char* address, Tyx::uint16 version = 10)
    {
        ZELPAParamValue message = ZELPA::makeParamValue (kRemoteMixerDevice, tag, value, address);
        message.header.version = version;
        ASSERT_TRUE (client.send (frameOf (message)));
        settle ();
    }

    Tyx::IParameter* level (Tyx::int32 strip) { return mixer->strip (strip)->findParameterByTag (1); }
    static bool isAt (Tyx::IParameter* parameter, float normalized)
    {
        return std::fabs (parameter->getNormalized () - normalized) < 1e-6f;
    }
    /// Waits until something more than the given count is queued for the GUI thread (the listener's request).
    static bool waitForMorePending (Tyx::int32 count)
    {
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (2);
        while (GetSignalHandler ()->countPending () <= count && std::chrono::steady_clock::now () < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return GetSignalHandler ()->countPending () > count;
    }

    TestMixer* mixer = nullptr;
    Tyx::IParameter* aux = nullptr;
    Tyx::IParameter* auxTarget = nullptr;
};

TEST_F (RemoteMixerTest, AHelloGivesTheFullStateToItsClientAloneAndRepeatedHellosGiveOne)
{
    auto first = connect ();
    auto second = connect ();
    auto stranger = connect ();
    hello (*first, kRemoteMixerDevice);
    hello (*stranger, kRemoteMixerDevice + 1);
    const auto firstState = receiveFrames (*first);
    // A hello that ends after the version is a hello too.
    ASSERT_TRUE (second->send (frameOf (ZELPA::makeHello (kRemoteMixerDevice, "", ""), 12)));
    settle ();
    const auto secondState = receiveFrames (*second);
    EXPECT_TRUE (receiveFrames (*first, 50).empty ()) << "another client's hello answers that client only";
    EXPECT_TRUE (receiveFrames (*stranger, 50).empty ());

    // Ten hellos read in one tick ask for one full state.
    std::vector<Tyx::uint8> hellos;
    for (int i = 0; i < 10; i++)
    {
        const std::vector<Tyx::uint8> frame = frameOf (ZELPA::makeHello (kRemoteMixerDevice, "again", "id"));
        hellos.insert (hellos.end (), frame.begin (), frame.end ());
    }
    ASSERT_TRUE (first->send (hellos));
    settle ();
    tick ();
    const auto again = receiveFrames (*first);
    EXPECT_TRUE (receiveFrames (*second, 50).empty ());

    for (const auto* state : {&firstState, &secondState, &again})
    {
        int values = 0;
        int names = 0;
        for (const ReceivedFrame& frame : *state)
        {
            values += frame.type () == ZELPA::kParamValue;
            names += frame.type () == ZELPA::kChannelName;
        }
        EXPECT_EQ (values, 2 * TestMixer::kStripCount + 1 + 2);
        EXPECT_EQ (names, TestMixer::kStripCount);
    }
    const ZELPAParamValue fxtype = firstState[14].as<ZELPAParamValue> ();
    EXPECT_EQ (+fxtype.tag, 1);
    EXPECT_EQ (ZELPA::readText (fxtype.address, 31), "fx a");
    const ZELPAParamValue output = firstState[6].as<ZELPAParamValue> ();
    EXPECT_EQ (ZELPA::readText (output.address, 31), "in2,0");
}

TEST_F (RemoteMixerTest, AHelloBeforeItsMixerIsMadeIsAnsweredOnceTheMixerIsThere)
{
    // The plug-in's first change makes the mixer some time after the program runs; a client that said hello
    // meanwhile still gets the whole state, not only the changes that come after.
    server->setMixers (nullptr);
    auto early = connect ();
    hello (*early, kRemoteMixerDevice);
    EXPECT_TRUE (receiveFrames (*early, 50).empty ());

    server->setMixers (mixers);
    int values = 0;
    for (const ReceivedFrame& frame : receiveFrames (*early))
        values += frame.type () == ZELPA::kParamValue;
    EXPECT_EQ (values, 2 * TestMixer::kStripCount + 1 + 2);
}

TEST_F (RemoteMixerTest, AHelloReadBetweenTwoTicksIsAnsweredBeforeAnyOtherFrame)
{
    auto other = follower ();
    const auto reference = receiveFrames (*other);
    ASSERT_FALSE (reference.empty ());

    // The hello and a set behind it, read at once (the listener wakes the GUI thread) rather than at a tick; then
    // another client's set, read the same way. Both echoes go to every client of the device.
    auto early = connect ();
    std::vector<Tyx::uint8> bytes = frameOf (ZELPA::makeHello (kRemoteMixerDevice, "early", "id"));
    const std::vector<Tyx::uint8> own = frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.75, "in2,0"));
    bytes.insert (bytes.end (), own.begin (), own.end ());
    ASSERT_TRUE (early->send (bytes));
    ASSERT_TRUE (other->send (frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.25, "in0,0,2"))));
    Tyx::ISignalHandler* handler = GetSignalHandler ();
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (2);
    while ((!isAt (level (2), 0.75f) || !isAt (level (0), 0.25f)) &&
           std::chrono::steady_clock::now () < deadline)
        if (handler->waitForPending (10))
            handler->dispatchPending ();
    ASSERT_FLOAT_EQ (level (2)->getNormalized (), 0.75f);
    ASSERT_FLOAT_EQ (level (0)->getNormalized (), 0.25f);

    // The first frames the client gets are its full state, in the order every full state has, and holding both
    // changes; nothing came before it.
    const auto state = receiveFrames (*early);
    ASSERT_EQ (state.size (), reference.size ());
    for (size_t i = 0; i < state.size (); i++)
    {
        SCOPED_TRACE (i);
        ASSERT_EQ (state[i].type (), reference[i].type ());
        if (state[i].type () != ZELPA::kParamValue)
            continue;
        const ZELPAParamValue value = state[i].as<ZELPAParamValue> ();
        EXPECT_EQ (+value.tag, +reference[i].as<ZELPAParamValue> ().tag);
        const std::string address = ZELPA::readText (value.address, 31);
        EXPECT_EQ (address, ZELPA::readText (reference[i].as<ZELPAParamValue> ().address, 31));
        if (value.tag == 1 && address == "in2,0")
        {
            EXPECT_DOUBLE_EQ (value.value, 0.75);
        }
        if (value.tag == 1 && address == "in0,0,2")
        {
            EXPECT_DOUBLE_EQ (value.value, 0.25);
        }
    }
    // Answered, the client hears the changes again.
    set (*other, 1, 0.5, "in0,0,2");
    const auto echo = receiveFrames (*early);
    ASSERT_EQ (echo.size (), 1u);
    EXPECT_DOUBLE_EQ (echo[0].as<ZELPAParamValue> ().value, 0.5);
}

TEST_F (RemoteMixerTest, ASetWhoseServeWasAskedForBeforeTheQuitIsNotServed)
{
    auto sender = follower ();
    drain ({sender.get ()});
    Tyx::ISignalHandler* handler = GetSignalHandler ();
    handler->flush ();
    const Tyx::int32 queued = handler->countPending ();
    const float before = level (2)->getNormalized ();
    ASSERT_TRUE (sender->send (frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, before < 0.5f ? 0.75 : 0.25, "in2,0"))));
    // The listener asks the GUI thread to serve the client; the quit stops the listener before that is delivered.
    ASSERT_TRUE (waitForMorePending (queued));
    listener->stop ();
    handler->flush ();
    EXPECT_FLOAT_EQ (level (2)->getNormalized (), before);
    EXPECT_TRUE (setsOf (109).empty ());
}

/// Turns the event loop for a while inside the first change of a parameter, as a dialog opened from a
/// parameter's handler would, and counts the listener's wake-ups meanwhile.
class RemoteNestedLoop : public Tyx::Object
{
public:
    long wakeups = -1;      ///< the listener's, during the loop; -1 until it ran

    ~RemoteNestedLoop () override { detachSignals (); }

    void notify (Tyx::ISubject*, Tyx::IMessage& message) override
    {
        if (message.getID () != "changed" || wakeups >= 0)
            return;
        Tyx::ISignalHandler* handler = GetSignalHandler ();
        const long before = threadWakeups ("NetParamListener");
        const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (200);
        while (std::chrono::steady_clock::now () < end)
            if (handler->waitForPending (5))
                handler->dispatchPending ();
        wakeups = threadWakeups ("NetParamListener") - before;
    }
};

TEST_F (RemoteMixerTest, AServeReenteredFromALoopInsideASetLeavesTheListenerUnarmedUntilItEnds)
{
    auto sender = follower ();
    drain ({sender.get ()});
    RemoteNestedLoop loop;
    ASSERT_TRUE (Tyx::addObserverTo (level (2), &loop));
    Tyx::ISignalHandler* handler = GetSignalHandler ();
    handler->flush ();
    const Tyx::int32 queued = handler->countPending ();
    // Two sets in one write: while the first one's change turns the loop, the second still waits to be read.
    std::vector<Tyx::uint8> bytes = frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.75, "in2,0"));
    const std::vector<Tyx::uint8> second = frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.25, "in3,0"));
    bytes.insert (bytes.end (), second.begin (), second.end ());
    ASSERT_TRUE (sender->send (bytes));
    // The listener has seen the bytes and asked for a serve, which the loop inside the tick's serve delivers.
    ASSERT_TRUE (waitForMorePending (queued));
    tick ();
    Tyx::removeObserverFrom (level (2), &loop);
    ASSERT_GE (loop.wakeups, 0) << "the set turned the loop";
    EXPECT_LE (loop.wakeups, 3) << "the listener and the GUI thread passed the request back and forth";
    EXPECT_FLOAT_EQ (level (2)->getNormalized (), 0.75f);
    EXPECT_FLOAT_EQ (level (3)->getNormalized (), 0.25f);

    // Once the serve ended the listener waits for the clients again: a set is served when it comes.
    drain ({sender.get ()});
    ASSERT_TRUE (sender->send (frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.5, "in1,0,2"))));
    const auto served = std::chrono::steady_clock::now () + std::chrono::seconds (2);
    while (!isAt (level (1), 0.5f) && std::chrono::steady_clock::now () < served)
        if (handler->waitForPending (10))
            handler->dispatchPending ();
    EXPECT_FLOAT_EQ (level (1)->getNormalized (), 0.5f);
}

TEST_F (RemoteMixerTest, ASetReachesTheDeviceAndComesBackToEveryClient)
{
    auto sender = follower ();
    auto other = follower ();
    drain ({sender.get (), other.get ()});
    set (*sender, 1, 0.25, "in1,0,2");
    EXPECT_FLOAT_EQ (level (1)->getNormalized (), 0.25f);
    EXPECT_FALSE (level (1)->getState (Tyx::IParameter::kRemoteEdit));
    for (LoopbackSocket* client : {sender.get (), other.get ()})
    {
        const auto frames = receiveFrames (*client);
        ASSERT_EQ (frames.size (), 1u);
        const ZELPAParamValue echo = frames[0].as<ZELPAParamValue> ();
        EXPECT_EQ (+echo.tag, 1);
        EXPECT_DOUBLE_EQ (echo.value, 0.25);
        EXPECT_EQ (ZELPA::readText (echo.address, 31), "in1,0,2");
    }
    const auto sets = setsOf (109);
    ASSERT_EQ (sets.size (), 1u);
    EXPECT_NE (sets[0].find ("0000000000001001 109"), std::string::npos) << sets[0];
}

TEST_F (RemoteMixerTest, ASetIsEchoedWhenItArrivesNotAtTheNextTick)
{
    auto sender = follower ();
    drain ({sender.get ()});
    const std::string address = ZELPA::formatStripAddress (2, mixer->strip (2)->getChannelType ());
    ASSERT_TRUE (sender->send (frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.75, address.c_str ()))));
    const ReceivedFrame echo = awaitFrameBetweenTicks (*sender);
    ASSERT_EQ (echo.type (), ZELPA::kParamValue);
    EXPECT_DOUBLE_EQ (echo.as<ZELPAParamValue> ().value, 0.75);
    EXPECT_FLOAT_EQ (level (2)->getNormalized (), 0.75f);
}

TEST_F (RemoteMixerTest, SetsThatFollowEachOtherAreEachEchoedBetweenTicks)
{
    auto sender = follower ();
    drain ({sender.get ()});
    const std::string address = ZELPA::formatStripAddress (2, mixer->strip (2)->getChannelType ());
    // Each set goes as soon as the echo of the one before came, as a client that follows its control does: it
    // often arrives while the serve of the one before still runs, after that serve looked at the socket.
    for (int i = 0; i < 50; i++)
    {
        SCOPED_TRACE (i);
        const double value = i % 2 ? 0.25 : 0.75;
        // Not waiting for the server's system to acknowledge it: the acknowledgement rides on the echo.
        const std::vector<Tyx::uint8> frame = frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, value, address.c_str ()));
        ASSERT_EQ (::send (sender->native (), frame.data (), frame.size (), MSG_NOSIGNAL), ssize_t (frame.size ()));
        const ReceivedFrame echo = awaitFrameBetweenTicks (*sender);
        ASSERT_EQ (echo.type (), ZELPA::kParamValue);
        ASSERT_DOUBLE_EQ (echo.as<ZELPAParamValue> ().value, value);
    }
}

TEST_F (RemoteMixerTest, AnEffectsSetIsAPlainValue)
{
    auto client = follower ();
    drain ({client.get ()});
    Tyx::IParameter* fxtype = mixer->getFXComponent (0)->findParameterByTag (1);
    set (*client, 1, 2.0, "fx a");
    EXPECT_EQ (fxtype->getValue ().asDouble (), 2.0);
    const auto frames = receiveFrames (*client);
    ASSERT_EQ (frames.size (), 1u);
    EXPECT_DOUBLE_EQ (frames[0].as<ZELPAParamValue> ().value, 1.0) << "clients see the position";
    EXPECT_EQ (setsOf (157).size (), 1u);

    set (*client, 1, 2.0, "fx a");
    EXPECT_TRUE (receiveFrames (*client, 50).empty ()) << "the same value changes nothing";
    set (*client, 1, 1.0, "fx b");
    EXPECT_EQ (fxtype->getValue ().asDouble (), 2.0) << "the mixer has no unit B";
}

TEST_F (RemoteMixerTest, AnAliasTagMovesTheEntryAndComesBackWithIt)
{
    auto client = follower ();
    drain ({client.get ()});
    set (*client, 3005, 0.75, "in1,0,2");
    EXPECT_FLOAT_EQ (auxTarget->getNormalized (), 0.75f);
    const auto frames = receiveFrames (*client);
    ASSERT_FALSE (frames.empty ());
    EXPECT_EQ (+frames.back ().as<ZELPAParamValue> ().tag, 3005);
    EXPECT_DOUBLE_EQ (frames.back ().as<ZELPAParamValue> ().value, 0.75);

    set (*client, 5, 0.5, "in1,0,2");
    EXPECT_FLOAT_EQ (auxTarget->getNormalized (), 0.75f) << "the unnamed target is not watched";
}

TEST_F (RemoteMixerTest, MessagesThatMayNotChangeAParameterChangeNothing)
{
    auto client = follower ();
    level (0)->setNormalized (0.5f, false);
    mixer->strip (0)->findParameterByTag (3)->fromString (Tyx::String ("kept"), false);
    drain ({client.get ()});
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    const double infinity = std::numeric_limits<double>::infinity ();
    const struct
    {
        const char* name;
        Tyx::uint16 tag;
        double value;
        const char* address;
        Tyx::uint16 version;
    } cases[] = {
        {"version 9", 1, 0.9, "in0,0,2", 9},
        {"unwatched tag", 4, 0.9, "in0,0,2", 10},
        {"text parameter", 3, 0.9, "in0,0,2", 10},
        {"no strip there", 1, 0.9, "in9,0", 10},
        {"letters for digits", 1, 0.9, "inx,0", 10},
        {"single digit without comma", 1, 0.9, "in0", 10},
        {"a g address", 1, 0.9, "g0,0", 10},
        {"not a number", 1, nan, "in0,0,2", 10},
        {"infinite", 1, infinity, "in0,0,2", 10},
        {"effects not a number", 1, nan, "fx a", 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (*client, c.tag, c.value, c.address, c.version);
        EXPECT_FLOAT_EQ (level (0)->getNormalized (), 0.5f);
        EXPECT_TRUE (receiveFrames (*client, 30).empty ());
    }
    Tyx::String label;
    mixer->strip (0)->findParameterByTag (3)->toString (label);
    EXPECT_TRUE (label == Tyx::String ("kept"));
    EXPECT_EQ (mixer->getFXComponent (0)->findParameterByTag (1)->getValue ().asDouble (), 0.0);
    EXPECT_TRUE (setsOf (109).empty ());
    EXPECT_EQ (server->countConnections (), 1);
}

TEST_F (RemoteMixerTest, ADiscoveryDatagramNeverSetsAParameter)
{
    level (0)->setNormalized (0.5f, false);
    std::vector<Tyx::uint8> bytes = frameOf (ZELPA::makeParamValue (kRemoteMixerDevice, 1, 0.9, "in0,0,2"));
    bytes.resize (138, 0);
    const ZELPAFrameHeader header {ZELPA::kMagic, 130};
    std::memcpy (bytes.data (), &header, sizeof (header));
    LoopbackSocket peer;
    ASSERT_TRUE (peer.openDatagram ());
    ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), bytes.data (), bytes.size ()));
    tick (ZELPAServer::kDiscoveryPeriod + 1);
    EXPECT_FLOAT_EQ (level (0)->getNormalized (), 0.5f);
}

TEST_F (RemoteMixerTest, AServerHandedNoMixersChangesNothingAndAnnouncesNothing)
{
    auto sender = follower ();
    drain ({sender.get ()});
    const float before = level (1)->getNormalized ();
    server->setMixers (nullptr);            // as once the application has taken its registry back
    set (*sender, 1, before < 0.5f ? 0.75 : 0.25, "in1,0,2");
    EXPECT_FLOAT_EQ (level (1)->getNormalized (), before);
    EXPECT_TRUE (receiveFrames (*sender).empty ());
    EXPECT_TRUE (setsOf (109).empty ());
    auto late = follower ();                // its hello finds no mixer to take the full state from
    EXPECT_TRUE (receiveFrames (*late).empty ());
    tick (ZELPAServer::kAnnouncePeriod + 1);
    EXPECT_TRUE (announcements.receiveDatagram (50).empty ());

    // Handed the registry again, the same message reaches the mixer.
    server->setMixers (mixers);
    set (*sender, 1, 0.25, "in1,0,2");
    EXPECT_FLOAT_EQ (level (1)->getNormalized (), 0.25f);
}

TEST_F (RemoteMixerTest, TheAnnouncementNamesEveryConnectedDeviceEveryTwoSeconds)
{
    tick (ZELPAServer::kAnnouncePeriod + 1);
    std::vector<Tyx::uint8> datagram = announcements.receiveDatagram (1000);
    ASSERT_EQ (datagram.size (), 154u);
    const ZELPAFrameHeader header = ZELPA::readFrameHeader (datagram.data ());
    EXPECT_EQ (+header.magic, ZELPA::kMagic);
    EXPECT_EQ (+header.length, 146u);
    const ZELPAAnnouncement message = ZELPA::decodePayload (datagram.data () + 8, 146).as<ZELPAAnnouncement> ();
    EXPECT_EQ (+message.header.deviceID, kRemoteMixerDevice);
    EXPECT_EQ (+message.header.type, ZELPA::kAnnouncement);
    EXPECT_EQ (+message.header.version, 10);
    EXPECT_EQ (+message.model, 256);
    EXPECT_EQ (ZELPA::readText (message.name, 63), ZELPA::readText (mixer->getDeviceInfo ().name, 63));
    EXPECT_FALSE (ZELPA::readText (message.name, 63).empty ());
    EXPECT_EQ (ZELPA::readText (message.address, 31), "127.0.0.1") << "the bound address";

    tick (ZELPAServer::kAnnouncePeriod - 5);
    EXPECT_TRUE (announcements.receiveDatagram (50).empty ()) << "two seconds have not passed";
    tick (5);
    EXPECT_TRUE (announcements.receiveDatagram (50).empty ()) << "only more than two seconds count";
    tick (1);
    EXPECT_EQ (announcements.receiveDatagram (1000).size (), 154u);

    control ("disconnect #0");
    tick (ZELPAServer::kAnnouncePeriod + 1);
    EXPECT_TRUE (announcements.receiveDatagram (50).empty ()) << "a disconnected device is not announced";
}

} // namespace
} // namespace Veltaron::Testing
