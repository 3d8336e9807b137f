#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IString;
class String;

/// A tagged value: empty, a 64-bit integer, a double, a string or an object.
/// A Variant either borrows its string or object or, with the shared bit, holds a reference of its own.
class Variant
{
public:
    enum Type : uint16
    {
        kEmpty = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4
    };

    static constexpr uint16 kTypeMask = 0x0f;
    static constexpr uint16 kShared = 0x10;         ///< holds a reference to its string or object

    Variant () : lValue (0) {}
    Variant (int64 v) : lValue (v), type (kInt) {}
    Variant (int32 v) : lValue (v), type (kInt) {}
    Variant (double v) : fValue (v), type (kFloat) {}
    Variant (IString* s, bool share = false) : string (s), type (kString) { if (share) this->share (); }
    Variant (IUnknown* o, bool share = false) : object (o), type (kObject) { if (share) this->share (); }
    Variant (const String& s, bool share = false);  ///< borrows the String's text unless asked to share it
    Variant (const Variant& other);
    ~Variant () { clear (); }

    Variant& operator= (const Variant& other);

    /// Releases an owned reference and makes the Variant empty.
    void clear ();
    /// Makes a borrowed string or object a held one (a reference of its own); nothing when already shared.
    Variant& share ();

    uint16 getType () const { return type & kTypeMask; }
    uint16 getTypeWord () const { return type; }
    bool isShared () const { return (type & kShared) != 0; }
    bool isEmpty () const { return getType () == kEmpty; }
    bool isInt () const { return getType () == kInt; }
    bool isFloat () const { return getType () == kFloat; }
    bool isString () const { return getType () == kString; }
    bool isObject () const { return getType () == kObject; }

    int64 getInt () const { return isInt () ? lValue : 0; }
    double getFloat () const { return isFloat () ? fValue : 0.0; }
    IString* getString () const { return isString () ? string : nullptr; }
    IUnknown* getObject () const { return isObject () ? object : nullptr; }
    int64 getRawValue () const { return lValue; }

    /// The value as a number: an integer or a double; anything else is 0.
    double asDouble () const;
    /// The value as a 32-bit integer: an integer that fits, or a finite double that fits once truncated toward
    /// zero. False, with `result` untouched, for anything else (NaN, 1e300, 2^40, texts): numbers from outside
    /// never reach a conversion whose result is undefined.
    [[nodiscard]] bool toInt32 (int32& result) const;

    bool operator== (const Variant& other) const;
    bool operator!= (const Variant& other) const { return !(*this == other); }
    bool operator> (const Variant& other) const;
    bool operator< (const Variant& other) const;

    /// The value as text: integers in decimal, doubles with all their digits, objects as "[OBJECT]".
    bool toString (String& result) const;
    /// Parses a text into the best-fitting value and holds the string it may keep.
    Variant& fromString (const String& text);

private:
    union
    {
        int64 lValue;
        double fValue;
        IString* string;
        IUnknown* object;
    };
    uint16 type = kEmpty;

    void copyFrom (const Variant& other);
};

static_assert (sizeof (Variant) == 16);

namespace Detail {
/// Case-sensitive comparison of two texts of Variants (null is the empty text): -1, 0 or 1.
int compareVariantStrings (IString* a, IString* b);
} // namespace Detail

} // namespace Tyx
