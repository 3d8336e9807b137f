#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class IStream;

/// Writes all `size` bytes in pieces of at most kWritePiece, as one int32 write cannot take more than 2 GiB:
/// true only when the stream took every byte of every piece. A short write is a failure, as a stream that takes
/// fewer bytes than asked ran out of room; a negative size or null bytes with a positive size fail too.
[[nodiscard]] bool writeFully (IStream& stream, const void* data, int64 size);

/// The largest piece writeFully hands to one write.
inline constexpr int32 kWritePiece = 1 << 20;

} // namespace Tyx
