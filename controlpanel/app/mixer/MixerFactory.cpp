#include "controlpanel/app/mixer/MixerFactory.h"

#include <map>
#include <mutex>

namespace Veltaron {

namespace {

struct Creators
{
    std::mutex lock;    // static initialisers of several files may run in any order, tests register at run time
    std::map<int32_t, MixerFactory::Creator> byModel;
};

/// The two codes of the second bus-powered model share one creator.
int32_t keyOf (int32_t modelCode)
{
    return modelCode == 261 ? 260 : modelCode;
}

Creators& creators ()
{
    static Creators theCreators;
    return theCreators;
}

} // namespace

bool MixerFactory::registerCreator (int32_t modelCode, Creator creator)
{
    Creators& all = creators ();
    std::lock_guard<std::mutex> guard (all.lock);
    if (creator)
        all.byModel[keyOf (modelCode)] = creator;
    else
        all.byModel.erase (keyOf (modelCode));
    return true;
}

MixerFactory::Creator MixerFactory::findCreator (int32_t modelCode)
{
    Creators& all = creators ();
    std::lock_guard<std::mutex> guard (all.lock);
    auto found = all.byModel.find (keyOf (modelCode));
    return found != all.byModel.end () ? found->second : nullptr;
}

MixerComponent* MixerFactory::createMixer (int32_t modelCode, uint64_t deviceID)
{
    Creator creator = findCreator (modelCode);
    return creator ? creator (deviceID) : nullptr;
}

} // namespace Veltaron
