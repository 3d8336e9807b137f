#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class String;
class MutableCString;

/// Builds a String from single characters, appending to it once per 512 rather than once per character.
/// The owner calls flush when done (and before appending to the target itself).
class StringCollector
{
public:
    explicit StringCollector (String& target) : target (target) {}

    void add (uchar c)          ///< appends the buffer when it is full
    {
        buffer[count++] = c;
        if (count == kSize)
            flush ();
    }
    void flush ();              ///< appends what is held and empties the buffer
    int32 getCount () const { return count; }   ///< characters held, not yet appended

    static constexpr int32 kSize = 512;

private:
    String& target;
    uchar buffer[kSize];
    int32 count = 0;
};

/// Builds a MutableCString from single bytes, 512 at a time.
class CStringCollector
{
public:
    explicit CStringCollector (MutableCString& target) : target (target) {}

    void add (char c)           ///< appends the buffer when it is full
    {
        buffer[count++] = c;
        if (count == kSize)
            flush ();
    }
    void flush ();              ///< appends what is held and empties the buffer
    int32 getCount () const { return count; }   ///< bytes held, not yet appended

    static constexpr int32 kSize = 512;

private:
    MutableCString& target;
    char buffer[kSize];
    int32 count = 0;
};

} // namespace Tyx
