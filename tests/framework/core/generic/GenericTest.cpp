/*
 * Checks the Generic tree of named nodes. The checks cover path lookup with ".." steps, building a
 * node's path from the root, parent and child links with ownership, search by name or by class,
 * cloning, and the "find" script method. The Tree fixture builds root / {a / {b, c}, d}. Only root
 * is held by an AutoPtr; the other nodes are handed to their parents by addChild and are freed
 * with the tree. Leaf is a Generic subclass, so class search and cloning have a distinct class to
 * find and keep.
 */
#include "core/generic/Generic.h"

#include "core/containers/ObjectArray.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

class Leaf : public Generic
{
    TYX_DECLARE_CLASS (Leaf, Generic)
public:
    explicit Leaf (const String& name = String ()) : Generic (name) {}
    Leaf (const Leaf&) = default;
    // Cloning through the copy constructor keeps the Leaf class, which the clone test checks on a
    // cloned child.
    Object* clone () const override { return new Leaf (*this); }
};
TYX_DEFINE_CLASS (Leaf, Generic);

// root / {a / {b, c}, d}
class Tree : public ::testing::Test
{
protected:
    // The tree's single outside reference; the nodes created below are owned by their parents once
    // SetUp adds them.
    AutoPtr<Generic> root {new Generic ("root")};
    Generic* a = new Generic ("a");
    Generic* b = new Generic ("b");
    Leaf* c = new Leaf ("c");
    Generic* d = new Generic ("d");

    void SetUp () override
    {
        // The order of adds sets the child indexes: a before d under root, and b before c under a.
        ASSERT_TRUE (root->addChild (a));
        ASSERT_TRUE (a->addChild (b));
        ASSERT_TRUE (a->addChild (c));
        ASSERT_TRUE (root->addChild (d));
    }
};

TEST_F (Tree, LooksUpPathsWithParentSteps)
{
    struct Case { Generic* from; const char* path; IGeneric* expected; };
    // Empty path parts are skipped, so "/" resolves to the node itself and "a//b/" to b. An empty
    // string, an unknown name, a name in the wrong case, or a ".." above the root all give null.
    const Case cases[] = {
        {root, "a/b", b},
        {root, "a/c", c},
        {b, "../c", c},
        {b, "../../d", d},
        {b, "..", a},
        {root, "..", nullptr},          // a root has no parent
        {root, "a/x", nullptr},
        {root, "A", nullptr},           // letter case counts
        {root, "", nullptr},
        {root, "/", root},              // no parts: the node itself
        {root, "a//b/", b},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.from->lookupChild (String (c.path)), c.expected) << c.path;
}

TEST_F (Tree, BuildsChildPathsFromTheRoot)
{
    // The old content must be replaced rather than appended to, so the path starts with stale
    // text.
    String path ("stale");
    EXPECT_TRUE (c->getChildPath (path));
    EXPECT_TRUE (path == "root/a/c");
    EXPECT_TRUE (root->getChildPath (path));
    EXPECT_TRUE (path == "root");

    Generic* unnamed = new Generic;
    ASSERT_TRUE (b->addChild (unnamed));
    // A node without a name cannot be part of a path. The call fails and leaves the path empty,
    // not partly built.
    EXPECT_FALSE (unnamed->getChildPath (path));
    EXPECT_TRUE (path.isEmpty ());
}

TEST_F (Tree, RefusesASecondParent)
{
    AutoPtr<Generic> other (new Generic ("other"));
    // b already has a as its parent, so both adding and inserting it elsewhere fail, and its
    // parent stays a.
    EXPECT_FALSE (other->addChild (b));
    EXPECT_FALSE (other->insertChild (0, b));
    EXPECT_EQ (b->getParent (), static_cast<IGeneric*> (a));
    EXPECT_FALSE (root->addChild (nullptr));
    EXPECT_FALSE (root->addChild (root));
    Generic* fresh = new Generic ("fresh");
    // Root has two children, so index 2 appends and index 3 is out of range. After inserting fresh
    // at 2 and then "zero" at 0, the order is zero, a, d, fresh, which puts fresh at index 3.
    EXPECT_FALSE (root->insertChild (3, fresh));
    EXPECT_TRUE (root->insertChild (2, fresh));
    EXPECT_TRUE (root->insertChild (0, (new Generic ("zero"))));
    EXPECT_EQ (root->getChild (0)->getName (), String ("zero"));
    EXPECT_EQ (root->getChild (3), static_cast<IGeneric*> (fresh));

    ASSERT_TRUE (a->removeChild (b));
    EXPECT_EQ (b->getParent (), nullptr);
    EXPECT_FALSE (a->removeChild (b));
    // removeChild clears the parent link and gives the reference back to the caller, so b can be
    // adopted again. It also stays alive between the two calls.
    EXPECT_TRUE (other->addChild (b));      // the reference passed back with removeChild
}

TEST_F (Tree, FindsChildrenByExactNameAndByClass)
{
    EXPECT_EQ (a->findChildByName ("c"), c);
    EXPECT_EQ (a->findChildByName ("C"), nullptr);
    EXPECT_EQ (a->findChildByClass (Leaf::metaClass), c);
    // The class search looks only at direct children: c is a's child but root's grandchild, so
    // root finds nothing.
    EXPECT_EQ (root->findChildByClass (Leaf::metaClass), nullptr);
    EXPECT_EQ (root->getRoot (), static_cast<IGeneric*> (root.get ()));
    EXPECT_EQ (c->getRoot (), static_cast<IGeneric*> (root.get ()));
    EXPECT_EQ (a->countChildren (), 2);
    EXPECT_EQ (a->getChild (2), nullptr);
    EXPECT_EQ (b->countChildren (), 0);
    // A node with no children gives no iterator at all rather than an empty one.
    EXPECT_EQ (b->newIterator (), nullptr);
    AutoPtr<Iterator> children (a->newIterator ());
    ASSERT_NE (children.get (), nullptr);
    EXPECT_EQ (children->next (), b);
}

TEST_F (Tree, ClonesChildrenWithFreshIdentifiers)
{
    const UID first = a->getUID ();
    EXPECT_FALSE (first.isNull ());
    // The identifier is made once and is stable across calls, while each clone gets a new one.
    EXPECT_EQ (a->getUID (), first);
    AutoPtr<Object> copy (a->clone ());
    Generic* twin = unknownCast<Generic> (copy->asUnknown ());
    ASSERT_NE (twin, nullptr);
    EXPECT_EQ (twin->getParent (), nullptr);
    EXPECT_EQ (twin->getName (), String ("a"));
    EXPECT_EQ (twin->countChildren (), 2);
    EXPECT_TRUE (twin->findChildByName ("c")->isClass (Leaf::metaClass));
    EXPECT_NE (twin->getUID (), first);
    // The copy of a is a plain Generic, so its class id is Generic's, while its Leaf child keeps
    // the Leaf class.
    EXPECT_EQ (twin->getClassID (), Generic::metaClass.getUID ());
}

TEST_F (Tree, ChildrenKeptAliveForgetAFreedParent)
{
    // The extra reference keeps b alive after the tree is freed, so the test can see b forget its
    // freed parent. Without the cleared link, b would point at freed nodes.
    b->retain ();
    root.release ();
    EXPECT_EQ (b->getParent (), nullptr);
    EXPECT_EQ (b->getRoot (), static_cast<IGeneric*> (b));
    b->release ();
}

TEST_F (Tree, ScriptsFindNodesByPath)
{
    struct Case { const char* path; IGeneric* expected; };
    const Case cases[] = {{"a/c", c}, {"nothing", nullptr}};
    for (const auto& k : cases)
    {
        // The path is passed as a text variant; the found node comes back as an object in the
        // result, or nothing.
        AutoPtr<Message> call (new Message ("find", Variant (String (k.path), true)));
        Variant result;
        ASSERT_TRUE (root->invokeMethod (result, *call));
        EXPECT_EQ (UnknownPtr<IGeneric> (result.getObject ()).get (), k.expected) << k.path;
    }
    AutoPtr<Message> notText (new Message ("find", Variant (int32 (1))));
    Variant result;
    // A non-text argument is still handled, so invokeMethod succeeds, but the result stays empty.
    ASSERT_TRUE (root->invokeMethod (result, *notText));
    EXPECT_TRUE (result.isEmpty ());
    UnknownPtr<IGeneric> asInterface (root->asUnknown ());
    EXPECT_EQ (asInterface->reserved (), 0);
}

} // namespace
} // namespace Tyx
