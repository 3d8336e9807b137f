#pragma once

#include "tyx/base/Types.h"

namespace Veltaron::ProcessorCheck {

/// The warning shown when the processor lacks SSE2.
inline constexpr const char* kNoSSE2Alert =
    "The processor on this machine does not support SSE2.\n\nSome dsp processing will not be available.";

/// Shows the warning when the system module's processor-feature mask lacks SSE2, once per run (the process);
/// true when it showed it.
bool warnWithoutSSE2 ();

} // namespace Veltaron::ProcessorCheck
