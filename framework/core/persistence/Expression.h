#pragma once

#include "core/containers/Vector.h"
#include "tyx/core/persistence/IExpression.h"
#include "tyx/base/Unknown.h"

namespace Tyx {
class String;
}

namespace Tyx::Persistence {

/// The common base of expression nodes: answers the operations a kind does not use with null, the empty
/// member name and the empty value.
class ExpressionImpl : public Unknown, public IExpression
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IExpression (declared in the order the object store's table of this class expects)
    IExpression* getFirst () const override { return nullptr; }
    IExpression* getSecond () const override { return nullptr; }
    const CString& getMember () const override { return CString::kEmpty; }
    const Variant& getValue () const override { return emptyValue (); }
    const Variant* getValueAt (int32) const override { return nullptr; }
    int32 getType () const override = 0;

protected:
    static const Variant& emptyValue ();            ///< shared by every node that has no value
};

/// A member compared with one value; N is the kind code (3 to 10).
template <int32 N>
class CompareExpression : public ExpressionImpl
{
    static_assert (N >= kEqualExpression && N <= kContainsExpression, "comparison kinds are 3 to 10");

public:
    /// Copies the member name and the value; a string or object value holds a reference of its own.
    CompareExpression (const CString& member, const Variant& value) : member (member), value (value) { this->value.share (); }

    // IExpression
    const CString& getMember () const override { return member; }
    const Variant& getValue () const override { return value; }
    int32 getType () const override { return N; }

private:
    MutableCString member;
    Variant value;
};

using EqualExpression = CompareExpression<kEqualExpression>;
using NotEqualExpression = CompareExpression<kNotEqualExpression>;
using LessExpression = CompareExpression<kLessExpression>;
using LessOrEqualExpression = CompareExpression<kLessOrEqualExpression>;
using GreaterExpression = CompareExpression<kGreaterExpression>;
using GreaterOrEqualExpression = CompareExpression<kGreaterOrEqualExpression>;
using LikeExpression = CompareExpression<kLikeExpression>;
using ContainsExpression = CompareExpression<kContainsExpression>;

/// Two operands joined by a logical operator; either may be null.
class CompoundExpression : public ExpressionImpl
{
public:
    CompoundExpression (IExpression* first, IExpression* second);     ///< retains both

    // IExpression
    IExpression* getFirst () const override { return first; }
    IExpression* getSecond () const override { return second; }

private:
    AutoPtr<IExpression> first;
    AutoPtr<IExpression> second;        ///< declared last: released before the first
};

/// Both operands hold.
class AndExpression : public CompoundExpression
{
public:
    using CompoundExpression::CompoundExpression;
    int32 getType () const override { return kAndExpression; }
};

/// At least one operand holds.
class OrExpression : public CompoundExpression
{
public:
    using CompoundExpression::CompoundExpression;
    int32 getType () const override { return kOrExpression; }
};

/// The operand does not hold; it is the first, the second is always null.
class NotExpression : public CompoundExpression
{
public:
    explicit NotExpression (IExpression* operand) : CompoundExpression (operand, nullptr) {}
    int32 getType () const override { return kNotExpression; }
};

/// A member equal to one of a list of values.
class InExpression : public ExpressionImpl
{
public:
    static constexpr int32 kGrowStep = 5;

    /// Copies the member and the values in order; string and object values hold references of their own.
    InExpression (const CString& member, const Variant* values, int32 count);

    int32 countValues () const { return values.count (); }             ///< the values in the list

    // IExpression
    const CString& getMember () const override { return member; }
    const Variant* getValueAt (int32 index) const override;
    int32 getType () const override { return kInExpression; }

private:
    MutableCString member;
    Vector<Variant> values;
};

// Factories: each answers a new node holding one reference for the caller, or null when memory runs out.

IExpression* createEqualExpression (const CString& member, const Variant& value);           ///< kind 3
IExpression* createNotEqualExpression (const CString& member, const Variant& value);        ///< kind 4
IExpression* createLessExpression (const CString& member, const Variant& value);            ///< kind 5
IExpression* createLessOrEqualExpression (const CString& member, const Variant& value);     ///< kind 6
IExpression* createGreaterExpression (const CString& member, const Variant& value);         ///< kind 7
IExpression* createGreaterOrEqualExpression (const CString& member, const Variant& value);  ///< kind 8
IExpression* createLikeExpression (const CString& member, const String& pattern);           ///< kind 9; "%" is any run
IExpression* createContainsExpression (const CString& member, const String& text);          ///< kind 10

/// Kind 11: the member equals one of one to five values.
IExpression* createInExpression (const CString& member, const Variant& v1);
IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2);
IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2, const Variant& v3);
IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2, const Variant& v3,
                                 const Variant& v4);
IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2, const Variant& v3,
                                 const Variant& v4, const Variant& v5);

IExpression* createAndExpression (IExpression* first, IExpression* second);   ///< kind 0; retains both operands
IExpression* createOrExpression (IExpression* first, IExpression* second);    ///< kind 1; retains both operands
IExpression* createNotExpression (IExpression* operand);                      ///< kind 2; retains the operand

} // namespace Tyx::Persistence
