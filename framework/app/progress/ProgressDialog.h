#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IProgressNotify.h"

namespace Tyx {

class String;

/// The GUI module's progress dialog ("Tyx:ProgressDialog"), made by name and titled; null when the module offers
/// none, and the work then runs without one.
AutoPtr<IProgressNotify> newProgressDialog (const String& title);

} // namespace Tyx
