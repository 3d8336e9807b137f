#pragma once

#include "tyx/base/Variant.h"

#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace Tyx::Persistence {
class IExpression;
}

namespace Tyx::ObjectStorage {

/// Whether a text matches a pattern of the store's Like: "%" is any run of units, "\" makes the next unit
/// literal (a "\" at the very end is itself), every other unit stands for itself, letter case significant.
bool matchesLikePattern (const std::u16string& pattern, const std::u16string& text);

/// Registers the store's Like as the SQL function tyx_like (pattern, value): 1 when the value is a text that
/// matches the text pattern, 0 for anything else. False when SQLite refuses it.
bool registerLikeFunction (sqlite3* db);

/// An expression tree turned into an SQL condition on the objects of "tyx_objects o", with the values to bind
/// in order. Nothing of the tree's texts or values is ever part of the SQL text.
struct StoreCondition
{
    std::string sql;                    ///< empty when the tree was refused
    std::vector<Variant> values;        ///< held values, bound in order after whatever precedes the condition
    std::string refusal;                ///< why the tree was refused (for the log)
};

/// The value as the store binds it: a held copy; an object that offers no memory stream counts as no value.
Variant bindableValue (const Variant& value);

/// A held string value of UTF-8 text.
Variant textValue (const std::string& text);

/// The UTF-8 text of a string value; empty for any other kind.
std::string utf8Of (const Variant& value);

/// Translates the tree; isMember answers whether a member name may be queried.
StoreCondition translateExpression (Persistence::IExpression& expression,
                                    const std::function<bool (const char*)>& isMember);

} // namespace Tyx::ObjectStorage
