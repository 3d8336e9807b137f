/*
 * Checks ClassFactory from registration to creation: first registration of a class ID wins,
 * createInstance hands over one reference, unregistering releases attribute lists, and class
 * attributes combine the entry's own list with the folder and translated-name options.
 * RecordingAttributes is a minimal IAttributeList that keeps string values as ASCII text and every
 * other value as an integer in two maps, so the tests can read directly what the factory wrote.
 * Counted bumps a global counter when destroyed, which shows when the factory freed an object it
 * made. describe builds descriptions whose IDs differ only in their first field. The last tests
 * run Kernel::registerPublicClasses over classes given IDs and categories during static
 * initialization.
 */
#include "core/uid/ClassFactory.h"

#include "core/kernel/Kernel.h"
#include "core/objects/Object.h"
#include "core/attributes/IAttributeList.h"
#include "tyx/base/Variant.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Tyx {
namespace {

// Records what the factory sets; addFrom copies another recorder's entries.
class RecordingAttributes : public Unknown, public IAttributeList
{
public:
    // Keyed by attribute ID; string values land here after conversion to ASCII through a 256-byte
    // buffer.
    std::map<std::string, std::string> texts;
    // Every value that is not a string, read with getInt.
    std::map<std::string, int64> numbers;

    tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Only clears the out pointer and reports kNoInterface; the tests never create anything
    // through an attribute list.
    tresult createInstance (const UID&, const UID&, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    bool isEmpty () const override { return texts.empty () && numbers.empty (); }
    int32 count () const override { return static_cast<int32> (texts.size () + numbers.size ()); }
    // Index-based reading is not supported; the tests read the two maps directly instead.
    bool getIDAt (MutableCString&, int32) const override { return false; }
    bool getValueAt (Variant&, int32) const override { return false; }
    bool setAttribute (const CString& id, const Variant& value, int32) override
    {
        // Only two kinds are told apart: strings, and everything else, which is stored as an
        // integer.
        if (value.isString ())
        {
            String text (value.getString ());
            char buffer[256] = {};
            text.toASCII (buffer, sizeof (buffer));
            texts[id.str ()] = buffer;
        }
        else
            numbers[id.str ()] = value.getInt ();
        return true;
    }
    bool getAttribute (Variant&, const CString&) const override { return false; }
    bool queueAttribute (const CString&, const Variant&, int32) override { return true; }
    bool unqueueAttribute (const CString&, Variant&) override { return false; }
    bool contains (const CString&) const override { return false; }
    bool remove (const CString&) override { return false; }
    void removeAll () override {}
    // Merges rather than replaces, because it only calls addFrom; std::map::insert skips keys
    // already present, so existing entries keep their values.
    void copyFrom (const IAttributeList& other) override { addFrom (other, nullptr); }
    void addFrom (const IAttributeList& other, IAttributeFilter*) override
    {
        // Both lists in these tests are RecordingAttributes, so the other list's maps are read
        // directly.
        const auto& source = static_cast<const RecordingAttributes&> (other);
        texts.insert (source.texts.begin (), source.texts.end ());
        numbers.insert (source.numbers.begin (), source.numbers.end ());
    }
};

// Counted's destructor increments this; a test sets it to zero before it starts counting.
int destroyedCount = 0;

class Counted : public Object
{
public:
    ~Counted () override { destroyedCount++; }
};

IUnknown* createCounted (const UID&, void*)
{
    return (new Counted)->asUnknown ();
}

// A create function that yields no object; the factory then reports the class as not registered.
IUnknown* createNothing (const UID&, void*)
{
    return nullptr;
}

// Only data1 varies, so describe (n, "") rebuilds the ID of whatever was registered as describe
// (n, name), whatever the name. The category is always "Tyx".
ClassDescription describe (uint32 data1, const char* name, const char* subCategory = "")
{
    ClassDescription d;
    d.classID = UID (data1, 0x1111, 0x2222, 1, 2, 3, 4, 5, 6, 7, 8);
    d.category = String ("Tyx");
    d.name = String (name);
    d.subCategory = String (subCategory);
    return d;
}

TEST (ClassFactory, FirstRegistrationOfAClassIDWins)
{
    AutoPtr<ClassFactory> factory (new ClassFactory);
    EXPECT_TRUE (factory->registerClass (describe (1, "First"), &createCounted));
    // A second registration of ID 1 is refused even with another name and function, so the count
    // stays at two.
    EXPECT_FALSE (factory->registerClass (describe (1, "Second"), &createNothing));
    EXPECT_TRUE (factory->registerClass (describe (2, "Other"), &createNothing));
    ASSERT_EQ (factory->countClasses (), 2);

    ClassDescription d;
    ASSERT_TRUE (factory->getClassDescription (d, 0));
    // Index 0 is the class registered first, so indices follow the registration order.
    EXPECT_TRUE (d.name == "First");
    EXPECT_EQ (d.classID, describe (1, "").classID);
    // Indices outside 0 to count - 1 answer false on both sides.
    EXPECT_FALSE (factory->getClassDescription (d, 2));
    EXPECT_FALSE (factory->getClassDescription (d, -1));
}

TEST (ClassFactory, CreateInstanceHandsOverExactlyOneReference)
{
    AutoPtr<ClassFactory> factory (new ClassFactory);
    factory->registerClass (describe (1, "Counted"), &createCounted);
    factory->registerClass (describe (2, "Null"), &createNothing);
    // A null create function is accepted at registration but fails at creation, just as
    // createNothing does.
    factory->registerClass (describe (3, "NoFunction"), nullptr);

    destroyedCount = 0;
    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (describe (1, "").classID, IObserver::iid, &object), kResultOk);
    ASSERT_NE (object, nullptr);
    // release returning 0 proves the caller held the only reference; the destructor then runs
    // once.
    EXPECT_EQ (static_cast<IObserver*> (object)->release (), 0u);
    EXPECT_EQ (destroyedCount, 1);

    // an interface the object lacks: its answer, and the new object is gone again
    object = reinterpret_cast<void*> (1);
    // Counted offers no IClassFactory, so the factory passes on kNoInterface, clears the out
    // pointer and the object it made is destroyed, raising the count to 2.
    EXPECT_EQ (factory->createInstance (describe (1, "").classID, IClassFactory::iid, &object), kNoInterface);
    EXPECT_EQ (object, nullptr);
    EXPECT_EQ (destroyedCount, 2);

    // ID 2 creates null, ID 3 has no function and ID 99 was never registered; each reports
    // kClassNotRegistered and clears the pointer set to 1.
    for (uint32 id : {2u, 3u, 99u})
    {
        object = reinterpret_cast<void*> (1);
        EXPECT_EQ (factory->createInstance (describe (id, "").classID, IUnknown::iid, &object), kClassNotRegistered)
            << id;
        EXPECT_EQ (object, nullptr) << id;
    }
    // A null out pointer is refused with kInvalidArgument.
    EXPECT_EQ (factory->createInstance (describe (1, "").classID, IUnknown::iid, nullptr), kInvalidArgument);
}

TEST (ClassFactory, UnregisterReleasesAttributeLists)
{
    AutoPtr<RecordingAttributes> attributes (new RecordingAttributes);
    AutoPtr<ClassFactory> factory (new ClassFactory);
    factory->registerClass (describe (1, "A"), &createCounted, nullptr, attributes);
    factory->registerClass (describe (2, "B"), &createCounted, nullptr, attributes);
    // The test's AutoPtr holds one reference and each of the two registrations one more: 1 + 2 =
    // 3.
    EXPECT_EQ (attributes->getRetainCount (), 3);

    EXPECT_TRUE (factory->unregisterClass (describe (1, "").classID));
    // Unregistering an ID that is already gone answers false and releases nothing more.
    EXPECT_FALSE (factory->unregisterClass (describe (1, "").classID));
    EXPECT_EQ (attributes->getRetainCount (), 2);
    EXPECT_EQ (factory->countClasses (), 1);

    void* object = nullptr;
    EXPECT_EQ (factory->createInstance (describe (1, "").classID, IUnknown::iid, &object), kClassNotRegistered);
    // The first-registration rule only concerns entries still present, so a removed ID can be
    // registered again.
    EXPECT_TRUE (factory->registerClass (describe (1, "A again"), &createCounted));    // the ID is free again

    EXPECT_TRUE (factory->unregisterAll ());
    EXPECT_EQ (factory->countClasses (), 0);
    // unregisterAll drops ID 2's reference to the list, leaving only the test's own: 3 - 1 - 1 =
    // 1.
    EXPECT_EQ (attributes->getRetainCount (), 1);
}

TEST (ClassFactory, ClassAttributesFromEntryAndOptions)
{
    AutoPtr<RecordingAttributes> own (new RecordingAttributes);
    own->texts["Class:Vendor"] = "Veltaron";
    AutoPtr<ClassFactory> factory (new ClassFactory);
    factory->registerClass (describe (1, "WithList", "Mixers"), &createCounted, nullptr, own);
    factory->registerClass (describe (2, "Plain", "Tools"), &createCounted);

    RecordingAttributes out;
    // An unknown ID answers false, and so does a known class with no list of its own while no
    // publish option is on.
    EXPECT_FALSE (factory->getClassAttributes (out, describe (99, "").classID));
    EXPECT_FALSE (factory->getClassAttributes (out, describe (2, "").classID));     // nothing to tell

    EXPECT_TRUE (factory->getClassAttributes (out, describe (1, "").classID));
    EXPECT_EQ (out.texts["Class:Vendor"], "Veltaron");
    // The entry's own list is copied in, but Class:Folder is only written once setPublishFolder is
    // on.
    EXPECT_EQ (out.texts.count ("Class:Folder"), 0u);

    // With the folder option on, a class without a list also has something to tell: its
    // subcategory "Tools" as Class:Folder.
    factory->setPublishFolder (true);
    RecordingAttributes folder;
    EXPECT_TRUE (factory->getClassAttributes (folder, describe (2, "").classID));
    EXPECT_EQ (folder.texts["Class:Folder"], "Tools");
}

TEST (ClassFactory, TranslatedNamesOnlyWhereTheyDiffer)
{
    AutoPtr<ClassFactory> factory (new ClassFactory);
    // Both name and description are looked up in the translation table, keyed by the untranslated
    // text.
    ClassDescription translated = describe (1, "Mixer");
    translated.description = String ("A mixer");
    factory->registerClass (translated, &createCounted);
    factory->registerClass (describe (2, "Same"), &createCounted);
    factory->setPublishTranslatedNames (true);

    RecordingAttributes noTable;
    EXPECT_TRUE (factory->getClassAttributes (noTable, describe (1, "").classID));
    // With the option on but no table set, the call still answers true yet writes nothing.
    EXPECT_TRUE (noTable.texts.empty ());       // without a table nothing is translated

    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    ASSERT_TRUE (table.get ());
    table->addString (CString (""), CString ("Mixer"), String ("Mischpult"));
    table->addString (CString (""), CString ("A mixer"), String ("Ein Mischpult"));
    // Same translates to itself, so class 2 is expected to get no localized attributes at all.
    table->addString (CString (""), CString ("Same"), String ("Same"));
    setTranslationTable (table);

    RecordingAttributes out;
    EXPECT_TRUE (factory->getClassAttributes (out, describe (1, "").classID));
    EXPECT_EQ (out.texts["Class:LocalizedName"], "Mischpult");
    EXPECT_EQ (out.texts["Class:LocalizedDescription"], "Ein Mischpult");

    RecordingAttributes same;
    EXPECT_TRUE (factory->getClassAttributes (same, describe (2, "").classID));
    EXPECT_TRUE (same.texts.empty ());

    // Removes the table again so later tests run without translation.
    clearTranslationTable ();
}

TEST (ClassFactory, FactoryInfoIsKeptAsItStands)
{
    AutoPtr<ClassFactory> factory (new ClassFactory);
    FactoryInfo info;
    factory->getFactoryInfo (info);
    EXPECT_EQ (info.value1, 0);
    // A fresh factory's info starts with zero values and empty texts.
    EXPECT_TRUE (info.texts[4].isEmpty ());

    info.value1 = 7;
    info.value2 = -3;
    info.texts[2] = String ("www");
    // Values are stored as given, a negative value2 included, and read back unchanged.
    factory->setFactoryInfo (info);
    FactoryInfo copy;
    factory->getFactoryInfo (copy);
    EXPECT_EQ (copy.value1, 7);
    EXPECT_EQ (copy.value2, -3);
    EXPECT_TRUE (copy.texts[2] == "www");
}

TEST (ClassFactory, ProcessWideFactoryLivesWhileReferenced)
{
    ClassFactory* first = ClassFactory::getInstance ();
    ClassFactory* second = ClassFactory::getInstance ();
    EXPECT_EQ (first, second);
    // Each getInstance call adds a reference to the same object: two calls, count 2.
    EXPECT_EQ (first->getRetainCount (), 2);
    second->release ();
    // Giving back both references frees the factory, so the next getInstance builds a new one with
    // count 1.
    first->release ();

    ClassFactory* fresh = ClassFactory::getInstance ();
    EXPECT_EQ (fresh->getRetainCount (), 1);    // the released factory cleared the process-wide pointer
    fresh->release ();
}

TEST (ClassFactory, QueryInterfaceAnswersBothFactoryInterfaces)
{
    AutoPtr<ClassFactory> factory (new ClassFactory);
    // Both pointers are obtained through queryInterface, starting from the IClassFactory side of
    // the object.
    UnknownPtr<IClassFactory> asFactory (static_cast<IClassFactory*> (factory));
    UnknownPtr<IClassAllocator> asAllocator (static_cast<IClassFactory*> (factory));
    ASSERT_TRUE (asFactory.get ());
    // The static_cast compiles only because IClassFactory derives from IClassAllocator; equal
    // pointers show both queries land on the same subobject.
    EXPECT_EQ (static_cast<IClassAllocator*> (asFactory.get ()), asAllocator.get ());
    // The test's AutoPtr plus one reference per UnknownPtr: 1 + 2 = 3.
    EXPECT_EQ (factory->getRetainCount (), 3);
}

//------------------------------------------------------------------------------------------------------------------
// Classes of the program's registry that registerPublicClasses picks up (or leaves alone)

class PublicThing : public Object
{
    TYX_DECLARE_CLASS (PublicThing, Object)
};
// The persistent name given here, not the C++ class name, is what the factory later reports as the
// class name.
TYX_DEFINE_CLASS_PERSISTENT (PublicThing, Object, "ClassFactoryTest.PublicThing");

class VendorThing : public Object
{
    TYX_DECLARE_CLASS (VendorThing, Object)
};
// Without a persistent name, the registered name is the class name itself, VendorThing.
TYX_DEFINE_CLASS (VendorThing, Object);

class OtherVendorThing : public Object
{
    TYX_DECLARE_CLASS (OtherVendorThing, Object)
};
TYX_DEFINE_CLASS (OtherVendorThing, Object);

class NoIDThing : public Object
{
    TYX_DECLARE_CLASS (NoIDThing, Object)
};
// Never given a class ID in classesDefined, so it stands for a registry class without an ID.
TYX_DEFINE_CLASS_PERSISTENT (NoIDThing, Object, "ClassFactoryTest.NoIDThing");

constexpr UIDBytes publicThingID = uidFromText ("{3e2c7f10-5a4b-4c8d-9e1f-0a1b2c3d4e5f}");
constexpr UIDBytes vendorThingID = uidFromText ("{3e2c7f10-5a4b-4c8d-9e1f-0a1b2c3d4e60}");
constexpr UIDBytes otherVendorThingID = uidFromText ("{3e2c7f10-5a4b-4c8d-9e1f-0a1b2c3d4e61}");

// Runs once during static initialization, before any test, to give the descriptors their IDs,
// categories and class attributes; the tests assert the flag.
const bool classesDefined = [] {
    PublicThing::metaClass.defineClassID (publicThingID);          // no category: vendor "Tyx"
    PublicThing::metaClass.addClassAttribute ("Class:Order", 42);
    PublicThing::metaClass.addClassAttribute ("Class:Vendor", "Tyx Labs");
    VendorThing::metaClass.defineClassID (vendorThingID);
    // A category "vendor:sub" splits at the colon into the description's category and subcategory,
    // as the next test checks.
    VendorThing::metaClass.defineClassCategory ("Veltaron:Mixers");
    OtherVendorThing::metaClass.defineClassID (otherVendorThingID);
    // A category without a colon is a vendor only; this one matches neither vendor string used
    // below.
    OtherVendorThing::metaClass.defineClassCategory ("Someone");
    return true;
}();

TEST (ClassFactory, RegisterPublicClassesTakesTheVendorsClassesWithIDs)
{
    ASSERT_TRUE (classesDefined);
    AutoPtr<ClassFactory> factory (new ClassFactory);
    ASSERT_TRUE (Kernel::instance ().registerPublicClasses (*factory, "Veltaron"));
    // Only VendorThing both has an ID and matches the vendor string; OtherVendorThing names
    // another vendor and PublicThing has no category.
    ASSERT_EQ (factory->countClasses (), 1);
    ClassDescription d;
    ASSERT_TRUE (factory->getClassDescription (d, 0));
    EXPECT_EQ (d.classID, vendorThingID);
    EXPECT_TRUE (d.category == "Veltaron");
    EXPECT_TRUE (d.subCategory == "Mixers");
    EXPECT_TRUE (d.name == "VendorThing");

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (UID (vendorThingID), IObject::iid, &object), kResultOk);
    auto* created = static_cast<IObject*> (object);
    // The object made is of the real class, reached through the kernel's create function.
    EXPECT_TRUE (unknownCast<VendorThing> (created));
    created->release ();

    AutoPtr<ClassFactory> tyx (new ClassFactory);
    // A null vendor takes the classes without a category, all under "Tyx"; other registry classes
    // may qualify too, so the loop searches for PublicThing instead of checking a count.
    ASSERT_TRUE (Kernel::instance ().registerPublicClasses (*tyx, nullptr));
    bool foundPublic = false;
    for (int32 i = 0; i < tyx->countClasses (); i++)
    {
        tyx->getClassDescription (d, i);
        EXPECT_TRUE (d.category == "Tyx");
        EXPECT_NE (d.classID, otherVendorThingID);
        if (d.classID == publicThingID)
        {
            foundPublic = true;
            EXPECT_TRUE (d.name == "ClassFactoryTest.PublicThing");
            // PublicThing has no category at all, so its subcategory stays empty.
            EXPECT_TRUE (d.subCategory.isEmpty ());
        }
    }
    EXPECT_TRUE (foundPublic);

    // the descriptors' class attributes reach the factory through the kernel's provider
    RecordingAttributes out;
    EXPECT_TRUE (tyx->getClassAttributes (out, UID (publicThingID)));
    // The order attribute arrives as an integer and the vendor as text, landing in the two maps of
    // RecordingAttributes.
    EXPECT_EQ (out.numbers["Class:Order"], 42);
    EXPECT_EQ (out.texts["Class:Vendor"], "Tyx Labs");
}

TEST (ClassFactory, RegisterPublicClassesWithoutMatchesAnswersFalse)
{
    AutoPtr<ClassFactory> factory (new ClassFactory);
    // When no class matches the vendor, the call answers false and registers nothing.
    EXPECT_FALSE (Kernel::instance ().registerPublicClasses (*factory, "NobodyAtAll"));
    EXPECT_EQ (factory->countClasses (), 0);
}

} // namespace
} // namespace Tyx
