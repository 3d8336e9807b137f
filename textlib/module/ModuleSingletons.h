#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx::Module {

/// The process-wide objects that the module entry releases at its end, in this order.
enum class Singleton
{
    EmptyString,
    UnicodeUtilities,
    ConstantStrings,
    ConstantCStrings,
    Count
};

/// The slot of a singleton: null until its getter makes it; holds one reference.
IUnknown*& singletonSlot (Singleton which);

/// Releases every singleton in order and empties its slot (the module entry's end).
void releaseSingletons ();

/// The handle the module entry was started with, or null before that.
void* getModuleHandle ();

} // namespace Tyx::Module
