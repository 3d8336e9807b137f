#pragma once

// IContainer lives in the contract folder, beside IUnknownList (the GUI module fills such lists); the core's
// files include it by either name.
#include "tyx/core/containers/IContainer.h"
