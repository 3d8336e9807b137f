#pragma once

// The network module's exported functions. The getter hands out the service without a reference for the caller.

#include "tyx/base/Types.h"

#if defined(TYX_BUILDING_NET)
#define TYX_NET_API __attribute__ ((visibility ("default")))
#else
#define TYX_NET_API
#endif

namespace Tyx {
class INetwork;
} // namespace Tyx

extern "C" {

/// Reason 1: the module starts; reason 2: it ends. Always 1.
TYX_NET_API int TyxModuleMain (void* moduleHandle, int reason);

/// The network service: sockets, the local address and its text.
TYX_NET_API Tyx::INetwork* GetNetwork ();

} // extern "C"
