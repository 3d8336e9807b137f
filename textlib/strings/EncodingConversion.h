#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class UnicodeString;

/// Conversions between UTF-16 texts and the bytes of the four-character encodings, through ICU converters
/// that stop at the first character they cannot convert.
namespace EncodingConversion {

/// The ICU converter of an encoding code; codes without one of their own ('Syst' among them) are Mac Roman.
/// Code page 437 names ICU's "ibm-437", which differs from DOS; the callers use the DosLatinUS table for it.
const char* converterName (int32 encoding);

/// True for the codes that the 8-bit text operations accept (all but the UTF-16 ones).
bool isByteEncoding (int32 encoding);

/// Converts units into at most `room` bytes: whole characters only, stopping before the first character that
/// the encoding cannot hold or that would not fit. Answers the number of bytes written; `complete` tells
/// whether every unit was converted.
int64 encode (int32 encoding, const uchar* units, int32 count, char* out, int64 room, bool& complete);

/// Appends the decoded bytes to the text, all or nothing: kResultOk, kResultFalse when a byte sequence
/// does not convert (nothing appended), or kOutOfMemory / kInvalidArgument when the text cannot grow.
tresult decodeAppend (int32 encoding, const char* bytes, int64 count, UnicodeString& target);

} // namespace EncodingConversion
} // namespace Tyx
