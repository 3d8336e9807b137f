#pragma once

#include "tyx/strings/String.h"

namespace Tyx {

/// Builds a bounded list of lines into a text: the first `limit` lines, then one ellipsis for the rest.
class LineListBuilder
{
public:
    explicit LineListBuilder (String& target);     ///< borrows the target

    /// Appends the line (after a separator unless it is the first) while below the limit; at the limit a
    /// separator and the ellipsis once; nothing beyond. Every call counts.
    void append (const String& line);
    bool isFull () const { return count >= limit; }     ///< the limit has been reached

    void setLimit (int32 value) { limit = value; }
    void setSeparator (const String& text) { separator = text; }
    void setEllipsis (const String& text) { ellipsis = text; }
    int32 getCount () const { return count; }

private:
    int32 limit = 20;
    String separator {"\n"};
    String ellipsis {"..."};
    String* target;
    int32 count = 0;
};

} // namespace Tyx
