/*
 * Builds the expression nodes that a persistence query is made of, together with the factory
 * functions that create them. Comparison nodes hold a member name and one value. The In node holds
 * a list of values. And, Or and Not nodes hold retained operands. Each factory returns a new node
 * that carries the caller's single reference. makeList drops a list node whose value count differs
 * from the request, so a partly filled list never reaches a query.
 */
#include "core/persistence/Expression.h"

#include "tyx/strings/String.h"

namespace Tyx::Persistence {

//------------------------------------------------------------------------------------------------------------
// ExpressionImpl

tresult ExpressionImpl::queryInterface (UIDRef iid, void** object)
{
    // IExpression is answered here. Every other interface id goes to the Unknown base, and so does
    // a call with a null out pointer.
    if (object && answerInterface<IExpression> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const Variant& ExpressionImpl::emptyValue ()
{
    // The function-local static is built on first use, so every node without a value returns a
    // reference to one lasting empty Variant rather than to a temporary.
    static const Variant empty;
    return empty;
}

//------------------------------------------------------------------------------------------------------------
// CompoundExpression

CompoundExpression::CompoundExpression (IExpression* first, IExpression* second)
{
    // share retains each operand, so the compound node keeps them alive; a null operand stays
    // null.
    this->first.share (first);
    this->second.share (second);
}

//------------------------------------------------------------------------------------------------------------
// InExpression

InExpression::InExpression (const CString& member, const Variant* values, int32 count)
: member (member), values (kGrowStep)
{
    // A list that ran out of memory stays short; makeList answers no node for it.
    if (!this->values.resize (kGrowStep))
        return;
    // A null array adds nothing, and a failed add stops the loop early, leaving fewer values than
    // count.
    for (int32 i = 0; values && i < count; i++)
    {
        Variant copy (values[i]);
        // A borrowed text or object must not go away while the query holds the node.
        copy.share ();
        // Stopping at the first failed add keeps the stored values an ordered prefix of the input,
        // and makeList then sees the short count.
        if (!this->values.add (copy))
            return;
    }
}

const Variant* InExpression::getValueAt (int32 index) const
{
    // Indices outside 0 to count minus 1 answer null. With two values, index 2 and index -1 both
    // give null.
    if (index < 0 || index >= values.count ())
        return nullptr;
    return values.getItems () + index;
}

//------------------------------------------------------------------------------------------------------------
// factories

namespace {

// N selects the CompareExpression specialisation, whose static_assert rejects any kind outside the
// comparison range at compile time.
template <int32 N>
IExpression* makeComparison (const CString& member, const Variant& value)
{
    return new CompareExpression<N> (member, value);
}

IExpression* makeList (const CString& member, const Variant* values, int32 count)
{
    // Take createInExpression with three values where only two were stored: countValues gives 2,
    // which differs from 3, so the node is released and null is returned.
    auto* node = new InExpression (member, values, count);
    // A list that lost values would quietly match fewer rows than the caller asked for.
    if (node && node->countValues () != count)
    {
        node->release ();
        return nullptr;
    }
    return node;
}

} // namespace

// Each comparison factory only supplies its kind code; the node copies the member name and the
// value.
IExpression* createEqualExpression (const CString& member, const Variant& value)
{
    return makeComparison<kEqualExpression> (member, value);
}

IExpression* createNotEqualExpression (const CString& member, const Variant& value)
{
    return makeComparison<kNotEqualExpression> (member, value);
}

IExpression* createLessExpression (const CString& member, const Variant& value)
{
    return makeComparison<kLessExpression> (member, value);
}

IExpression* createLessOrEqualExpression (const CString& member, const Variant& value)
{
    return makeComparison<kLessOrEqualExpression> (member, value);
}

IExpression* createGreaterExpression (const CString& member, const Variant& value)
{
    return makeComparison<kGreaterExpression> (member, value);
}

IExpression* createGreaterOrEqualExpression (const CString& member, const Variant& value)
{
    return makeComparison<kGreaterOrEqualExpression> (member, value);
}

IExpression* createLikeExpression (const CString& member, const String& pattern)
{
    // The text is wrapped in a Variant, and the node's share makes its stored copy hold a
    // reference of its own.
    return makeComparison<kLikeExpression> (member, Variant (pattern));
}

IExpression* createContainsExpression (const CString& member, const String& text)
{
    return makeComparison<kContainsExpression> (member, Variant (text));
}

IExpression* createInExpression (const CString& member, const Variant& v1)
{
    // A single value is passed as a one-element array by its address.
    return makeList (member, &v1, 1);
}

IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2)
{
    // The local array lives only for the call. InExpression copies the values, so the node does
    // not depend on this array afterwards.
    const Variant values[] = {v1, v2};
    return makeList (member, values, 2);
}

IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2, const Variant& v3)
{
    const Variant values[] = {v1, v2, v3};
    return makeList (member, values, 3);
}

IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2, const Variant& v3,
                                 const Variant& v4)
{
    const Variant values[] = {v1, v2, v3, v4};
    return makeList (member, values, 4);
}

IExpression* createInExpression (const CString& member, const Variant& v1, const Variant& v2, const Variant& v3,
                                 const Variant& v4, const Variant& v5)
{
    const Variant values[] = {v1, v2, v3, v4, v5};
    return makeList (member, values, 5);
}

IExpression* createAndExpression (IExpression* first, IExpression* second)
{
    // The node retains its operands, so the caller still holds, and must release, its own
    // references. Null operands are accepted.
    return new AndExpression (first, second);
}

IExpression* createOrExpression (IExpression* first, IExpression* second)
{
    return new OrExpression (first, second);
}

IExpression* createNotExpression (IExpression* operand)
{
    // Not stores its operand as the first with a null second.
    return new NotExpression (operand);
}

} // namespace Tyx::Persistence
