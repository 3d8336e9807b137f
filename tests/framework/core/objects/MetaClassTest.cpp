/*
 * Covers MetaClass, the class descriptor, and MetaClassRegistry. The TYX_DEFINE_CLASS macros add
 * each class here to the program-wide registry, and the tests check lookup by persistent name (the
 * first registration of a name wins), hidden classes that are unknown by name, abstract classes
 * that are found but cannot be created, and lookup by class ID. Further tests check type info,
 * flags and the attribute limit on standalone descriptors. The last group builds private
 * registries to check iteration order, lookup among many names, and property collection.
 */
#include "core/objects/MetaClass.h"

#include "core/kernel/Kernel.h"
#include "core/objects/Object.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tyx {
namespace {

//------------------------------------------------------------------------------------------------------------------
// Classes registered in the program's registry by this file's static initialisers, in this order.

class Widget : public Object
{
    TYX_DECLARE_CLASS (Widget, Object)
};
// With a persistent name, lookup and getClassName use that name, while getRawClassName keeps the
// C++ name.
TYX_DEFINE_CLASS_PERSISTENT (Widget, Object, "MetaClassTest.Widget");

class Gadget : public Object
{
    TYX_DECLARE_CLASS (Gadget, Object)
};
// Without a persistent name the class is found under its C++ name.
TYX_DEFINE_CLASS (Gadget, Object);

// registered under the same name as Widget, after it: never found by name
class WidgetImpostor : public Object
{
    TYX_DECLARE_CLASS (WidgetImpostor, Object)
};
TYX_DEFINE_CLASS_PERSISTENT (WidgetImpostor, Object, "MetaClassTest.Widget");

class Secret : public Object
{
    TYX_DECLARE_CLASS (Secret, Object)
};
// Hidden: not found by name, yet its descriptor can still create objects.
TYX_DEFINE_CLASS_HIDDEN (Secret, Object);

class AbstractShape : public Object
{
    TYX_DECLARE_CLASS (AbstractShape, Object)
};
// Abstract: found by name, but every creation path answers null.
TYX_DEFINE_CLASS_ABSTRACT (AbstractShape, Object);

// The class ID given to two classes below.
constexpr UIDBytes gadgetID = uidFromText ("{a0b1c2d3-e4f5-4617-8899-aabbccddeeff}");
// An immediately invoked lambda, so the IDs are assigned during static initialisation, before any
// test runs.
const bool gadgetDefined = [] {
    Gadget::metaClass.defineClassID (gadgetID);
    WidgetImpostor::metaClass.defineClassID (gadgetID);      // a later class with the same ID is not found
    return true;
}();

// The registry owned by the Kernel singleton, which holds every class defined above.
MetaClassRegistry& registry ()
{
    return Kernel::instance ().getClassRegistry ();
}

TEST (MetaClassRegistry, FindsByPersistentNameNotByClassName)
{
    EXPECT_EQ (registry ().findType ("MetaClassTest.Widget"), &Widget::metaClass);
    EXPECT_EQ (registry ().findType ("Widget"), nullptr);
    EXPECT_STREQ (Widget::metaClass.getClassName (), "MetaClassTest.Widget");
    EXPECT_STREQ (Widget::metaClass.getRawClassName (), "Widget");
    EXPECT_EQ (registry ().findType ("Gadget"), &Gadget::metaClass);
    EXPECT_EQ (registry ().findType ("gadget"), nullptr);      // letter case counts
    EXPECT_EQ (registry ().findType ("Object"), &Object::metaClass);
    // Null and empty names both find nothing.
    EXPECT_EQ (registry ().findType (nullptr), nullptr);
    EXPECT_EQ (registry ().findType (""), nullptr);
}

TEST (MetaClassRegistry, FirstRegistrationOfANameWins)
{
    AutoPtr<Object> object (registry ().createObject ("MetaClassTest.Widget"));
    ASSERT_TRUE (object.get ());
    EXPECT_TRUE (object->isClass (Widget::metaClass));

    // the later class is in the class list all the same, after the first
    int32 widgetIndex = -1, impostorIndex = -1;
    // Walks the whole list to compare positions: the impostor is listed, and listed after Widget.
    for (int32 i = 0; i < registry ().countClasses (); i++)
    {
        if (registry ().getClass (i) == &Widget::metaClass)
            widgetIndex = i;
        if (registry ().getClass (i) == &WidgetImpostor::metaClass)
            impostorIndex = i;
    }
    EXPECT_GE (widgetIndex, 0);
    EXPECT_GT (impostorIndex, widgetIndex);
}

TEST (MetaClassRegistry, HiddenAndAbstractClasses)
{
    EXPECT_EQ (registry ().findType ("Secret"), nullptr);
    EXPECT_EQ (registry ().createObject ("Secret"), nullptr);
    AutoPtr<Object> secret (Secret::metaClass.createObject ());    // hidden, but creatable from its descriptor
    ASSERT_TRUE (secret.get ());
    EXPECT_TRUE (secret->isClass (Secret::metaClass));

    EXPECT_EQ (registry ().findType ("AbstractShape"), &AbstractShape::metaClass);
    EXPECT_EQ (registry ().createObject ("AbstractShape"), nullptr);
    // createInstance also refuses an abstract class.
    EXPECT_EQ (AbstractShape::metaClass.createInstance (), nullptr);
    EXPECT_EQ (AbstractShape::metaClass.getFlags () & ITypeInfo::kAbstract, ITypeInfo::kAbstract);
    // A concrete class carries no kAbstract bit.
    EXPECT_EQ (Gadget::metaClass.getFlags () & ITypeInfo::kAbstract, 0);
    EXPECT_EQ (registry ().createObject ("NoSuchClass"), nullptr);
}

TEST (MetaClassRegistry, FindsByClassIDInRegistrationOrder)
{
    ASSERT_TRUE (gadgetDefined);
    EXPECT_EQ (registry ().findByClassID (gadgetID), &Gadget::metaClass);
    EXPECT_EQ (registry ().findByClassID (UIDBytes {}), nullptr);      // the null ID names no class
    AutoPtr<Object> gadget (registry ().createObjectByClassID (gadgetID));
    ASSERT_TRUE (gadget.get ());
    EXPECT_TRUE (gadget->isClass (Gadget::metaClass));
}

TEST (MetaClass, CreateInstanceAnswersTheCanonicalUnknown)
{
    // The caller owns the single reference of the new instance and releases it at the end.
    IUnknown* unknown = Gadget::metaClass.createInstance ();
    ASSERT_TRUE (unknown);
    Gadget* gadget = unknownCast<Gadget> (unknown);
    ASSERT_TRUE (gadget);
    // The IUnknown returned is the same pointer the object gives from asUnknown.
    EXPECT_EQ (unknown, gadget->asUnknown ());
    EXPECT_EQ (gadget->getRetainCount (), 1);
    unknown->release ();
}

TEST (MetaClass, TypeInfoAnswers)
{
    // A standalone descriptor whose parent is Object; with true as the last argument its flags
    // start as kAbstract alone.
    MetaClass plain (&Object::metaClass, "Plain", nullptr, nullptr, true);
    EXPECT_EQ (plain.getParentType (), static_cast<ITypeInfo*> (&Object::metaClass));
    EXPECT_EQ (Object::metaClass.getParentType (), nullptr);
    // No ID was defined for it, so its class ID is null.
    EXPECT_TRUE (UID (plain.getClassID ()).isNull ());
    EXPECT_EQ (plain.getFlags (), ITypeInfo::kAbstract);
    EXPECT_EQ (plain.getModuleReference (), GetCurrentModuleRef ());
    EXPECT_NE (GetCurrentModuleRef (), nullptr);

    // The table ends with an empty row.
    const MemberDefinition methods[] = {{"at", "index", "Object"}, {"newIterator", nullptr, "Iterator"}, {}};
    plain.defineClassMethods (methods);
    plain.defineClassFlags (0x100);
    // Defining methods adds kScriptable, and defineClassFlags ORs its bits into the existing ones.
    EXPECT_EQ (plain.getFlags (), ITypeInfo::kAbstract | ITypeInfo::kScriptable | 0x100);
    // The table is kept by pointer, so the array must stay alive as long as the descriptor uses
    // it.
    EXPECT_EQ (plain.getMethodTable (), methods);

    // retain and release both answer 1.
    EXPECT_EQ (plain.retain (), 1u);
    EXPECT_EQ (plain.release (), 1u);
    void* found = nullptr;
    // ITypeInfo is answered under its alternative iid with the descriptor's own address.
    EXPECT_EQ (plain.queryInterface (ITypeInfo::iidAlternative, &found), kResultOk);
    EXPECT_EQ (found, static_cast<ITypeInfo*> (&plain));
    EXPECT_EQ (plain.queryInterface (IUnknown::iid, &found), kResultOk);
    EXPECT_EQ (plain.queryInterface (IObject::iid, &found), kNoInterface);
    EXPECT_EQ (found, nullptr);

    // isSubclassOf is true for the class itself and its ancestors, never for a descendant.
    EXPECT_TRUE (plain.isSubclassOf (plain));
    EXPECT_TRUE (plain.isSubclassOf (Object::metaClass));
    EXPECT_FALSE (Object::metaClass.isSubclassOf (plain));
}

TEST (MetaClass, ClassAttributesUpToEight)
{
    MetaClass type (&Object::metaClass, "Attributed", nullptr, nullptr, true);
    // Attributes take an integer or a text value.
    EXPECT_TRUE (type.addClassAttribute ("Class:Order", int64 (5)));
    EXPECT_TRUE (type.addClassAttribute ("Class:Vendor", "Veltaron"));
    for (int i = 2; i < MetaClass::kMaxClassAttributes; i++)
        EXPECT_TRUE (type.addClassAttribute ("filler", int64 (i)));
    // Once kMaxClassAttributes are stored, a further add is refused and the count stays at the
    // limit.
    EXPECT_FALSE (type.addClassAttribute ("one too many", int64 (9)));
    EXPECT_EQ (type.countClassAttributes (), MetaClass::kMaxClassAttributes);

    EXPECT_STREQ (type.getClassAttributeName (0), "Class:Order");
    EXPECT_EQ (type.getClassAttributeValue (0).getInt (), 5);
    Variant vendor = type.getClassAttributeValue (1);
    ASSERT_TRUE (vendor.isString ());
    // Text values are stored as shared strings.
    EXPECT_TRUE (vendor.isShared ());
    EXPECT_TRUE (String (vendor.getString ()) == "Veltaron");
    EXPECT_EQ (type.getClassAttributeName (8), nullptr);
    // An index out of range gives a null name or an empty value.
    EXPECT_TRUE (type.getClassAttributeValue (-1).isEmpty ());
}

//------------------------------------------------------------------------------------------------------------------
// A registry of its own, filled with hidden descriptors

class TypeNameCollector : public Unknown, public IPropertyCollector
{
public:
    std::vector<std::string> names;

    tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    // Every row must come with an empty type and flags 1; only the name is kept.
    void addProperty (const PropertyDefinition& property) override
    {
        EXPECT_STREQ (property.type, "");
        EXPECT_EQ (property.flags, 1);
        names.push_back (property.name);
    }
};

TEST (MetaClassRegistry, EmptyRegistryIteratorIsDoneAtOnce)
{
    MetaClassRegistry empty;
    // A fresh registry answers this default library name.
    EXPECT_STREQ (empty.getLibraryName (), "Native Classes");
    AutoPtr<IUnknownIterator> iterator (empty.newTypeIterator ());
    ASSERT_TRUE (iterator.get ());
    EXPECT_TRUE (iterator->done ());
    EXPECT_EQ (iterator->nextUnknown (), nullptr);
    EXPECT_EQ (empty.findTypeInfo ("anything"), nullptr);
}

TEST (MetaClassRegistry, IteratorWalksInRegistrationOrder)
{
    MetaClass a (&Object::metaClass, "A", nullptr, nullptr, true);
    MetaClass b (&Object::metaClass, "B", nullptr, nullptr, true);
    MetaClass c (&Object::metaClass, "C", nullptr, nullptr, true);
    MetaClassRegistry own;
    // Registered B, A, C so that iteration order shows registration order rather than alphabetical
    // order.
    own.registerClass (b);
    own.registerClass (a);
    own.registerClass (c);

    AutoPtr<IUnknownIterator> iterator (own.newTypeIterator ());
    std::vector<std::string> names;
    while (!iterator->done ())
    {
        UnknownPtr<ITypeInfo> type (iterator->nextUnknown ());
        ASSERT_TRUE (type.get ());
        names.push_back (type->getClassName ());
    }
    EXPECT_EQ (names, (std::vector<std::string> {"B", "A", "C"}));
    EXPECT_EQ (iterator->nextUnknown (), nullptr);

    // removeAll empties the registry, after which lookups fail.
    own.removeAll ();
    EXPECT_EQ (own.countClasses (), 0);
    EXPECT_EQ (own.findType ("A"), nullptr);
}

TEST (MetaClassRegistry, EveryNameFoundAmongManyInSharedBuckets)
{
    // far more names than buckets, so every bucket holds several
    std::vector<std::string> names;
    // 350 names, Class0 to Class349.
    for (int i = 0; i < 350; i++)
        names.push_back ("Class" + std::to_string (i));
    std::vector<std::unique_ptr<MetaClass>> types;
    MetaClassRegistry own;
    for (const auto& name : names)
    {
        // unique_ptr keeps every descriptor at a fixed address while the vector grows, and
        // findType must answer exactly that address.
        types.push_back (std::make_unique<MetaClass> (&Object::metaClass, name.c_str (), nullptr, nullptr, true));
        own.registerClass (*types.back ());
    }
    for (size_t i = 0; i < names.size (); i++)
        EXPECT_EQ (own.findType (names[i].c_str ()), types[i].get ()) << names[i];
    // One past the last registered name is not found.
    EXPECT_EQ (own.findType ("Class350"), nullptr);
}

TEST (MetaClassRegistry, CollectPropertiesHandsEveryRow)
{
    MetaClass type (&Object::metaClass, "WithProperties", nullptr, nullptr, true);
    // The property table ends with an empty row; collectProperties hands on the two rows before
    // it.
    const MemberDefinition properties[] = {{"width", nullptr, nullptr}, {"height", nullptr, nullptr}, {}};
    type.defineClassProperties (properties);
    MetaClassRegistry own;
    TypeNameCollector collector;
    EXPECT_EQ (own.collectProperties (collector, type), kResultOk);
    EXPECT_EQ (collector.names, (std::vector<std::string> {"width", "height"}));

    void* found = nullptr;
    // The registry answers ITypeLibrary with its own address.
    EXPECT_EQ (own.queryInterface (ITypeLibrary::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<ITypeLibrary*> (&own));
}

} // namespace
} // namespace Tyx
