/*
 * Implements copying, releasing, equality and ordering for Variant. A string or object value is
 * borrowed until share() retains it and marks it shared, and clear() releases only shared values.
 * A copy is shared exactly when its source is. Comparisons between different types fall back to
 * doubles, to strings or to the raw value.
 */
#include "tyx/base/Variant.h"
#include "tyx/strings/IString.h"

#include <cstdint>

namespace Tyx {

Variant::Variant (const Variant& other)
{
    copyFrom (other);
}

// clear() releases the old reference before copyFrom retains the new one, and the self-check keeps
// an object from being released before it is copied.
Variant& Variant::operator= (const Variant& other)
{
    if (this != &other)
    {
        clear ();
        copyFrom (other);
    }
    return *this;
}

void Variant::copyFrom (const Variant& other)
{
    // The copy borrows like its source until share() gives it a reference of its own.
    type = other.type & ~uint16 (0xf0);
    // Copies the raw value whatever the type; share() then retains it if the source held a
    // reference.
    lValue = other.lValue;
    if (other.isShared ())
        share ();
}

// The fields are emptied before release(), so the Variant is already empty if the release runs
// code that reaches it.
void Variant::clear ()
{
    if (isShared () && (getType () == kString || getType () == kObject) && object)
    {
        IUnknown* held = getType () == kString ? static_cast<IUnknown*> (string) : object;
        type = kEmpty;
        lValue = 0;
        held->release ();
        return;
    }
    type = kEmpty;
    lValue = 0;
}

// Calling it twice is harmless: a value that is already shared is not retained again.
Variant& Variant::share ()
{
    if (isShared ())
        return *this;
    if ((getType () == kString || getType () == kObject) && object)
        (getType () == kString ? static_cast<IUnknown*> (string) : object)->retain ();
    type |= kShared;
    return *this;
}

double Variant::asDouble () const
{
    switch (getType ())
    {
    case kInt:
        return static_cast<double> (lValue);
    case kFloat:
        return fValue;
    default:
        return 0.0;
    }
}

// For example, 2147483647.9 truncates to 2147483647 and is accepted, while 2147483648.0 is
// refused.
bool Variant::toInt32 (int32& result) const
{
    if (isInt ())
    {
        // Out-of-range integers are refused and leave result untouched.
        if (lValue < INT32_MIN || lValue > INT32_MAX)
            return false;
        result = static_cast<int32> (lValue);
        return true;
    }
    // The comparisons are false for NaN; the bounds are exact in a double.
    if (isFloat () && fValue > -2147483649.0 && fValue < 2147483648.0)
    {
        result = static_cast<int32> (fValue);
        return true;
    }
    return false;
}

// Besides the base type, the high byte of type must match. Floats compare with ==, so NaN never
// equals itself and 0.0 equals -0.0.
bool Variant::operator== (const Variant& other) const
{
    if (getType () != other.getType () || (type & 0xff00) != (other.type & 0xff00))
        return false;
    switch (getType ())
    {
    case kFloat:
        return fValue == other.fValue;
    case kString:
        return Detail::compareVariantStrings (string, other.string) == 0;
    default:
        return lValue == other.lValue;
    }
}

namespace {

/// -1, 0 or 1 by the ordering rules of Variants of possibly different types.
int compareVariants (const Variant& a, const Variant& b)
{
    // A comparison that is neither greater nor less gives 0, so a NaN is neither less than nor
    // greater than anything.
    auto sign = [] (auto x, auto y) { return x > y ? 1 : (x < y ? -1 : 0); };
    if (a.getType () == b.getType ())
    {
        switch (a.getType ())
        {
        case Variant::kFloat:
            return sign (a.getFloat (), b.getFloat ());
        case Variant::kString:
            return Detail::compareVariantStrings (a.getString (), b.getString ());
        case Variant::kObject:
            return sign (reinterpret_cast<std::uintptr_t> (a.getObject ()), reinterpret_cast<std::uintptr_t> (b.getObject ()));
        default:
            return sign (a.getRawValue (), b.getRawValue ());
        }
    }
    // Any float turns the comparison numeric: int 3 against float 2.5 compares 3.0 with 2.5 and
    // gives 1. asDouble gives 0.0 for every other type.
    if (a.isFloat () || b.isFloat ())
        return sign (a.asDouble (), b.asDouble ());
    if (a.isString () || b.isString ())
        return Detail::compareVariantStrings (a.getString (), b.getString ());
    return sign (a.getRawValue (), b.getRawValue ());
}

} // namespace

// Both operators use compareVariants, so for two values at most one of them holds.
bool Variant::operator> (const Variant& other) const
{
    return compareVariants (*this, other) > 0;
}

bool Variant::operator< (const Variant& other) const
{
    return compareVariants (*this, other) < 0;
}

} // namespace Tyx
