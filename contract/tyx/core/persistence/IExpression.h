#pragma once

#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

namespace Tyx::Persistence {

/// Kind codes of query expressions, as getType answers them. The comparison kinds 5 to 8 and 10 are a
/// contract with the object store that evaluates the tree; the meanings below are the ones it is built for.
enum ExpressionType : int32
{
    kAndExpression = 0,             ///< first and second
    kOrExpression = 1,              ///< first or second
    kNotExpression = 2,             ///< not first
    kEqualExpression = 3,           ///< member equals value
    kNotEqualExpression = 4,        ///< member differs from value
    kLessExpression = 5,            ///< member below value
    kLessOrEqualExpression = 6,     ///< member at most value
    kGreaterExpression = 7,         ///< member above value
    kGreaterOrEqualExpression = 8,  ///< member at least value
    kLikeExpression = 9,            ///< member matches a pattern in which "%" stands for any run of characters
    kContainsExpression = 10,       ///< member contains a string value
    kInExpression = 11              ///< member equals one of the values
};

/// A node of a query on persistent objects. The object store walks the tree through this interface;
/// nodes are immutable after construction.
class IExpression : public IUnknown
{
public:
    virtual int32 getType () const = 0;                         ///< the kind code (ExpressionType)
    virtual IExpression* getFirst () const = 0;                 ///< the first operand, not retained; null for comparisons and lists
    virtual IExpression* getSecond () const = 0;                ///< the second operand, not retained; null unless "and"/"or"
    virtual const CString& getMember () const = 0;              ///< the member name; empty for compound kinds
    virtual const Variant& getValue () const = 0;               ///< the compared value; a shared empty value for compounds and lists
    virtual const Variant* getValueAt (int32 index) const = 0;  ///< a list's value; null outside 0..count-1 and for other kinds

    static constexpr UIDBytes iid = uidFromText ("{B9CEF7B3-4EA1-4C9E-BD72-5088E07C5EF4}");
};

} // namespace Tyx::Persistence
