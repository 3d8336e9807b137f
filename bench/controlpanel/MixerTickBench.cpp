// One interface mixer's 30 ms timer task (the metering tick and the device's idle work) over the simulated
// interface, its window open on the shipped theme, so every strip has its EQ display, its dynamics displays and
// its meters. Beside it, plain code doing the same record work on the same device: the meter block read, one
// EQ coefficient record per strip (the bands the strips sent last) and the remote meter message. Counters: the
// CPU time of one tick and of the plain round in microseconds (the thread's own clock, so the simulator's thread
// is not counted), and their ratio (tick / plain).

#include "BenchSupport.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/devicehost/DeviceManagerModule.h"
#include "app/components/CurrentTheme.h"
#include "controlpanel/app/mixer/MixerFactory.h"
#include "controlpanel/app/mixer/MixerRegistry.h"
#include "controlpanel/app/remote/ZELPAServer.h"
#include "core/url/Url.h"
#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/mixer/meters/MeterTick.h"
#include "controlpanel/mixer/mixers/OrvantixComponent.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/ITheme.h"
#include "veltaron/DeviceInterface.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Veltaron;

namespace {

constexpr uint64_t kOX2Device = 0x1001;
constexpr uint64_t kOX8Device = 0x1002;

/// The calling thread's CPU time in microseconds.
double threadMicroseconds ()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return double (now.tv_sec) * 1e6 + double (now.tv_nsec) / 1e3;
}

/// A path relative to this executable's folder.
std::string besideExecutable (const char* relative)
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink ("/proc/self/exe", error);
    return (executable.parent_path () / relative).lexically_normal ().string ();
}

int callGuiModuleMain (int reason)
{
    void* library = dlopen ("libtyxgui.so", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return 0;
    auto entry = reinterpret_cast<int (*) (void*, int)> (dlsym (library, "TyxModuleMain"));
    const int result = entry ? entry (library, reason) : 0;
    dlclose (library);
    return result;
}

/// The simulator with an OX 2 and an OX 8 in a plug-in folder of a temporary tree (which HOME and XDG_* point
/// at), the GUI module started, the shipped theme current and the remote-control server made (loopback, no
/// client), as the running program has them.
class Environment
{
public:
    static Environment& get ()
    {
        static Environment environment;
        return environment;
    }

    bool isReady () const { return ready; }

    /// The model's mixer for the device, started and with its window open; made on first use.
    OrvantixComponent* mixer (int32_t model, uint64_t deviceID)
    {
        if (auto* existing = static_cast<OrvantixComponent*> (mixers->findMixer (deviceID)))
            return existing;
        auto* made = static_cast<OrvantixComponent*> (mixers->addMixer (MixerFactory::createMixer (model, deviceID)));
        if (!made)
            return nullptr;
        made->startup ();
        made->prepareWindow ();
        made->openWindow ();
        return made;
    }

private:
    Environment ()
    {
        const char* base = getenv ("TMPDIR");
        std::string pattern = std::string (base && *base ? base : "/tmp") + "/tyx-tickbench-XXXXXX";
        if (!mkdtemp (pattern.data ()))
            return;
        root = pattern;
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv (variable, root.c_str (), 1);
        const std::string devices = root + "/Devices";
        std::filesystem::create_directories (devices);
        std::error_code error;
        std::filesystem::copy_file (besideExecutable (VELTARON_SIMULATOR_RELATIVE_PATH),
                                    devices + "/orvantix-simulator.bundle", error);
        if (error)
            return;
        setenv ("VELTARON_DEVICE_FOLDER", devices.c_str (), 1);
        setenv ("VELTARON_SIM_DEVICES", "256:1001,258:1002", 1);
        setenv ("VELTARON_REMOTE_ADDRESS", "127.0.0.1", 1);
        setenv ("VELTARON_REMOTE_PORT", "0", 1);
        setenv ("VELTARON_ANNOUNCE_ADDRESS", "127.0.0.1", 1);
        setenv ("VELTARON_ANNOUNCE_PORT", "9", 1);   // the discard port: nothing listens, nothing leaves
        setenv ("VELTARON_DISCOVERY_PORT", "0", 1);
        if (callGuiModuleMain (1) != 1)
            return;

        DeviceManagerFactory* factory = DeviceManagerFactory::instance ();
        factory->scan (devices);
        for (int32_t i = 0; i < factory->countModules (); i++)
        {
            DeviceManagerModule* module = factory->getModule (i);
            if (!module->load () || module->getManager ()->open () != 0)
                return;
        }
        Tyx::Url location;
        location.fromPOSIXPath (besideExecutable (TYX_SHIPPED_THEME_RELATIVE_PATH).c_str (), Tyx::IUrl::kFolder);
        if (::GetThemeManager ()->loadTheme (theme, location, Tyx::CString ("OXcontrolpanel"), nullptr, nullptr) != Tyx::kResultOk)
            return;
        Tyx::setCurrentTheme (theme);
        ZELPAServer* server = ZELPAServer::instance ();
        if (server)
            server->setMixers (mixers);
        ready = server != nullptr;
    }

    ~Environment ()
    {
        if (ZELPAServer* server = ZELPAServer::peekInstance ())
            server->setMixers (nullptr);
        mixers->releaseAll ();
        if (DeviceManagerFactory* factory = DeviceManagerFactory::peekInstance ())
            for (int32_t i = 0; i < factory->countModules (); i++)
                factory->getModule (i)->unload ();
        Tyx::setCurrentTheme (nullptr);
        if (theme)
        {
            ::GetThemeManager ()->unloadTheme (theme);
            theme->release ();
        }
        callGuiModuleMain (2);
        if (!root.empty ())
        {
            std::error_code error;
            std::filesystem::remove_all (root, error);
        }
    }

    std::string root;
    Tyx::ITheme* theme = nullptr;
    bool ready = false;
    Tyx::AutoPtr<MixerRegistry> mixers = Tyx::makeAuto<MixerRegistry> ();   ///< as the application's
};

/// What the tick does with the device, done plainly: the meter block, one coefficient record per strip with
/// the bands the strip hands the tick, and the remote meter message.
class PlainTick
{
public:
    explicit PlainTick (OrvantixComponent& mixer) : device (mixer.getDevice ()), info (mixer.getDeviceInfo ())
    {
        for (Tyx::int32 i = 0; i < mixer.getChannelList ().count (); i++)
            if (ChannelComponent* strip = mixer.getChannel (i))
            {
                EQCoefficientsRecord record;
                record.number = strip->getNumber ();
                record.channelType = strip->getChannelType ();
                for (int32_t band = 0; band < 4; band++)
                    strip->getEQBand (band, record.bands[band]);
                records.push_back (record);
            }
    }

    void run ()
    {
        MeterBlockRecord block;
        (void) device->getProperty (&block, sizeof (block));
        for (const EQCoefficientsRecord& record : records)
        {
            EQCoefficientsRecord copy = record;
            (void) device->setProperty (&copy, sizeof (copy));
        }
        uint8_t message[MeterTick::kMessageSize];
        MeterTick::buildMessage (block, info, device->getDeviceID (), message);
        benchmark::DoNotOptimize (message);
    }

private:
    IDevice* device;
    DeviceInfoRecord info;
    std::vector<EQCoefficientsRecord> records;
};

void runTick (benchmark::State& state, int32_t model, uint64_t deviceID)
{
    Environment& environment = Environment::get ();
    OrvantixComponent* mixer = environment.isReady () ? environment.mixer (model, deviceID) : nullptr;
    if (!mixer || !mixer->getWindow ())
    {
        state.SkipWithError ("the simulated interface, the theme or the mixer window is missing");
        return;
    }
    for (int i = 0; i < 10; i++)    // the first ticks compute every band
        mixer->onIdleTimer ();
    PlainTick plain (*mixer);

    auto timed = [] (auto&& work) {
        const double start = threadMicroseconds ();
        work ();
        return threadMicroseconds () - start;
    };
    Tyx::Bench::Turns turns;    // in microseconds
    for (auto _ : state)
        turns.time ([&] { return timed ([&] { mixer->onIdleTimer (); }); },
                    [&] { return timed ([&] { plain.run (); }); });
    const int64_t rounds = turns.rounds;
    const double tick = rounds ? turns.library / double (rounds) : 0;
    const double plainRound = rounds ? turns.plain / double (rounds) : 0;
    state.counters["tick_cpu_us"] = tick;
    state.counters["plain_cpu_us"] = plainRound;
    state.counters["strips"] = double (mixer->getChannelList ().count ());
    Tyx::Bench::reportRatio (state, tick, plainRound);
}

void BM_MixerTickOX2 (benchmark::State& state)
{
    runTick (state, kModelOX2, kOX2Device);
}

void BM_MixerTickOX8 (benchmark::State& state)
{
    runTick (state, kModelOX8, kOX8Device);
}

} // namespace

BENCHMARK (BM_MixerTickOX2)->Iterations (3000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MixerTickOX8)->Iterations (3000)->Unit (benchmark::kMicrosecond);
