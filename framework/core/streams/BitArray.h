#pragma once

#include "tyx/base/BitView.h"

namespace Tyx {

/// Bit access over a byte buffer that it does not own: bit n is in byte n / 8, counted from the least
/// significant end of the byte, or from the most significant end when most-significant-bit first.
/// Indexes at or beyond the bit count, or missing data, write nothing and read false.
using BitArray = BitView;

} // namespace Tyx
