/*
 * Checks the core Object class. It covers interface lookup and when a lookup takes a reference,
 * and casting back to the object from any interface. Meta class tests run through a small Shape
 * and Circle hierarchy. Other tests cover the default clone, ordering and hashing by address, and
 * the defaults of the property interface. tablesDefined attaches property-name tables to the two
 * meta classes during static initialisation, before any test runs, and the property-names test
 * asserts it. NameCollector gathers the names handed to it, so a test can compare the order in
 * which they were reported.
 */
#include "core/objects/Object.h"

#include "core/kernel/Kernel.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

class Shape : public Object
{
    TYX_DECLARE_CLASS (Shape, Object)
};
TYX_DEFINE_CLASS (Shape, Object);

class Circle : public Shape
{
    TYX_DECLARE_CLASS (Circle, Shape)
};
TYX_DEFINE_CLASS (Circle, Shape);

// The empty entry closes each table; the test expects only the named entries back.
const MemberDefinition shapeProperties[] = {{"area", nullptr, nullptr}, {"colour", nullptr, nullptr}, {}};
const MemberDefinition circleProperties[] = {{"radius", nullptr, nullptr}, {}};
// The lambda runs once during static initialisation, so both meta classes have their tables before
// any test starts.
const bool tablesDefined = [] {
    Shape::metaClass.defineClassProperties (shapeProperties);
    Circle::metaClass.defineClassProperties (circleProperties);
    return true;
}();

class NameCollector : public Unknown, public IPropertyNameCollector
{
public:
    std::vector<std::string> names;

    // Forwards the IUnknown methods to the Unknown base for the IPropertyNameCollector side of the
    // class.
    tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    // Names are copied into std::string, so the vector does not depend on the caller's buffer.
    void addPropertyName (const char* name) override { names.push_back (name); }
};

TEST (Object, QueryInterfaceCountsAndCanonicalUnknown)
{
    AutoPtr<Object> object (new Object);
    void* found = nullptr;

    ASSERT_EQ (object->queryInterface (IObjectCast::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IObjectCast*> (object.get ()));
    EXPECT_EQ (object->getRetainCount (), 1);     // a cast takes no reference

    ASSERT_EQ (object->queryInterface (ISubject::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<ISubject*> (object.get ()));
    // Every other interface answered adds a reference: the count goes from 1 to 2 here, and
    // reaches 5 after the three lookups below.
    EXPECT_EQ (object->getRetainCount (), 2);

    ASSERT_EQ (object->queryInterface (IUnknown::iid, &found), kResultOk);
    EXPECT_EQ (found, object->asUnknown ());       // the ISubject part is the canonical IUnknown
    EXPECT_EQ (found, static_cast<void*> (static_cast<ISubject*> (object.get ())));
    EXPECT_EQ (object->getRetainCount (), 3);

    ASSERT_EQ (object->queryInterface (IObserver::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IObserver*> (object.get ()));
    ASSERT_EQ (object->queryInterface (IObject::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IObject*> (object.get ()));
    EXPECT_EQ (object->getRetainCount (), 5);

    // Seeded with a non-null value to prove that a failed query clears the out-pointer.
    found = reinterpret_cast<void*> (1);
    EXPECT_EQ (object->queryInterface (ITypeInfo::iid, &found), kNoInterface);
    EXPECT_EQ (found, nullptr);
    // A failed query takes no reference.
    EXPECT_EQ (object->getRetainCount (), 5);

    // Four releases undo the four references the successful queries added, leaving the AutoPtr's
    // one.
    for (int i = 0; i < 4; i++)
        object->release ();
}

TEST (Object, UnknownCastFindsTheObjectBehindAnyInterface)
{
    AutoPtr<Circle> circle (new Circle);
    IObserver* observer = circle.get ();
    // Casting back from any interface returns the same Object and takes no reference, as the count
    // of 1 below shows.
    EXPECT_EQ (Object::unknownCast (observer), circle.get ());
    EXPECT_EQ (unknownCast<Shape> (circle->asUnknown ()), circle.get ());
    EXPECT_EQ (unknownCast<Circle> (static_cast<IObject*> (circle.get ())), circle.get ());
    EXPECT_EQ (circle->getRetainCount (), 1);

    AutoPtr<Shape> shape (new Shape);
    // Casting to a subclass gives null for an object of the base class.
    EXPECT_EQ (unknownCast<Circle> (shape->asUnknown ()), nullptr);
    EXPECT_EQ (Object::unknownCast (nullptr), nullptr);

    // an IUnknown that is no framework object
    AutoPtr<Unknown> plain (new Unknown);
    // An Unknown that is not an Object casts to null.
    EXPECT_EQ (Object::unknownCast (plain.get ()), nullptr);

    EXPECT_EQ (circle->castTo ("Tyx::Object"), nullptr);     // the key is the address, not the text
    // castTo matches Object::typeKey by its address.
    EXPECT_EQ (circle->castTo (Object::typeKey), static_cast<Object*> (circle.get ()));
}

TEST (Object, ClassTests)
{
    AutoPtr<Circle> circle (new Circle);
    EXPECT_EQ (&circle->myClass (), &Circle::metaClass);
    // isClass needs the exact class, while canCast also accepts any ancestor.
    EXPECT_TRUE (circle->isClass (Circle::metaClass));
    EXPECT_FALSE (circle->isClass (Shape::metaClass));
    EXPECT_TRUE (circle->canCast (Shape::metaClass));
    EXPECT_TRUE (circle->canCast (Object::metaClass));

    AutoPtr<Shape> shape (new Shape);
    EXPECT_FALSE (shape->canCast (Circle::metaClass));
    EXPECT_EQ (&shape->getTypeInfo (), static_cast<ITypeInfo*> (&Shape::metaClass));
    // The parent's class name reads back as plain "Shape", with no namespace prefix.
    EXPECT_STREQ (circle->getTypeInfo ().getParentType ()->getClassName (), "Shape");
}

TEST (Object, CloneOfAClassWithoutItsOwnIsAPlainObject)
{
    AutoPtr<Circle> circle (new Circle);
    // Circle defines no clone of its own, so clone gives a plain Object whose single reference the
    // AutoPtr owns.
    AutoPtr<Object> copy (circle->clone ());
    ASSERT_TRUE (copy.get ());
    EXPECT_TRUE (copy->isClass (Object::metaClass));
    EXPECT_EQ (copy->getRetainCount (), 1);
}

TEST (Object, IdentityComparisonAndHashCode)
{
    AutoPtr<Object> a (new Object);
    AutoPtr<Object> b (new Object);
    EXPECT_TRUE (a->equals (*a));
    EXPECT_FALSE (a->equals (*b));
    EXPECT_EQ (a->compare (*a), 0);
    // compare is antisymmetric and orders by address, with the larger address comparing as 1.
    EXPECT_EQ (a->compare (*b), -b->compare (*a));
    EXPECT_EQ (a->compare (*b), a.get () > b.get () ? 1 : -1);

    // A size of zero or less always hashes to 0.
    EXPECT_EQ (a->getHashCode (0), 0);
    EXPECT_EQ (a->getHashCode (-5), 0);
    const auto address = static_cast<uint32> (reinterpret_cast<uintptr_t> (a.get ()));
    // The hash is bits 6 to 30 of the address, modulo the size; for example, an address of 0x1000
    // gives 64 % 97 = 64.
    EXPECT_EQ (a->getHashCode (97), static_cast<int32> (((address >> 6) & 0x1FFFFFF) % 97));
    // Any value modulo 1 is 0.
    EXPECT_EQ (a->getHashCode (1), 0);
}

TEST (Object, DefaultsAnswerNotHandled)
{
    AutoPtr<Object> object (new Object);
    Variant value;
    // The base Object handles no properties, no text form and no property names, and answers false
    // to each.
    EXPECT_FALSE (object->getProperty (value, MemberID ("anything")));
    EXPECT_FALSE (object->setProperty (MemberID ("anything"), Variant (int32 (1))));
    String text;
    EXPECT_FALSE (object->toString (text));
    NameCollector collector;
    EXPECT_FALSE (object->getPropertyNames (collector));
    EXPECT_TRUE (collector.names.empty ());
}

TEST (Object, PropertyNamesSubclassFirst)
{
    ASSERT_TRUE (tablesDefined);
    AutoPtr<Circle> circle (new Circle);
    NameCollector collector;
    EXPECT_TRUE (circle->getPropertyNames (collector));
    // Names come from the subclass's table first, then its parent's, each in table order.
    EXPECT_EQ (collector.names, (std::vector<std::string> {"radius", "area", "colour"}));
}

} // namespace
} // namespace Tyx
