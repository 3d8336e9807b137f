#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;
class Variant;

/// Turns a value into display text and, where it can, text back into a value. Made by name through the
/// formatter factories.
class IFormatter : public IUnknown
{
public:
    virtual bool isNormalized () = 0;                                  ///< works on the normalized value
    virtual bool print (String& text, const Variant& value) = 0;       ///< false: no text for the value
    virtual bool scan (Variant& value, const String& text) = 0;        ///< false: no text input

    static constexpr UIDBytes iid = uidFromText ("{08e5a60d-b0ac-4d1c-8bf6-6f9a27fe416f}");
};

} // namespace Tyx
