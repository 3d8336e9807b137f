/*
 * Checks the factories that build expression trees for persistence queries. Comparison nodes carry
 * a member name and one value, list nodes carry several values read through getValueAt, and the
 * and, or and not nodes carry operand expressions through getFirst and getSecond. In the cases
 * checked, the parts a kind lacks come back null or empty. Tracked counts live instances in an
 * integer the caller owns, so tests can see when nodes take and drop references to object values
 * and operands. The string tests check that nodes keep their own copies of text the caller later
 * changes or destroys.
 */
#include "core/persistence/Expression.h"

#include "tyx/strings/String.h"

#include <gtest/gtest.h>

namespace Tyx::Persistence {
namespace {

/// Counts how many are alive, so that a test sees when a tree lets go of its values and operands.
class Tracked : public Unknown
{
public:
    // Counts up when constructed and down when destroyed; the referenced integer must outlive
    // every Tracked.
    explicit Tracked (int& alive) : alive (alive) { alive++; }
    ~Tracked () override { alive--; }

private:
    int& alive;
};

TEST (Expression, ComparisonsReportKindMemberAndValue)
{
    // Each case pairs a factory with the type code its node must report.
    struct Case { IExpression* (*create) (const CString&, const Variant&); int32 type; };
    const Case cases[] = {
        {createEqualExpression, kEqualExpression},
        {createNotEqualExpression, kNotEqualExpression},
        {createLessExpression, kLessExpression},
        {createLessOrEqualExpression, kLessOrEqualExpression},
        {createGreaterExpression, kGreaterExpression},
        {createGreaterOrEqualExpression, kGreaterOrEqualExpression},
    };
    for (const auto& c : cases)
    {
        // The value is given as int64 and read back through getInt.
        AutoPtr<IExpression> e (c.create ("useCount", Variant (int64 (42))));
        ASSERT_NE (e.get (), nullptr) << c.type;
        EXPECT_EQ (e->getType (), c.type);
        EXPECT_STREQ (e->getMember ().str (), "useCount") << c.type;
        EXPECT_EQ (e->getValue ().getInt (), 42) << c.type;
        EXPECT_EQ (e->getFirst (), nullptr) << c.type;
        EXPECT_EQ (e->getSecond (), nullptr) << c.type;
        // Comparison nodes hold no operands and no value list.
        EXPECT_EQ (e->getValueAt (0), nullptr) << c.type;
    }
}

TEST (Expression, StringComparisonsStoreTheirTextAsAStringValue)
{
    // like and contains take a String rather than a Variant; the node stores it as a string
    // Variant.
    AutoPtr<IExpression> like (createLikeExpression ("title", String ("Bass%")));
    AutoPtr<IExpression> contains (createContainsExpression ("title", String ("Lead")));
    EXPECT_EQ (like->getType (), kLikeExpression);
    EXPECT_EQ (contains->getType (), kContainsExpression);
    ASSERT_TRUE (like->getValue ().isString ());
    EXPECT_EQ (String (like->getValue ().getString ()), "Bass%");
    EXPECT_EQ (String (contains->getValue ().getString ()), "Lead");
}

TEST (Expression, ComparisonKeepsItsTextAfterTheCallersStringAndMemberAreGone)
{
    AutoPtr<IExpression> e;
    {
        String pattern ("Pad");
        // The text is assembled at run time, so the node cannot be reading a string literal.
        pattern.append (String ("%"));
        MutableCString member ("cat");
        member.append ("egory");
        e = adopt (createLikeExpression (member, pattern));
        pattern.append (String ("changed"));        // the node's copy must not follow
        member.append ("changed");
    }
    // The node kept the text as it was when created, "category" and "Pad%", not the changed text.
    EXPECT_STREQ (e->getMember ().str (), "category");
    EXPECT_EQ (String (e->getValue ().getString ()), "Pad%");
}

TEST (Expression, ComparisonHoldsAnObjectValueUntilItGoes)
{
    int alive = 0;
    auto* object = new Tracked (alive);
    IExpression* e = createEqualExpression ("data", Variant (static_cast<IUnknown*> (object)));  // borrowed by the caller
    // After the caller's release, only the node's reference keeps the object alive, so alive stays
    // 1 until the node goes.
    object->release ();
    EXPECT_EQ (alive, 1);
    e->release ();
    EXPECT_EQ (alive, 0);
}

TEST (Expression, CompoundsHoldTheirOperands)
{
    AutoPtr<IExpression> a (createEqualExpression ("url", Variant (String ("x"))));
    AutoPtr<IExpression> b (createLikeExpression ("title", String ("%a%")));
    // Raw pointers kept for comparing identity after the AutoPtrs let go.
    IExpression* first = a;
    IExpression* second = b;
    AutoPtr<IExpression> both (createAndExpression (a, b));
    AutoPtr<IExpression> either (createOrExpression (a, b));
    // Dropping the caller's references leaves the two compound nodes as the only owners of the
    // operands.
    a.release ();
    b.release ();

    EXPECT_EQ (both->getType (), kAndExpression);
    EXPECT_EQ (either->getType (), kOrExpression);
    EXPECT_EQ (both->getFirst (), first);
    EXPECT_EQ (both->getSecond (), second);
    // Both operands are still alive and readable though the caller let go of them.
    EXPECT_STREQ (both->getFirst ()->getMember ().str (), "url");
    EXPECT_STREQ (both->getSecond ()->getMember ().str (), "title");
    // Compound nodes have no member, value or value list of their own.
    EXPECT_TRUE (both->getMember ().isEmpty ());
    EXPECT_TRUE (both->getValue ().isEmpty ());
    EXPECT_EQ (both->getValueAt (0), nullptr);
}

TEST (Expression, ReleasingTheRootReleasesTheWholeTree)
{
    int alive = 0;
    auto* x = new Tracked (alive);
    auto* y = new Tracked (alive);
    // Each leaf holds its object; the creator then releases its own reference, so the tree alone
    // keeps x and y alive.
    IExpression* leftLeaf = createEqualExpression ("a", Variant (static_cast<IUnknown*> (x), true));
    IExpression* rightLeaf = createEqualExpression ("b", Variant (static_cast<IUnknown*> (y), true));
    x->release ();
    y->release ();
    IExpression* inner = createNotExpression (rightLeaf);
    rightLeaf->release ();
    IExpression* root = createOrExpression (leftLeaf, inner);
    leftLeaf->release ();
    inner->release ();
    // alive is still 2: the root holds the or-node's operands, the not-node holds rightLeaf, and
    // the leaves hold x and y.
    EXPECT_EQ (alive, 2);
    root->release ();
    // One release of the root frees the whole chain, down to both objects.
    EXPECT_EQ (alive, 0);
}

TEST (Expression, NotReportsItsOperandFirstAndNothingSecond)
{
    AutoPtr<IExpression> operand (createEqualExpression ("classID", Variant (int64 (7))));
    AutoPtr<IExpression> negated (createNotExpression (operand));
    EXPECT_EQ (negated->getType (), kNotExpression);
    EXPECT_EQ (negated->getFirst (), operand.get ());
    // not takes one operand, reported as the first.
    EXPECT_EQ (negated->getSecond (), nullptr);
}

TEST (Expression, CompoundsTakeMissingOperands)
{
    // Null operands are accepted and read back as null.
    AutoPtr<IExpression> e (createAndExpression (nullptr, nullptr));
    AutoPtr<IExpression> n (createNotExpression (nullptr));
    EXPECT_EQ (e->getFirst (), nullptr);
    EXPECT_EQ (e->getSecond (), nullptr);
    EXPECT_EQ (n->getFirst (), nullptr);
}

TEST (Expression, ListsAnswerTheirValuesInOrderAndNullOutside)
{
    // One list for each count from one to five, holding the values 1 up to that count.
    AutoPtr<IExpression> lists[] = {
        adopt (createInExpression ("n", Variant (int64 (1)))),
        adopt (createInExpression ("n", Variant (int64 (1)), Variant (int64 (2)))),
        adopt (createInExpression ("n", Variant (int64 (1)), Variant (int64 (2)), Variant (int64 (3)))),
        adopt (createInExpression ("n", Variant (int64 (1)), Variant (int64 (2)), Variant (int64 (3)), Variant (int64 (4)))),
        adopt (createInExpression ("n", Variant (int64 (1)), Variant (int64 (2)), Variant (int64 (3)), Variant (int64 (4)),
                                   Variant (int64 (5)))),
    };
    for (int32 count = 1; count <= 5; count++)
    {
        IExpression* e = lists[count - 1];
        EXPECT_EQ (e->getType (), kInExpression);
        EXPECT_STREQ (e->getMember ().str (), "n");
        // The single value of a list node is empty; its values come only through getValueAt.
        EXPECT_TRUE (e->getValue ().isEmpty ()) << count;
        for (int32 i = 0; i < count; i++)
        {
            const Variant* value = e->getValueAt (i);
            ASSERT_NE (value, nullptr) << count << "/" << i;
            EXPECT_EQ (value->getInt (), i + 1) << count << "/" << i;
        }
        // Index count is one past the last value (3 for a three-value list) and gives null, as
        // does -1.
        EXPECT_EQ (e->getValueAt (count), nullptr) << count;
        EXPECT_EQ (e->getValueAt (-1), nullptr) << count;
    }
}

TEST (Expression, ListKeepsItsTextsAfterTheCallersStringsAreGone)
{
    AutoPtr<IExpression> e;
    {
        String a ("Bass");
        String b ("Lead");
        a.append (String ("es"));
        // Each String is copied into the node, so both texts survive leaving the block.
        e = adopt (createInExpression ("category", Variant (a), Variant (b)));      // both borrowed by the caller
    }
    EXPECT_EQ (String (e->getValueAt (0)->getString ()), "Basses");
    EXPECT_EQ (String (e->getValueAt (1)->getString ()), "Lead");
}

TEST (Expression, QueryInterfaceAnswersTheExpressionInterface)
{
    AutoPtr<IExpression> e (createEqualExpression ("a", Variant (int64 (1))));
    // UnknownPtr queries IExpression from the IUnknown and gets the same node pointer back.
    UnknownPtr<IExpression> found (static_cast<IUnknown*> (e.get ()));
    EXPECT_EQ (found.get (), e.get ());
    void* other = nullptr;
    constexpr UIDBytes unknownID = uidFromText ("{0D9E5B1A-6C47-4F28-A3B0-91E7C2D46F85}");
    // An id the node does not implement gives kNoInterface and leaves the out-pointer null.
    EXPECT_EQ (e->queryInterface (unknownID, &other), kNoInterface);
    EXPECT_EQ (other, nullptr);
}

} // namespace
} // namespace Tyx::Persistence
