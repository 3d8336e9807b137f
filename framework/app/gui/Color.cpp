// The name conversions of the header-only Color: the graphics helper of the GUI module knows the names.

#include "tyx/app/gui/Color.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

namespace {

constexpr int32 kNameSize = 255;

} // namespace

String Color::toString () const
{
    uchar buffer[kNameSize + 1] = {};
    GetGraphicsHelper ()->colorToName (*this, buffer, kNameSize);
    return String (buffer);
}

bool Color::fromString (const String& text)
{
    MutableCString name (text, Encoding::kUTF8);
    name.truncate (kNameSize);
    return GetGraphicsHelper ()->colorFromName (name.str (), *this);
}

} // namespace Tyx
