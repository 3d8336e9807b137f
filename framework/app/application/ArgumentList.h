#pragma once

#include "tyx/base/Types.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// The program's command-line arguments as framework strings, the program path first. Made by the entry point
/// before the module main runs and handed on to the application's processCommandLine.
///
/// Arguments are decoded as UTF-8, so a path with non-ASCII letters arrives whole; a byte that is no part of a
/// valid sequence stands for itself (Latin-1), so nothing is lost or cut. ASCII arguments are unchanged.
class ArgumentList
{
public:
    /// One string per text, in order; a count of 0 or less (or no texts) gives an empty list with count 0.
    ArgumentList (int32 count, const char* const* texts);
    ~ArgumentList ();
    ArgumentList (const ArgumentList&) = delete;
    ArgumentList& operator= (const ArgumentList&) = delete;

    int32 count = 0;             ///< the number of arguments, the program path included
    String* arguments = nullptr; ///< the arguments in command-line order; null when count is 0

    /// The argument at an index; the empty text outside 0..count-1.
    const String& at (int32 index) const;

    /// The text of 8-bit bytes read as UTF-8, with each byte of an invalid sequence taken as Latin-1.
    static String decode (const char* text);
};

} // namespace Tyx
