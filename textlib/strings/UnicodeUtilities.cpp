/*
 * Classifies characters and maps their case behind IUnicodeUtilities. UnicodeUtilities answers
 * digit, letter and case questions from ASCII ranges alone, and uses ICU only for whitespace above
 * ASCII and for case mapping. NativeUnicodeUtilities answers alphanumeric, letter and case tests
 * from ICU general categories. Values above U+10FFFF are rejected or returned unchanged before any
 * ICU call. GetUnicodeUtilities creates one NativeUnicodeUtilities on first use and publishes it
 * in a module singleton slot.
 */
#include "strings/UnicodeUtilities.h"
#include "module/ModuleSingletons.h"
#include "tyx/TextLib.h"

#include <unicode/uchar.h>

#include <atomic>

namespace Tyx {

namespace {

constexpr uint32 kLastCodePoint = 0x10ffff;

/// The C library's ASCII classes, as its default ("C") character table has them.
bool asciiSpace (uint32 c)
{
    // Tab through carriage return is the range 9 to 13, so it also covers newline, vertical tab
    // and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool asciiDigit (uint32 c)
{
    return c >= '0' && c <= '9';
}

bool asciiLower (uint32 c)
{
    return c >= 'a' && c <= 'z';
}

bool asciiUpper (uint32 c)
{
    return c >= 'A' && c <= 'Z';
}

int8_t categoryOf (uint32 c)
{
    // Values past U+10FFFF are reported as unassigned and never reach u_charType.
    return c > kLastCodePoint ? static_cast<int8_t> (U_UNASSIGNED) : u_charType (static_cast<UChar32> (c));
}

/// A case mapping that stays inside one UTF-16 unit when it starts there.
uint32 mapped (uint32 c, UChar32 result)
{
    // If ICU maps a character below 0x10000 to one above it, the original value is kept. For
    // example, c = 0x1234 with result 0x10400 returns 0x1234.
    if (c <= 0xffff && result > 0xffff)
        return c;
    return static_cast<uint32> (result);
}

} // namespace

//************************************************************************************************
// UnicodeUtilities
//************************************************************************************************

tresult UnicodeUtilities::queryInterface (UIDRef iid, void** object)
{
    // The IUnicodeUtilities id is answered here; any other id falls through to the base class.
    if (answerInterface<IUnicodeUtilities> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool UnicodeUtilities::isAlphaNumeric (uint32 c)
{
    return asciiDigit (c) || asciiLower (c) || asciiUpper (c);
}

bool UnicodeUtilities::isLetter (uint32 c)
{
    return asciiLower (c) || asciiUpper (c);
}

bool UnicodeUtilities::isWhitespace (uint32 c)
{
    // ASCII uses the C table's rule; anything higher goes to ICU, and out-of-range values are
    // false.
    if (c <= 127)
        return asciiSpace (c);
    return c <= kLastCodePoint && u_isspace (static_cast<UChar32> (c));
}

bool UnicodeUtilities::isDigit (uint32 c)
{
    // The default character table knows no digits beyond ASCII, and nothing above 255 is asked of it.
    return c <= 255 && asciiDigit (c);
}

bool UnicodeUtilities::isASCII (uint32 c)
{
    return c < 128;
}

bool UnicodeUtilities::isLowercase (uint32 c)
{
    return asciiLower (c);
}

bool UnicodeUtilities::isUppercase (uint32 c)
{
    return asciiUpper (c);
}

uint32 UnicodeUtilities::toLowercase (uint32 c)
{
    if (c > kLastCodePoint)
        return c;
    return mapped (c, u_tolower (static_cast<UChar32> (c)));
}

uint32 UnicodeUtilities::toUppercase (uint32 c)
{
    if (c > kLastCodePoint)
        return c;
    return mapped (c, u_toupper (static_cast<UChar32> (c)));
}

//************************************************************************************************
// NativeUnicodeUtilities
//************************************************************************************************

bool NativeUnicodeUtilities::isAlphaNumeric (uint32 c)
{
    return c <= kLastCodePoint && u_isalnum (static_cast<UChar32> (c));
}

bool NativeUnicodeUtilities::isLetter (uint32 c)
{
    // This is the alphanumeric set minus decimal digits, so non-digit characters accepted by
    // u_isalnum still count.
    return isAlphaNumeric (c) && categoryOf (c) != U_DECIMAL_DIGIT_NUMBER;
}

bool NativeUnicodeUtilities::isLowercase (uint32 c)
{
    return categoryOf (c) == U_LOWERCASE_LETTER;
}

bool NativeUnicodeUtilities::isUppercase (uint32 c)
{
    int8_t category = categoryOf (c);
    // Titlecase letters are treated as uppercase here.
    return category == U_UPPERCASE_LETTER || category == U_TITLECASE_LETTER;
}

} // namespace Tyx

using namespace Tyx;

IUnicodeUtilities* GetUnicodeUtilities ()
{
    // Usually first made during static initialisation; should two threads race for it anyway, one object
    // wins and the other is dropped.
    std::atomic_ref<IUnknown*> slot (Module::singletonSlot (Module::Singleton::UnicodeUtilities));
    IUnknown* current = slot.load ();
    if (!current)
    {
        auto* created = new NativeUnicodeUtilities;
        if (!created)
            return nullptr;
        IUnknown* expected = nullptr;
        // On failure, expected receives the pointer another thread stored first.
        if (slot.compare_exchange_strong (expected, static_cast<Unknown*> (created)))
            current = static_cast<Unknown*> (created);
        else
        {
            // The losing thread releases its own object and returns the winner's.
            created->release ();
            current = expected;
        }
    }
    // The result is cast back through Unknown, which assumes the slot holds a
    // NativeUnicodeUtilities.
    return static_cast<NativeUnicodeUtilities*> (static_cast<Unknown*> (current));
}
