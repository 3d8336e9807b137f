// The listener's UserThread accepts the clients: TYX_THREADED_TEST
#include "tests/controlpanel/app/ThreadWakeups.h"
#include "tests/controlpanel/app/remote/RemoteFixture.h"

#include "tests/support/DescriptorsUsedUp.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Sanitizers.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace Veltaron::Testing {
namespace {

// The device that the server's own messages name in these tests.
constexpr Tyx::uint64 kServerDevice = 0x4F58010000000001;

// The tests use RemoteFixture's server, listener, clock and loopback clients. These helpers send
// through the server and then read or wait on the client side, advancing the server with tick.
class ZELPAServerTest : public RemoteFixture
{
protected:
    /// A channel-name message the server sends to the device's clients; true when the server had clients.
    bool sendName (Tyx::uint64 deviceID, Tyx::uint16 position)
    {
        // The name is always "probe", so receivesName can tell frames apart by position alone.
        const ZELPAChannelName message = ZELPA::makeChannelName (deviceID, position, "probe");
        return server->send (deviceID, &message, sizeof (message));
    }

    /// Whether the client gets the channel name of the position within the time.
    bool receivesName (LoopbackSocket& client, Tyx::uint16 position, int milliseconds = 500)
    {
        // A timeout, another message type or another position all give false.
        const ReceivedFrame frame = receiveFrame (client, milliseconds);
        return frame.type () == ZELPA::kChannelName && frame.as<ZELPAChannelName> ().position == position;
    }

    /// Whether the server closes the client within two seconds, ticking meanwhile (a client the listener
    /// unlisted is released by the tick's next look at the list).
    bool closesWithTicks (LoopbackSocket& client)
    {
        // Each pass ticks without moving the clock, then waits 5 ms for the peer's close. The loop
        // runs until two real seconds have passed.
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (2);
        while (std::chrono::steady_clock::now () < deadline)
        {
            tick (0);
            if (client.isClosedByPeer (5))
                return true;
        }
        return false;
    }

    /// A discovery datagram of the size whose payload is the record, cut or filled with zeros.
    std::vector<Tyx::uint8> datagram (const DiscoverMeEvent& record, size_t size)
    {
        // The frame header keeps the record's length while resize cuts the datagram short or pads
        // it with zeros. Any size other than the record's own therefore disagrees with its header.
        std::vector<Tyx::uint8> bytes = frameOf (record);
        bytes.resize (size, 0);
        return bytes;
    }

    /// Sends a datagram to the discovery port and runs the next discovery round.
    void discover (const std::vector<Tyx::uint8>& bytes)
    {
        // A fresh datagram socket for each call, so each round sees one sender.
        LoopbackSocket peer;
        ASSERT_TRUE (peer.openDatagram ());
        ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), bytes.data (), bytes.size ()));
        // The clock moves one millisecond past a full discovery period, so the round is due on
        // this tick.
        tick (ZELPAServer::kDiscoveryPeriod + 1);
    }
};

// Before its hello, a client is counted (send answers true) but receives nothing. After the hello,
// it gets only the messages for the device it named, so the client of kServerDevice + 1 stays
// silent.
TEST_F (ZELPAServerTest, AClientGetsNothingBeforeItsHelloAndTheDevicesMessagesAfterIt)
{
    auto client = connect ();
    auto other = connect ();
    EXPECT_TRUE (sendName (kServerDevice, 1)) << "the server has clients";
    EXPECT_TRUE (receiveFrames (*client, 100).empty ());

    hello (*client, kServerDevice);
    hello (*other, kServerDevice + 1);
    EXPECT_TRUE (sendName (kServerDevice, 2));
    EXPECT_TRUE (receivesName (*client, 2));
    EXPECT_TRUE (receiveFrames (*other, 100).empty ()) << "another device's client";
    EXPECT_EQ (server->countConnections (), 2);
}

// send answers false with no connections. A connection that has not said hello is enough for true.
// A 256-byte payload is over the limit and answers false even with a client.
TEST_F (ZELPAServerTest, SendingWithoutClientsAnswersFalse)
{
    EXPECT_FALSE (sendName (kServerDevice, 0));
    auto client = connect ();
    EXPECT_TRUE (sendName (kServerDevice, 0));
    Tyx::uint8 tooLong[256] = {};
    EXPECT_FALSE (server->send (kServerDevice, tooLong, 256));
}

// Each case uses a new client that has said hello, and removeAllConnections clears it at the end,
// so every count starts from zero.
TEST_F (ZELPAServerTest, FrameLengthsAndMagicDecideWhetherAClientStays)
{
    const struct
    {
        const char* name;
        Tyx::uint32 magic;
        Tyx::uint32 length;
        bool stays;
    } cases[] = {
        {"length 255 is read", ZELPA::kMagic, 255, true},
        {"length 0 is read", ZELPA::kMagic, 0, true},
        {"length 256 closes", ZELPA::kMagic, 256, false},
        {"bad magic closes", 0x11AA5500, 12, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto client = connect ();
        hello (*client, kServerDevice);
        // 8 header bytes plus the stated length, capped at 300 so a huge length does not allocate
        // that much; the bytes after the header are zero.
        std::vector<Tyx::uint8> frame (8 + std::min<Tyx::uint32> (c.length, 300), 0);
        const ZELPAFrameHeader header {c.magic, c.length};
        std::memcpy (frame.data (), &header, sizeof (header));
        // Where the payload is long enough, a channel-name header from the client fills it. The
        // server accepts it without effect, so only the frame's length and magic decide the
        // outcome.
        if (c.length >= 12)
        {
            const ZELPAHeader payload = ZELPA::makeHeader (kServerDevice, ZELPA::kChannelName);   // accepted, no effect
            std::memcpy (frame.data () + 8, &payload, sizeof (payload));
        }
        ASSERT_TRUE (client->send (frame));
        settle ();
        if (c.stays)
        {
            EXPECT_EQ (server->countConnections (), 1);
            EXPECT_TRUE (sendName (kServerDevice, 7));
            EXPECT_TRUE (receivesName (*client, 7));
        }
        else
        {
            EXPECT_EQ (server->countConnections (), 0);
            EXPECT_TRUE (client->isClosedByPeer (1000));
        }
        server->removeAllConnections ();
    }
}

// The first 5 bytes split the 8-byte frame header. The next 20 split the payload. The hello counts
// only once its last byte arrives.
TEST_F (ZELPAServerTest, AFrameInTwoSegmentsIsReadOnceComplete)
{
    auto client = connect ();
    const std::vector<Tyx::uint8> frame = frameOf (ZELPA::makeHello (kServerDevice, "split", "id"));
    ASSERT_TRUE (client->send (frame.data (), 5));
    settle ();
    ASSERT_TRUE (client->send (frame.data () + 5, 20));
    settle ();
    EXPECT_TRUE (sendName (kServerDevice, 1));
    EXPECT_TRUE (receiveFrames (*client, 100).empty ()) << "the hello is not complete yet";
    ASSERT_TRUE (client->send (frame.data () + 25, frame.size () - 25));
    settle ();
    EXPECT_TRUE (sendName (kServerDevice, 3));
    EXPECT_TRUE (receivesName (*client, 3));
}

// Both clients leave a frame unfinished; one then closes. After kPartialFrameWait both are still
// listed. One millisecond later, the closed client's frame has waited too long and that client
// goes, while the slow client completes its frame and stays. A further wait shows the completed
// client is not dropped later.
TEST_F (ZELPAServerTest, AClientThatClosesMidFrameIsDroppedOnceTheFrameHasWaitedTooLong)
{
    auto closing = connect ();
    auto slow = connect ();
    const std::vector<Tyx::uint8> frame = frameOf (ZELPA::makeHello (kServerDevice, "part", "id"));
    ASSERT_TRUE (closing->send (frame.data (), 5));
    ASSERT_TRUE (slow->send (frame.data (), 25));
    closing->closeDelivered ();
    tick ();
    tick (NetConnection::kPartialFrameWait);
    EXPECT_EQ (server->countConnections (), 2) << "an incomplete frame may wait its time";
    ASSERT_TRUE (slow->send (frame.data () + 25, frame.size () - 25));
    tick (1);
    EXPECT_EQ (server->countConnections (), 1) << "the closed client's frame waited too long; the slow one completed";
    tick (NetConnection::kPartialFrameWait + 1);
    EXPECT_EQ (server->countConnections (), 1);
    EXPECT_TRUE (sendName (kServerDevice, 2));
    EXPECT_TRUE (receivesName (*slow, 2));
}

TEST_F (ZELPAServerTest, AHelloOfTwelveBytesGivesTheDeviceWithEmptyNames)
{
    auto client = connect ();
    // The frame carries only the first 12 bytes of the hello, that is, the header. The client is
    // still tied to the device, with empty names.
    ASSERT_TRUE (client->send (frameOf (ZELPA::makeHello (kServerDevice, "ignored", "ignored"), 12)));
    settle ();
    EXPECT_TRUE (sendName (kServerDevice, 4));
    EXPECT_TRUE (receivesName (*client, 4));
}

// Version 9, and then type 7 with version 10, are each passed over. Neither ties the client to a
// device, and neither closes it.
TEST_F (ZELPAServerTest, AHelloOfAnotherVersionOrTypeIsIgnored)
{
    auto client = connect ();
    ZELPAHello hello = ZELPA::makeHello (kServerDevice, "old", "id");
    hello.header.version = 9;
    ASSERT_TRUE (client->send (frameOf (hello)));
    hello.header.version = 10;
    hello.header.type = 7;
    ASSERT_TRUE (client->send (frameOf (hello)));
    settle ();
    EXPECT_TRUE (sendName (kServerDevice, 1));
    EXPECT_TRUE (receiveFrames (*client, 100).empty ());
    EXPECT_EQ (server->countConnections (), 1);
}

// Forty hellos for devices 1 to 40 arrive in one write. Each hello read moves the client to its
// device. After one settle the client belongs to device 32, showing that 32 frames were read; the
// next tick reads the rest and ends at device 40.
TEST_F (ZELPAServerTest, AtMost32FramesOfAClientAreReadInOneTick)
{
    auto client = connect ();
    std::vector<Tyx::uint8> frames;
    for (Tyx::uint64 device = 1; device <= 40; device++)
    {
        const std::vector<Tyx::uint8> frame = frameOf (ZELPA::makeHello (device, "many", "id"));
        frames.insert (frames.end (), frame.begin (), frame.end ());
    }
    ASSERT_TRUE (client->send (frames));
    settle ();
    EXPECT_TRUE (sendName (32, 32));
    EXPECT_TRUE (receivesName (*client, 32)) << "the 32nd hello was the last one read";
    tick ();
    EXPECT_TRUE (sendName (40, 40));
    EXPECT_TRUE (receivesName (*client, 40));
}

// A client whose peer closed is borne through ten reads that yield nothing and dropped on the
// eleventh. The twenty extra ticks show that the staying client's own quiet reads do not count
// against it.
TEST_F (ZELPAServerTest, AClosedClientIsDroppedOnItsEleventhEmptyRead)
{
    auto closing = connect ();
    auto staying = connect ();
    closing->closeDelivered ();
    for (int i = 0; i < 10; i++)
        tick ();
    EXPECT_EQ (server->countConnections (), 2) << "ten empty reads are borne";
    tick ();
    EXPECT_EQ (server->countConnections (), 1);
    for (int i = 0; i < 20; i++)
        tick ();
    EXPECT_EQ (server->countConnections (), 1) << "the empty reads were that client's own";
}

// Fills every slot, with only clients 3 and 5 left without a hello. Each newcomer takes the slot
// of the oldest silent client, which is closed. Once every listed client has said hello, a
// newcomer is closed at once, and a slot opens again only when a listed client leaves.
TEST_F (ZELPAServerTest, ANewClientTakesTheSlotOfTheOldestSilentOneAndNeverOfOneThatSaidHello)
{
    std::vector<std::unique_ptr<LoopbackSocket>> clients;
    for (int i = 0; i < ZELPAServer::kMaxConnections; i++)
        clients.push_back (connect ());
    ASSERT_EQ (server->countConnections (), ZELPAServer::kMaxConnections);
    const std::vector<Tyx::uint8> helloFrame = frameOf (ZELPA::makeHello (kServerDevice, "slot", "id"));
    for (int i = 0; i < ZELPAServer::kMaxConnections; i++)
        EXPECT_TRUE (i == 3 || i == 5 || clients[size_t (i)]->send (helloFrame));
    settle ();

    // Each newcomer is listed in the place of the oldest client still silent, which is closed.
    LoopbackSocket first;
    ASSERT_TRUE (first.connect (listener->getPort ()));
    EXPECT_TRUE (closesWithTicks (*clients[3]));
    ASSERT_TRUE (first.send (helloFrame));
    LoopbackSocket second;
    ASSERT_TRUE (second.connect (listener->getPort ()));
    EXPECT_TRUE (closesWithTicks (*clients[5]));
    ASSERT_TRUE (second.send (helloFrame));
    settle ();
    EXPECT_EQ (server->countConnections (), ZELPAServer::kMaxConnections);

    // Everyone listed said hello: a newcomer is closed at once.
    LoopbackSocket refused;
    ASSERT_TRUE (refused.connect (listener->getPort ()));
    EXPECT_TRUE (refused.isClosedByPeer (2000));
    EXPECT_EQ (server->countConnections (), ZELPAServer::kMaxConnections);
    EXPECT_TRUE (sendName (kServerDevice, 9));
    // These clients said hello and must have survived both replacements and the refusal.
    for (LoopbackSocket* kept : {clients[0].get (), clients[4].get (), clients.back ().get (), &first, &second})
        EXPECT_TRUE (receivesName (*kept, 9));

    // A slot freed by a client that left goes to the next newcomer.
    clients.front ()->close ();
    // Eleven ticks match the eleven empty reads after which a closed client is dropped.
    for (int i = 0; i < 11; i++)
        tick ();
    ASSERT_EQ (server->countConnections (), ZELPAServer::kMaxConnections - 1);
    auto another = connect ();
    EXPECT_EQ (server->countConnections (), ZELPAServer::kMaxConnections);
}

// One client with a 4096-byte receive buffer never reads. Full-size frames are sent until the
// server drops that client. The reader drains throughout and must in the end get every frame
// exactly once and in order.
TEST_F (ZELPAServerTest, AClientThatNeverReadsIsDroppedWhileAnotherGetsEveryFrame)
{
    auto stuck = std::make_unique<LoopbackSocket> ();
    ASSERT_TRUE (stuck->connect (listener->getPort (), 4096));
    ASSERT_TRUE (waitForConnections (1));
    auto reader = connect ();
    hello (*stuck, kServerDevice);
    hello (*reader, kServerDevice);
    ::fcntl (reader->native (), F_SETFL, ::fcntl (reader->native (), F_GETFL) | O_NONBLOCK);

    Tyx::uint8 payload[ZELPA::kMaxPayload] = {};
    const ZELPAHeader header = ZELPA::makeHeader (kServerDevice, ZELPA::kMeters);
    std::memcpy (payload, &header, sizeof (header));
    std::vector<Tyx::uint8> received;
    Tyx::uint32 sent = 0;
    const auto drain = [&] {
        Tyx::uint8 block[65536];
        for (ssize_t got; (got = ::recv (reader->native (), block, sizeof (block), 0)) > 0;)
            received.insert (received.end (), block, block + got);
    };
    // Each payload carries its number, so a lost or repeated frame shows.
    while (server->countConnections () == 2 && sent < 200000)
    {
        // The frame number sits just after the 12-byte header; it is read back at offset 8 + 12,
        // past the frame header.
        std::memcpy (payload + 12, &sent, sizeof (sent));
        ASSERT_TRUE (server->send (kServerDevice, payload, sizeof (payload)));
        sent++;
        drain ();
        // A tick every 64 sends lets the server flush its queues and notice the stuck client; the
        // 200000 cap ends the loop if that client is never dropped.
        if (sent % 64 == 0)
            tick ();
    }
    EXPECT_EQ (server->countConnections (), 1) << "the client that never reads is dropped";
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (5);
    // Every frame is kMaxFrame bytes, so the reader is complete at sent times kMaxFrame.
    while (received.size () < sent * size_t (ZELPA::kMaxFrame) && std::chrono::steady_clock::now () < deadline)
    {
        tick ();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        drain ();
    }
    ASSERT_EQ (received.size (), sent * size_t (ZELPA::kMaxFrame));
    for (Tyx::uint32 i = 0; i < sent; i++)
    {
        Tyx::uint32 number = 0;
        std::memcpy (&number, received.data () + i * ZELPA::kMaxFrame + 8 + 12, sizeof (number));
        ASSERT_EQ (number, i);
    }
    EXPECT_TRUE (stuck->isOpen ());
}

// A discovery record is 138 bytes: an 8-byte frame header and a 130-byte payload. Sizes 137, 139
// and 8 are refused. So is a 138-byte datagram whose header claims 129, and only the exact record
// is listed, stamped with the clock's time.
TEST_F (ZELPAServerTest, DiscoveryTakesRecordsOfExactly138Bytes)
{
    const DiscoverMeEvent record = ZELPA::makeDiscoverMe (0x99, "studio-desk");
    for (size_t size : {size_t (137), size_t (139), size_t (8)})
    {
        SCOPED_TRACE (size);
        discover (datagram (record, size));
        EXPECT_EQ (server->countDiscoveryEntries (), 0);
    }
    ZELPAFrameHeader wrongLength {ZELPA::kMagic, 129};
    std::vector<Tyx::uint8> bytes = datagram (record, 138);
    std::memcpy (bytes.data (), &wrongLength, sizeof (wrongLength));
    discover (bytes);
    EXPECT_EQ (server->countDiscoveryEntries (), 0);

    Tyx::Testing::MessageRecorder recorder;
    server->addObserver (&recorder);
    discover (datagram (record, 138));
    server->removeObserver (&recorder);
    ASSERT_EQ (server->countDiscoveryEntries (), 1);
    EXPECT_EQ (ZELPA::readText (server->getDiscoveryEntry (0)->senderName, 114), "studio-desk");
    EXPECT_EQ (+server->getDiscoveryEntry (0)->lastHeard, Tyx::uint32 (clock->now ()));
    // One "changed" notification for the one new entry.
    EXPECT_EQ (recorder.count ("changed"), 1);
}

// Sixty times four junk datagrams, 240 in all, come before the record: sizes 1 to 60 of filler, a
// record cut to 137, one padded to 139, and one with a spoiled magic. A single round must read
// through all of them.
TEST_F (ZELPAServerTest, ADiscoveryRoundReadsPastJunkToTheRecordsBehindIt)
{
    LoopbackSocket peer;
    ASSERT_TRUE (peer.openDatagram ());
    const DiscoverMeEvent record = ZELPA::makeDiscoverMe (0x42, "behind the junk");
    std::vector<Tyx::uint8> wrongMagic = datagram (record, 138);
    // Flipping every bit of the first byte spoils the magic while leaving the size and payload
    // right.
    wrongMagic[0] ^= 0xFF;
    for (int i = 0; i < 60; i++)
    {
        for (const std::vector<Tyx::uint8>& junk : {std::vector<Tyx::uint8> (1 + i, 0xA5), datagram (record, 137),
                                                     datagram (record, 139), wrongMagic})
            ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), junk.data (), junk.size ()));
    }
    const std::vector<Tyx::uint8> bytes = datagram (record, 138);
    ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), bytes.data (), bytes.size ()));
    // Loopback hands a datagram to the receiving socket's queue within sendto.
    tick (ZELPAServer::kDiscoveryPeriod + 1);
    ASSERT_EQ (server->countDiscoveryEntries (), 1) << "240 junk datagrams, then the record: one round";
    EXPECT_EQ (ZELPA::readText (server->getDiscoveryEntry (0)->senderName, 114), "behind the junk");
}

TEST_F (ZELPAServerTest, ARoundHearsARecordBehindFiveSecondsOfAJunkStream)
{
    // About 390 junk datagrams a second between two rounds, then the record: all of it waits for the round.
    constexpr int kJunk = 390 * int (ZELPAServer::kDiscoveryPeriod / 1000);
    LoopbackSocket peer;
    ASSERT_TRUE (peer.openDatagram ());
    const std::vector<Tyx::uint8> junk (40, 0xA5);
    for (int i = 0; i < kJunk; i++)
        ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), junk.data (), junk.size ()));
    const std::vector<Tyx::uint8> bytes = frameOf (ZELPA::makeDiscoverMe (0x42, "late in the round"));
    ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), bytes.data (), bytes.size ()));
    tick (ZELPAServer::kDiscoveryPeriod + 1);
    ASSERT_EQ (server->countDiscoveryEntries (), 1);
    EXPECT_EQ (ZELPA::readText (server->getDiscoveryEntry (0)->senderName, 114), "late in the round");
}

TEST_F (ZELPAServerTest, DiscoveryTakesNothingButDiscoveryRecords)
{
    // A parameter value padded to a discovery datagram's size.
    const ZELPAParamValue value = ZELPA::makeParamValue (kServerDevice, 3, 0.5, "in1,0");
    std::vector<Tyx::uint8> bytes = frameOf (value);
    bytes.resize (138, 0);
    // A header claiming 130, the payload length of a real record, so only the payload's type and
    // version can refuse it.
    const ZELPAFrameHeader header {ZELPA::kMagic, 130};
    std::memcpy (bytes.data (), &header, sizeof (header));
    discover (bytes);
    EXPECT_EQ (server->countDiscoveryEntries (), 0);

    DiscoverMeEvent oldVersion = ZELPA::makeDiscoverMe (1, "old");
    // A record of version 9 is refused even though its size and type are right.
    oldVersion.header.version = 9;
    discover (frameOf (oldVersion));
    EXPECT_EQ (server->countDiscoveryEntries (), 0);
}

// Each discover call moves the clock 5001 ms. "kept" is heard in every round. "gone" is last heard
// at the start, so by 10002 ms it has been silent for more than ten seconds and is removed.
// Hearing "kept" again is not a change; the single "changed" is the removal.
TEST_F (ZELPAServerTest, ARecordHeardAgainIsKeptAndOneNotHeardForTenSecondsGoes)
{
    discover (frameOf (ZELPA::makeDiscoverMe (1, "kept")));
    discover (frameOf (ZELPA::makeDiscoverMe (2, "gone")));
    ASSERT_EQ (server->countDiscoveryEntries (), 2);
    const Tyx::int64 goneHeard = clock->now ();

    Tyx::Testing::MessageRecorder recorder;
    server->addObserver (&recorder);
    // Each round is 5001 ms after the last: "kept" is heard in each, "gone" never again.
    discover (frameOf (ZELPA::makeDiscoverMe (1, "kept")));
    EXPECT_EQ (server->countDiscoveryEntries (), 2);
    EXPECT_EQ (clock->now () - goneHeard, 5001);
    discover (frameOf (ZELPA::makeDiscoverMe (1, "kept")));
    EXPECT_EQ (clock->now () - goneHeard, 10002);
    server->removeObserver (&recorder);
    ASSERT_EQ (server->countDiscoveryEntries (), 1);
    EXPECT_EQ (ZELPA::readText (server->getDiscoveryEntry (0)->senderName, 114), "kept");
    EXPECT_EQ (recorder.count ("changed"), 1);
}

// Each round sends kMaxDatagramsPerRound new names from one socket, for enough rounds to exceed
// the entry limit by 10 names. Entries beyond kMaxDiscoveryEntries must be ignored rather than
// replacing older ones.
TEST_F (ZELPAServerTest, NewSendersBeyondTheLimitAreIgnored)
{
    LoopbackSocket peer;
    ASSERT_TRUE (peer.openDatagram ());
    for (int round = 0; round * ZELPAServer::kMaxDatagramsPerRound < ZELPAServer::kMaxDiscoveryEntries + 10; round++)
    {
        for (int i = 0; i < ZELPAServer::kMaxDatagramsPerRound; i++)
        {
            const std::string name = "peer " + std::to_string (round * ZELPAServer::kMaxDatagramsPerRound + i);
            const std::vector<Tyx::uint8> bytes = frameOf (ZELPA::makeDiscoverMe (1, name.c_str ()));
            ASSERT_TRUE (peer.sendTo (server->getDiscoveryPort (), bytes.data (), bytes.size ()));
        }
        tick (1000);       // within the expiry: every record read counts
        clock->advance (ZELPAServer::kDiscoveryPeriod);
        server->idle ();
    }
    EXPECT_EQ (server->countDiscoveryEntries (), ZELPAServer::kMaxDiscoveryEntries);
}

TEST_F (ZELPAServerTest, AnIdleListenerNeverWakes)
{
    // Waiting for the connection means the listener thread has already run and gone back to
    // waiting.
    auto client = connect ();       // the thread has run a round and waits again
    const long before = threadWakeups ("NetParamListener");
    ASSERT_GE (before, 0);
    // A window in which a listener that looks at a flag every 100 ms would wake at least twice.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    // threadWakeups counts how often the named thread woke; at most one wakeup in 300 ms means it
    // sleeps until there is work.
    EXPECT_LE (threadWakeups ("NetParamListener") - before, 1);
}

TEST_F (ZELPAServerTest, AnIncompleteFrameDoesNotKeepTheListenerAndTheGUIThreadBusy)
{
    auto client = connect ();
    hello (*client, kServerDevice);
    const std::vector<Tyx::uint8> frame = frameOf (ZELPA::makeHello (kServerDevice, "half", "id"));
    // Four bytes are fewer than the 8-byte frame header, so no frame can be read yet.
    ASSERT_TRUE (client->send (std::vector<Tyx::uint8> (frame.begin (), frame.begin () + 4)));
    // No tick: only the loop's queue, as between ticks. The bytes stay readable; each serve finds no whole frame.
    Tyx::ISignalHandler* handler = GetSignalHandler ();
    const long before = threadWakeups ("NetParamListener");
    ASSERT_GE (before, 0);
    // For 200 ms only pending signals are dispatched, without ticks. The half frame must not make
    // the listener wake over and over.
    const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (200);
    while (std::chrono::steady_clock::now () < end)
        if (handler->waitForPending (5))
            handler->dispatchPending ();
    EXPECT_LE (threadWakeups ("NetParamListener") - before, 3);
    // The rest comes: the frame is read and the client stays.
    ASSERT_TRUE (client->send (std::vector<Tyx::uint8> (frame.begin () + 4, frame.end ())));
    settle ();
    EXPECT_EQ (server->countConnections (), 1);
}

TEST_F (ZELPAServerTest, AListenerWhosePortIsTakenListensThereOnceItIsFree)
{
    // Stops the fixture's listener so that its port is free before another one is set up.
    listener->stop ();
    listener = nullptr;
    // Another program listens on the port.
    const int taken = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE (taken, 0);
    const int on = 1;
    ASSERT_EQ (::setsockopt (taken, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on)), 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    // Port 0 lets the system pick a free loopback port; getsockname then reads back which one it
    // chose.
    ASSERT_EQ (::bind (taken, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    ASSERT_EQ (::listen (taken, 4), 0);
    ASSERT_EQ (::getsockname (taken, reinterpret_cast<sockaddr*> (&address), &length), 0);
    const Tyx::uint16 port = ntohs (address.sin_port);
    RemoteSettings settings = server->getSettings ();
    settings.port = port;
    // The server is pointed at the taken port before a new listener starts.
    server->reconfigure (settings);

    listener = Tyx::makeAuto<ZELPAListener> (server);
    listener->start ();
    // Port 0 means the listener is not bound. It must not fall back to a port of the system's
    // choosing.
    EXPECT_EQ (listener->getPort (), 0) << "not bound while the port is taken";
    const long before = threadWakeups ("NetParamListener");
    ASSERT_GE (before, 0);
    // A window in which the thread tries again about three times; one that spun would wake thousands of times.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_LE (threadWakeups ("NetParamListener") - before, 10);
    EXPECT_EQ (listener->getPort (), 0) << "never listening on a port of the system's choice";

    ::close (taken);
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (2);
    // Waits up to two seconds for the listener's next try to bind the port that is now free.
    while (listener->getPort () != port && std::chrono::steady_clock::now () < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_EQ (listener->getPort (), port);
    auto client = connect ();
    hello (*client, kServerDevice);
    EXPECT_TRUE (sendName (kServerDevice, 4));
    EXPECT_TRUE (receivesName (*client, 4));
}

TEST_F (ZELPAServerTest, AListenerOutOfDescriptorsPausesSaysWhyOnceServesItsClientsAndAcceptsWhenTheyAreFree)
{
    // Skipped under the address sanitizer, for the reason the message gives.
    if (Tyx::Testing::kAddressSanitizer)
        GTEST_SKIP () << "the sanitizers' type check cannot read memory while the descriptors are used up";
    auto settled = connect ();
    hello (*settled, kServerDevice);
    // Opened now: while the descriptors are used up nothing can be opened, and the capture needs a file too.
    ThreadProcessorTime listenerTime ("NetParamListener");
    ASSERT_TRUE (listenerTime.isOpen ());
    ASSERT_GE (listenerTime.milliseconds (), 0);
    // Warnings go to standard error; the test's own failures to standard output stay in sight.
    testing::internal::CaptureStderr ();
    // A window long enough for several of the listener's pauses; one that spun would use most of it.
    constexpr int kWindow = 500;
    // Uses up the descriptors with one connection queued. The listener must not spin, must list no
    // one new, and must keep serving the client it has. Depending on stopMeanwhile, it must then
    // either stop within kStopWait while still short of descriptors, or accept the queued client
    // once descriptors are free again.
    const auto runOutOfDescriptors = [&] (bool stopMeanwhile) {
        const Tyx::int32 listed = server->countConnections ();
        LoopbackSocket waiting;
        // The waiting socket is opened first, because opening one after the descriptors are used
        // up would fail.
        ASSERT_TRUE (waiting.openStream ());
        Tyx::Testing::DescriptorsUsedUp usedUp;
        ASSERT_TRUE (usedUp.isSet ());
        // The system queues the connection at the listening socket; accepting it takes a descriptor.
        ASSERT_TRUE (waiting.connectOpened (listener->getPort ()));
        const long before = listenerTime.milliseconds ();
        std::this_thread::sleep_for (std::chrono::milliseconds (kWindow));
        // Less than a fifth of the window in processor time (100 of 500 ms) shows the listener
        // paused rather than retried in a loop.
        EXPECT_LT (listenerTime.milliseconds () - before, kWindow / 5) << "the listener spun";
        EXPECT_EQ (server->countConnections (), listed);
        // Meanwhile a client's frame (one the server passes over) still wakes the GUI thread between two ticks,
        // and what waits for that client goes out.
        EXPECT_TRUE (sendName (kServerDevice, 4));
        ZELPAHello ignored = ZELPA::makeHello (kServerDevice, "ignored", "id");
        // Type 7 is passed over by the server, but the frame still has to arrive and wake the GUI
        // thread.
        ignored.header.type = 7;
        ASSERT_TRUE (settled->send (frameOf (ignored)));
        const ReceivedFrame frame = awaitFrameBetweenTicks (*settled);
        EXPECT_EQ (frame.type (), ZELPA::kChannelName);
        if (stopMeanwhile)
        {
            const auto start = std::chrono::steady_clock::now ();
            listener->stop ();
            EXPECT_LT (std::chrono::steady_clock::now () - start, std::chrono::milliseconds (ZELPAListener::kStopWait));
            return;
        }
        usedUp.lift ();
        // waitForConnections must see one more client than before: the queued one, accepted once
        // descriptors are free.
        EXPECT_TRUE (waitForConnections (listed + 1)) << "the waiting client was not accepted once it could be";
    };
    runOutOfDescriptors (false);
    runOutOfDescriptors (true);
    const std::string said = testing::internal::GetCapturedStderr ();
    // Once for each run of failures: the second came after the listener had taken every waiting client again.
    const std::string line = "clients cannot be accepted";
    size_t lines = 0;
    for (size_t at = said.find (line); at != std::string::npos; at = said.find (line, at + 1))
        lines++;
    EXPECT_EQ (lines, 2u) << said;
    EXPECT_NE (said.find (std::strerror (EMFILE)), std::string::npos) << said;
}

TEST_F (ZELPAServerTest, TheListenerStopsWithinASecond)
{
    const auto start = std::chrono::steady_clock::now ();
    listener->stop ();
    // Stopping must take less than kStopWait and leave the listener reporting port 0.
    EXPECT_LT (std::chrono::steady_clock::now () - start, std::chrono::milliseconds (ZELPAListener::kStopWait));
    EXPECT_EQ (listener->getPort (), 0);
    // A second stop on a stopped listener must return without trouble.
    listener->stop ();
    LoopbackSocket late;
    // Connecting to the port that a stopped listener reports, which is 0, must fail.
    EXPECT_FALSE (late.connect (listener->getPort ()));
}

} // namespace
} // namespace Veltaron::Testing
