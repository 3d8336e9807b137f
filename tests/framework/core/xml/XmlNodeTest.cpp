/*
 * Checks XmlNode as these tests pin it down. Attributes live in a string dictionary that exists
 * only after the first set, keep their insertion order and are overwritten in place, and copying a
 * dictionary replaces them all. Child lookup by name is exact and case-sensitive, and it hands out
 * only children that are XmlNode objects. clone builds a separate deep copy whose later changes do
 * not reach the original. Each test owns its tree through an AutoPtr on the root.
 */
#include "core/xml/XmlNode.h"

#include "tyx/TextLib.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

using Testing::utf8;

TEST (XmlNode, AttributesKeepTheirOrderAndReplaceInPlace)
{
    AutoPtr<XmlNode> node (new XmlNode ("PARAM"));
    EXPECT_EQ (node->countAttributes (), 0);
    EXPECT_TRUE (node->getAttribute ("name").isEmpty ());              // no dictionary yet
    // Before any attribute is set the dictionary is absent, so callers of peekAttributes must
    // check for null before using it.
    EXPECT_EQ (node->peekAttributes (), nullptr);

    ASSERT_TRUE (node->setAttribute ("name", "gain"));
    ASSERT_TRUE (node->setAttribute (String ("value"), String ("0.5")));
    ASSERT_TRUE (node->setAttribute ("name", "pan"));                  // the existing entry takes the value
    // The count stays at 2 and "name" keeps index 0 instead of moving behind "value", as the keyAt
    // checks below confirm.
    ASSERT_EQ (node->countAttributes (), 2);
    // Not null here, because two attributes were set above.
    const IStringDictionary* attributes = node->peekAttributes ();
    EXPECT_EQ (utf8 (attributes->keyAt (0)), "name");
    EXPECT_EQ (utf8 (attributes->valueAt (0)), "pan");
    EXPECT_EQ (utf8 (attributes->keyAt (1)), "value");

    EXPECT_EQ (utf8 (node->getAttribute (String ("value"))), "0.5");
    EXPECT_STREQ (node->getAttributeCString ("name").str (), "pan");
    EXPECT_STREQ (node->getAttributeCString ("Name").str (), "");       // keys keep their letter case
    // A missing key yields an empty string, the same result as a key whose case differs.
    EXPECT_STREQ (node->getAttributeCString ("missing").str (), "");
}

TEST (XmlNode, CopyAttributesReplacesThemAll)
{
    AutoPtr<XmlNode> node (new XmlNode ("a"));
    node->setAttribute ("old", "1");
    AutoPtr<IStringDictionary> other (CreateStringDictionary ());
    other->append (String ("x"), String ("1"));
    other->append (String ("x"), String ("2"));                          // repeated keys survive the copy
    // Both "x" entries replace "old", so the count is 2 and index 1 holds the second value, "2".
    ASSERT_TRUE (node->copyAttributes (*other));
    ASSERT_EQ (node->countAttributes (), 2);
    EXPECT_TRUE (node->getAttribute ("old").isEmpty ());
    EXPECT_EQ (utf8 (node->peekAttributes ()->valueAt (1)), "2");

    AutoPtr<IStringDictionary> empty (CreateStringDictionary ());
    // Copying an empty dictionary clears every attribute the node had.
    ASSERT_TRUE (node->copyAttributes (*empty));
    EXPECT_EQ (node->countAttributes (), 0);
    ASSERT_TRUE (node->copyAttributes (*node->getAttributes ()));        // itself: nothing to do
}

TEST (XmlNode, FindsTheFirstChildOfExactlyThatName)
{
    AutoPtr<XmlNode> root (new XmlNode ("Preset"));
    // The second argument becomes the child's text, which getChildText reads back in the loop
    // below.
    XmlNode* first = root->addChildNode ("PARAM", "1");
    XmlNode* lower = root->addChildNode ("Param", "2");
    root->addChildNode ("PARAM", "3");
    ASSERT_TRUE (first && lower);
    EXPECT_EQ (root->countChildren (), 3);
    EXPECT_EQ (first->getParentNode (), root.get ());
    EXPECT_EQ (root->getChild (2)->getName (), String ("PARAM"));        // appended last

    struct Case { const char* name; XmlNode* expected; const char* text; };
    // Duplicate names resolve to the earliest child, so "PARAM" gives the first child and never
    // the third. Lowercase "param" and the empty name match nothing, and getChildText then gives
    // an empty string.
    const Case cases[] = {
        {"PARAM", first, "1"},
        {"Param", lower, "2"},
        {"param", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The char* and String overloads must agree for every case.
        EXPECT_EQ (root->findChildNode (c.name), c.expected);
        EXPECT_EQ (root->findChildNode (String (c.name)), c.expected);
        EXPECT_EQ (utf8 (root->getChildText (c.name)), c.text);
    }
}

TEST (XmlNode, ChildrenAndParentsThatAreNoXmlNodesAreNotHandedOut)
{
    AutoPtr<Generic> plain (new Generic ("plain"));
    auto* node = new XmlNode ("node");
    ASSERT_TRUE (plain->addChild (node));
    // The node sits under a plain Generic, so getParentNode gives null because that parent is not
    // an XmlNode.
    EXPECT_EQ (node->getParentNode (), nullptr);

    auto* generic = new Generic ("other");
    ASSERT_TRUE (node->addChild (generic));
    // The Generic child named "other" is present, but findChildNode skips it and getChildText
    // falls back to an empty string.
    EXPECT_EQ (node->findChildNode ("other"), nullptr);
    EXPECT_TRUE (node->getChildText ("other").isEmpty ());
}

TEST (XmlNode, CloneCopiesTheWholeSubtreeIndependently)
{
    AutoPtr<XmlNode> root (new XmlNode ("Scene"));
    root->setComment ("saved by hand");
    root->setText ("root text");
    root->setLine (7);
    root->setAttribute ("version", "2");
    XmlNode* child = root->addChildNode ("Channel", "one");
    child->setAttribute ("id", "1");
    child->addChildNode ("Gain", "0.5");

    // clone returns the base type; the cast relies on the class being kept, which the isClass
    // check verifies.
    AutoPtr<XmlNode> copy (static_cast<XmlNode*> (root->clone ()));
    ASSERT_TRUE (copy);
    EXPECT_TRUE (copy->isClass (XmlNode::metaClass));
    EXPECT_EQ (copy->getName (), String ("Scene"));
    EXPECT_EQ (copy->getComment (), String ("saved by hand"));
    EXPECT_EQ (copy->getText (), String ("root text"));
    // The source line number is copied along with the name, comment and text.
    EXPECT_EQ (copy->getLine (), 7u);
    EXPECT_EQ (utf8 (copy->getAttribute ("version")), "2");
    XmlNode* copiedChild = copy->findChildNode ("Channel");
    ASSERT_TRUE (copiedChild);
    // The child is a new object, reparented to the copy rather than to the original root.
    EXPECT_NE (copiedChild, child);
    EXPECT_EQ (copiedChild->getParentNode (), copy.get ());
    EXPECT_EQ (utf8 (copiedChild->getAttribute ("id")), "1");
    EXPECT_EQ (utf8 (copiedChild->getChildText ("Gain")), "0.5");

    // Changing attributes on the copy at both levels leaves the original's values as they were.
    copiedChild->setAttribute ("id", "9");
    copy->setAttribute ("version", "3");
    EXPECT_EQ (utf8 (child->getAttribute ("id")), "1");
    EXPECT_EQ (utf8 (root->getAttribute ("version")), "2");
}

TEST (XmlNode, NameAsAscii)
{
    AutoPtr<XmlNode> node (new XmlNode ("Tyx.Preset"));
    EXPECT_STREQ (node->getNameCString ().str (), "Tyx.Preset");
    // A node made through its metaClass has no name to start with.
    AutoPtr<XmlNode> unnamed (static_cast<XmlNode*> (XmlNode::createNewObject (XmlNode::metaClass)));
    ASSERT_TRUE (unnamed);
    EXPECT_TRUE (unnamed->getName ().isEmpty ());
}

} // namespace
} // namespace Tyx
