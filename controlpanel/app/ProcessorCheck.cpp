#include "controlpanel/app/ProcessorCheck.h"

#include "app/gui/Alert.h"
#include "tyx/strings/String.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <atomic>

namespace Veltaron::ProcessorCheck {

namespace {

std::atomic<bool> warned {false};

Tyx::uint32 readFeatures ()
{
    Tyx::ISystem* system = GetSystem ();
    // Without the system module nothing is known: assume the processor the program was built for.
    return system ? system->getProcessorFeatures () : Tyx::uint32 (Tyx::ISystem::kProcessorSSE2);
}

} // namespace

bool warnWithoutSSE2 ()
{
    if (readFeatures () & Tyx::ISystem::kProcessorSSE2)
        return false;
    if (warned.exchange (true))
        return false;
    Tyx::Alert::showWarning (Tyx::String (kNoSSE2Alert));
    return true;
}

} // namespace Veltaron::ProcessorCheck
