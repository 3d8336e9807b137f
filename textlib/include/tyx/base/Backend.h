#pragma once

// Where the framework base sends what it cannot do itself. The text library's build (and the module
// stand-ins) link the native back end; the program's build links the one over the system module.

#include "tyx/threading/SyncPrimitive.h"

namespace Tyx::Backend {

void printText (const char* text);              ///< one whole debug text
void breakPoint ();                              ///< stops in a debugger when one asks for it
void reportWarning (const char* text);           ///< a warning, without its trailing line ends
Threading::ISyncPrimitive* createSyncPrimitive (UIDRef classID, const char* name, int32 flags);

} // namespace Tyx::Backend
