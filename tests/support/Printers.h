#pragma once

// How GoogleTest prints the framework's value types, so that a test compares them directly and a failure shows
// the texts: EXPECT_EQ (url.getProtocol (), "file") prints Which is: "http". Include it in every test that
// compares Strings, CStrings, Variants or UIDs.

#include "support/Text.h"

#include "tyx/base/Types.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <type_traits>

namespace Tyx::Testing {

// Templates constrained to each family, so that they win over GoogleTest's own catch-all for derived classes
// (MutableCString, UID) as well.

/// A String as its quoted UTF-8 text.
template <class T> requires std::is_base_of_v<String, T>
void PrintTo (const T& text, std::ostream* os)
{
    *os << '"' << utf8 (text) << '"';
}

/// A CString (or MutableCString) as its quoted bytes.
template <class T> requires std::is_base_of_v<CString, T>
void PrintTo (const T& text, std::ostream* os)
{
    *os << '"' << text.str () << '"';
}

/// A Variant as its kind and value: empty, int 7, float 0.5, string "text", object 0x….
template <class T> requires std::is_same_v<T, Variant>
void PrintTo (const T& value, std::ostream* os)
{
    if (value.isInt ())
        *os << "int " << value.getInt ();
    else if (value.isFloat ())
        *os << "float " << value.getFloat ();
    else if (value.isString ())
        *os << "string \"" << utf8 (value.getString ()) << '"';
    else if (value.isObject ())
        *os << "object " << static_cast<const void*> (value.getObject ());
    else
        *os << "empty";
}

/// The braced text form of a UID's bytes, upper-case: "{6BB2C332-0137-4820-B137-4701B390E512}".
inline std::string uidText (const UIDBytes& uid)
{
    char text[39];
    std::snprintf (text, sizeof (text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", uid.data1, uid.data2,
                   uid.data3, uid.data4[0], uid.data4[1], uid.data4[2], uid.data4[3], uid.data4[4], uid.data4[5],
                   uid.data4[6], uid.data4[7]);
    return text;
}

/// A UID (or its raw bytes) in the braced text form.
template <class T> requires std::is_base_of_v<UIDBytes, T>
void PrintTo (const T& uid, std::ostream* os)
{
    *os << uidText (uid);
}

} // namespace Tyx::Testing

namespace Tyx {
// GoogleTest finds a printer by argument-dependent lookup, that is in the namespace of the value's type.
using Testing::PrintTo;
} // namespace Tyx
