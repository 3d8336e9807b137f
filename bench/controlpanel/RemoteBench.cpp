// A remote client's parameter change, round trip over loopback: the client sends a parameter-value frame and
// waits for the echo that the parameter's watcher sends back, while a thread drives the server's idle without
// pause, as the 5 ms tick would with no time between ticks. Beside it, a plain poll/recv/send echo of the same
// frames on the same loopback. Counters: p50 and p99 of each side in microseconds, and their ratios
// (server / plain).

#include "BenchSupport.h"

#include "tests/controlpanel/TestMixer.h"

#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerRegistry.h"
#include "controlpanel/app/remote/NetworkWatcher.h"
#include "controlpanel/app/remote/ZELPAListener.h"
#include "controlpanel/app/remote/ZELPAServer.h"
#include "tests/support/LoopbackClient.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Veltaron;

namespace {

constexpr int kRoundTrips = 2000;
using Clock = std::chrono::steady_clock;

std::vector<Tyx::uint8> frameOf (const ZELPAParamValue& message)
{
    Tyx::uint8 bytes[ZELPA::kMaxFrame];
    return std::vector<Tyx::uint8> (bytes, bytes + ZELPA::writeFrame (&message, sizeof (message), bytes));
}

/// The percentile (0..100) of the latencies in microseconds.
double percentile (std::vector<double> values, double which)
{
    std::sort (values.begin (), values.end ());
    return values.empty () ? 0 : values[std::min (values.size () - 1, size_t (double (values.size ()) * which / 100.0))];
}

/// Sends each frame and waits for a frame of the same size back; the latencies in microseconds.
std::vector<double> roundTrips (Tyx::Testing::LoopbackSocket& client, const std::vector<Tyx::uint8>& first,
                                const std::vector<Tyx::uint8>& second)
{
    std::vector<double> latencies;
    latencies.reserve (kRoundTrips);
    for (int i = 0; i < kRoundTrips; i++)
    {
        const std::vector<Tyx::uint8>& frame = (i % 2) ? second : first;
        const auto start = Clock::now ();
        client.send (frame);
        if (client.receive (frame.size (), 2000).size () != frame.size ())
            break;
        latencies.push_back (std::chrono::duration<double, std::micro> (Clock::now () - start).count ());
    }
    return latencies;
}

/// The plain side: one thread polls the accepted socket without waiting and echoes every frame it takes.
std::vector<double> plainEcho (const std::vector<Tyx::uint8>& first, const std::vector<Tyx::uint8>& second)
{
    int listener = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address));
    ::listen (listener, 4);
    socklen_t length = sizeof (address);
    ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length);

    Tyx::Testing::LoopbackSocket client;
    client.connect (ntohs (address.sin_port));
    const int served = ::accept (listener, nullptr, nullptr);
    std::atomic<bool> running {true};
    std::thread echo ([&] {
        std::vector<Tyx::uint8> buffer (first.size ());
        while (running.load (std::memory_order_relaxed))
        {
            pollfd entry {served, POLLIN, 0};
            if (::poll (&entry, 1, 0) <= 0)
                continue;
            if (::recv (served, buffer.data (), buffer.size (), MSG_WAITALL) != ssize_t (buffer.size ()))
                return;
            ::send (served, buffer.data (), buffer.size (), MSG_NOSIGNAL);
        }
    });
    std::vector<double> latencies = roundTrips (client, first, second);
    running = false;
    echo.join ();
    ::close (served);
    ::close (listener);
    return latencies;
}

void BM_RemoteSetRoundTrip (benchmark::State& state)
{
    setenv ("VELTARON_REMOTE_ADDRESS", "127.0.0.1", 1);
    setenv ("VELTARON_REMOTE_PORT", "0", 1);
    setenv ("VELTARON_ANNOUNCE_ADDRESS", "127.0.0.1", 1);
    setenv ("VELTARON_ANNOUNCE_PORT", "9", 1);       // the discard port: nothing listens, nothing leaves
    setenv ("VELTARON_DISCOVERY_PORT", "0", 1);
    ZELPAServer* server = ZELPAServer::instance ();
    // Without a plug-in the mixer's device is the empty one, whose identifier is 0.
    auto mixers = Tyx::makeAuto<MixerRegistry> ();
    auto* mixer = static_cast<Testing::TestMixer*> (mixers->addMixer (new Testing::TestMixer (0)));
    mixer->startup ();
    server->setMixers (mixers);
    Tyx::IParameter* level = mixer->strip (0)->findParameterByTag (1);
    mixer->addNetworkWatcher (new NetworkWatcher (0, level, "in0,0,2"));
    auto listener = Tyx::makeAuto<ZELPAListener> (server);
    listener->start ();

    std::atomic<bool> running {true};
    std::thread gui ([&] {
        while (running.load (std::memory_order_relaxed))
            server->idle ();
    });
    Tyx::Testing::LoopbackSocket client;
    client.connect (listener->getPort ());
    const ZELPAHello hello = ZELPA::makeHello (0, "bench", "bench");
    Tyx::uint8 helloFrame[ZELPA::kMaxFrame];
    client.send (helloFrame, size_t (ZELPA::writeFrame (&hello, sizeof (hello), helloFrame)));
    while (!client.receive (ZELPA::kFrameHeaderSize + sizeof (ZELPAParamValue), 200).empty ())
        ;

    const std::vector<Tyx::uint8> low = frameOf (ZELPA::makeParamValue (0, 1, 0.25, "in0,0,2"));
    const std::vector<Tyx::uint8> high = frameOf (ZELPA::makeParamValue (0, 1, 0.75, "in0,0,2"));
    std::vector<double> remote;
    std::vector<double> plain;
    int64_t round = 0;
    for (auto _ : state)
    {
        Tyx::Bench::alternate (
            round++,
            [&] {
                const std::vector<double> r = roundTrips (client, low, high);
                remote.insert (remote.end (), r.begin (), r.end ());
            },
            [&] {
                const std::vector<double> p = plainEcho (low, high);
                plain.insert (plain.end (), p.begin (), p.end ());
            });
    }
    running = false;
    gui.join ();
    listener->stop ();
    server->removeAllConnections ();
    server->setMixers (nullptr);
    mixers->releaseAll ();

    const double remote50 = percentile (remote, 50), remote99 = percentile (remote, 99);
    const double plain50 = percentile (plain, 50), plain99 = percentile (plain, 99);
    state.counters["server_p50_us"] = remote50;
    state.counters["server_p99_us"] = remote99;
    state.counters["plain_p50_us"] = plain50;
    state.counters["plain_p99_us"] = plain99;
    Tyx::Bench::reportRatio (state, remote50, plain50);
    state.counters["ratio_p99"] = plain99 > 0 ? remote99 / plain99 : 0;
    state.counters["round_trips"] = double (remote.size ());
}

/// The server's tick with settled clients (said hello, took their full state, nothing to read or send) beside
/// a plain poll over the same number of idle sockets, as a plain server would ask each tick. Counters: the
/// tick and the plain poll in microseconds, and the tick with no client at all.
void BM_RemoteIdleTickWithSettledClients (benchmark::State& state)
{
    const int count = int (state.range (0));
    setenv ("VELTARON_REMOTE_ADDRESS", "127.0.0.1", 1);
    setenv ("VELTARON_REMOTE_PORT", "0", 1);
    setenv ("VELTARON_ANNOUNCE_ADDRESS", "127.0.0.1", 1);
    setenv ("VELTARON_ANNOUNCE_PORT", "9", 1);
    setenv ("VELTARON_DISCOVERY_PORT", "0", 1);
    ZELPAServer* server = ZELPAServer::instance ();
    server->removeAllConnections ();
    auto mixers = Tyx::makeAuto<MixerRegistry> ();
    auto* mixer = static_cast<Testing::TestMixer*> (mixers->addMixer (new Testing::TestMixer (0)));
    mixer->startup ();
    server->setMixers (mixers);
    mixer->addNetworkWatcher (new NetworkWatcher (0, mixer->strip (0)->findParameterByTag (1), "in0,0,2"));
    auto listener = Tyx::makeAuto<ZELPAListener> (server);
    listener->start ();

    constexpr int kTicks = 20000;
    const auto timeTicks = [server] {
        const auto start = Clock::now ();
        for (int i = 0; i < kTicks; i++)
            server->idle ();
        return std::chrono::duration<double, std::micro> (Clock::now () - start).count () / kTicks;
    };
    const double empty = timeTicks ();

    std::vector<Tyx::Testing::LoopbackSocket> clients (static_cast<size_t> (count));
    const ZELPAHello hello = ZELPA::makeHello (0, "bench", "idle");
    Tyx::uint8 helloFrame[ZELPA::kMaxFrame];
    const size_t helloSize = size_t (ZELPA::writeFrame (&hello, sizeof (hello), helloFrame));
    for (auto& client : clients)
        client.connect (listener->getPort ());
    while (server->countConnections () < count)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    for (auto& client : clients)
        client.send (helloFrame, helloSize);
    // Settled: the hellos were read and answered, and the clients took what came.
    for (int i = 0; i < 50; i++)
    {
        server->idle ();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    for (auto& client : clients)
        while (!client.receive (4096, 1).empty ())
            ;

    std::vector<pollfd> fds;
    for (auto& client : clients)
        fds.push_back ({client.native (), POLLIN, 0});
    Tyx::Bench::Turns turns;    // microseconds per tick
    for (auto _ : state)
    {
        turns.time (timeTicks, [&] {
            const auto start = Clock::now ();
            for (int i = 0; i < kTicks; i++)
                benchmark::DoNotOptimize (::poll (fds.data (), nfds_t (fds.size ()), 0));
            return std::chrono::duration<double, std::micro> (Clock::now () - start).count () / kTicks;
        });
    }
    listener->stop ();
    server->removeAllConnections ();
    server->idle ();
    server->setMixers (nullptr);
    mixers->releaseAll ();

    const double iterations = double (state.iterations ());
    state.counters["tick_us"] = turns.library / iterations;
    state.counters["plain_poll_us"] = turns.plain / iterations;
    state.counters["tick_without_clients_us"] = empty;
    Tyx::Bench::reportRatio (state, turns.library, turns.plain);
}

} // namespace

BENCHMARK (BM_RemoteSetRoundTrip)->Iterations (4)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RemoteIdleTickWithSettledClients)->Arg (1)->Arg (16)->Arg (64)->Iterations (4)->Unit (benchmark::kMillisecond);
