#pragma once

#include "tyx/strings/String.h"

namespace Tyx {

/// A text turned into a name every file system takes (the system's file utilities decide what is legal): the
/// folder and file names made from vendor, class and application names. An empty text becomes "_".
class LegalFileName : public String
{
public:
    explicit LegalFileName (const String& text);
};

} // namespace Tyx
