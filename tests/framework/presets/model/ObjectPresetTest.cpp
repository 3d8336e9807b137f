/*
 * Checks presets built from a single object state, presets built from a plug-in class description,
 * and the collection that groups several presets. Each test makes its presets through makeAuto or
 * by name through the kernel's class registry. It then drives them only through the preset
 * interfaces: objects go into store and restore as IUnknown, and meta information is read back
 * with metaText. The first test follows one state through store, restore, clone and a failed
 * store. The second registers two classes with the plug-in manager and unregisters them before it
 * ends, and the third fills a collection and hands it to a CollectionTarget.
 */
#include "core/kernel/Kernel.h"
#include "core/streams/MemoryStream.h"
#include "presets/model/ObjectPreset.h"
#include "presets/model/PresetMetaAttributes.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "support/TextStorable.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

/// Takes the presets of a collection: answers whether it found two.
class CollectionTarget : public Object, public IPresetCollectionTarget
{
public:
    // Answers IPresetCollectionTarget itself when the caller gives a place to write it; any other
    // id, and a null object pointer, go to Object's queryInterface.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IPresetCollectionTarget> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    // Reference counting goes to Object, so the interface and the object share one count.
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }
    // A restore through this target succeeds only when the collection holds exactly two presets,
    // which is the number the collection test adds before it restores.
    bool restorePresets (IPresetCollection& collection) override { return collection.countPresets () == 2; }
};

// Copies one string attribute into a zeroed 128-byte buffer as ASCII; a null list skips the read
// and answers the empty text the buffer starts with.
std::string metaText (IAttributeList* meta, const char* key)
{
    char buffer[128] = {};
    if (meta)
        PresetMetaAttributes (*meta).getString (key).toASCII (buffer, sizeof (buffer));
    return buffer;
}

TEST (ObjectPreset, KeepsAStateAndGivesItBack)
{
    auto setting = makeAuto<Testing::TextStorable> ();
    setting->text = "warm";
    auto meta = makeAuto<Attributes> ();
    meta->setAttribute ("Document:Title", Variant (String ("Warm"), true), 0);
    // The cast turns the argument into a const attribute-list reference, so the preset is built
    // from meta information rather than from a class description.
    auto preset = makeAuto<ObjectPreset> (static_cast<const IAttributeList&> (*meta));
    // A preset built from meta information is read-only and is not from a class.
    EXPECT_TRUE (preset->isReadOnly ());
    EXPECT_FALSE (preset->isFromClass ());
    EXPECT_EQ (metaText (preset->getMetaInfo (), "Document:Title"), "Warm");
    EXPECT_NE (preset->getMetaInfo (), static_cast<IAttributeList*> (meta.get ()));     // a copy
    EXPECT_FALSE (preset->restore (setting->asUnknown ()));     // no state, not from a class

    // Storing gives the preset a state, and restoring into a second TextStorable carries the text
    // "warm" over.
    ASSERT_TRUE (preset->store (setting->asUnknown ()));
    auto other = makeAuto<Testing::TextStorable> ();
    ASSERT_TRUE (preset->restore (other->asUnknown ()));
    EXPECT_EQ (other->text, "warm");
    EXPECT_FALSE (preset->restore (makeAuto<Object> ()->asUnknown ()));   // no storable to take it

    // A clone shares the state and keeps its own references.
    AutoPtr<Object> copy (preset->clone ());
    auto* twin = static_cast<ObjectPreset*> (copy.get ());
    // Dropping the original leaves the clone as the only holder, so the restores below show that
    // state and meta information live on in the clone.
    preset = nullptr;
    auto third = makeAuto<Testing::TextStorable> ();
    ASSERT_TRUE (twin->restore (third->asUnknown ()));
    EXPECT_EQ (third->text, "warm");
    EXPECT_EQ (metaText (twin->getMetaInfo (), "Document:Title"), "Warm");

    // Storing something without a state drops the one held: restore answers the class flag again.
    EXPECT_FALSE (twin->store (makeAuto<Object> ()->asUnknown ()));
    // third still holds "warm" from before, so this false comes from the dropped state and not
    // from an unchanged target.
    EXPECT_FALSE (twin->restore (third->asUnknown ()));
}

TEST (ObjectPreset, FromAClassDescriptionItRestoresNothingAndSucceeds)
{
    IPlugInManager& manager = *GetPlugInManager ();
    // Two distinct class ids: the first also gets its own Class:Vendor attribute, the second has
    // only the module vendor.
    constexpr UIDBytes kOwnVendor = uidFromText ("{7d2e6a10-1b3c-4d5e-8f90-a1b2c3d4e5f6}");
    constexpr UIDBytes kModuleVendor = uidFromText ("{7d2e6a11-1b3c-4d5e-8f90-a1b2c3d4e5f6}");
    for (const UIDBytes& id : {kOwnVendor, kModuleVendor})
    {
        PlugInClassInfo info;
        info.classID = id;
        info.name = id == kOwnVendor ? "Test:Reverb" : "Test:Delay";
        info.category = "Effect";
        info.subCategory = "Space";
        // The factory answers null, because the test needs only the class descriptions and never
        // an instance.
        ASSERT_EQ (manager.registerClass (info, [] (UIDRef, void*) -> IUnknown* { return nullptr; }, nullptr), kResultOk);
        // Both ids get the same module vendor, so the cases below show a class's own vendor taking
        // the place of the module vendor.
        manager.setModuleVendor (id, "Module Maker");
    }
    manager.setClassAttribute (kOwnVendor, "Class:Vendor", "Reverb House");

    struct Case { UIDBytes id; const char* name; const char* vendor; };
    for (const Case& c : {Case {kOwnVendor, "Test:Reverb", "Reverb House"}, Case {kModuleVendor, "Test:Delay", "Module Maker"}})
    {
        SCOPED_TRACE (c.name);
        PlugInClassInfo description;
        ASSERT_TRUE (manager.getClassInfo (c.id, description));
        // Built from a class description, the preset fills its meta information with the class
        // name, category, subcategory, vendor and class id.
        auto preset = makeAuto<ObjectPreset> (&description);
        EXPECT_TRUE (preset->isFromClass ());
        IAttributeList* meta = preset->getMetaInfo ();
        EXPECT_EQ (metaText (meta, "Class:Name"), c.name);
        EXPECT_EQ (metaText (meta, "Class:Category"), "Effect");
        EXPECT_EQ (metaText (meta, "Class:SubCategory"), "Space");
        EXPECT_EQ (metaText (meta, "Class:Vendor"), c.vendor);
        UID parsed;
        ASSERT_TRUE (PresetMetaAttributes (*meta).getClassID (parsed));
        EXPECT_TRUE (parsed == UID (c.id));

        auto setting = makeAuto<Testing::TextStorable> ();
        setting->text = "unchanged";
        // A class preset holds no state: restore succeeds for any object, even one with no
        // storable, and leaves the setting's text as it was.
        EXPECT_TRUE (preset->restore (setting->asUnknown ()));
        EXPECT_TRUE (preset->restore (makeAuto<Object> ()->asUnknown ()));
        EXPECT_EQ (setting->text, "unchanged");
    }
    // Unregistering removes the two test classes from the shared plug-in manager before later
    // tests run.
    manager.unregisterClass (kOwnVendor);
    manager.unregisterClass (kModuleVendor);

    // Made by name with no description, the preset still reports that it is from a class.
    AutoPtr<Object> byName (Kernel::instance ().getClassRegistry ().createObject ("ObjectPreset"));
    ASSERT_TRUE (byName);
    EXPECT_TRUE (static_cast<ObjectPreset*> (byName.get ())->isFromClass ());
}

TEST (ObjectPresetCollection, MembersAndTheTarget)
{
    // The collection is made by name, then reached both as a collection and as a preset.
    AutoPtr<Object> made (Kernel::instance ().getClassRegistry ().createObject ("ObjectPresetCollection"));
    ASSERT_TRUE (made);
    UnknownPtr<IPresetCollection> collection (made->asUnknown ());
    ASSERT_TRUE (collection);
    UnknownPtr<IPreset> asPreset (made->asUnknown ());
    ASSERT_TRUE (asPreset);
    // As a preset it has no meta information, is read-only and refuses to store.
    EXPECT_EQ (asPreset->getMetaInfo (), nullptr);
    EXPECT_TRUE (asPreset->isReadOnly ());
    EXPECT_FALSE (asPreset->store (made->asUnknown ()));

    auto meta = makeAuto<Attributes> ();
    meta->setAttribute ("Document:Title", Variant (String ("First"), true), 0);
    // addPreset answers a new reference that adopt takes over; one preset gets meta information
    // and the other gets none.
    AutoPtr<IPreset> first = adopt (collection->addPreset (meta));
    AutoPtr<IPreset> second = adopt (collection->addPreset (nullptr));
    ASSERT_TRUE (first && second);
    EXPECT_NE (first.get (), second.get ());
    EXPECT_EQ (collection->countPresets (), 2);
    // Indexes outside 0 to count minus one answer null.
    EXPECT_EQ (collection->getPreset (-1), nullptr);
    EXPECT_EQ (collection->getPreset (2), nullptr);
    // getPreset also answers a reference to adopt, and it is the same object that addPreset gave
    // out.
    AutoPtr<IPreset> again = adopt (collection->getPreset (0));
    EXPECT_EQ (again.get (), first.get ());
    EXPECT_EQ (metaText (again->getMetaInfo (), "Document:Title"), "First");
    // Looking up by the same attribute list that was used to add answers null.
    EXPECT_EQ (collection->findPreset (meta), nullptr);

    EXPECT_FALSE (asPreset->restore (makeAuto<Testing::TextStorable> ()->asUnknown ()));     // no target interface
    // A target that takes collections is handed the collection, and CollectionTarget answers true
    // because two presets were added.
    EXPECT_TRUE (asPreset->restore (makeAuto<CollectionTarget> ()->asUnknown ()));

    // The cloned collection holds its own preset objects with copied meta information, not the
    // same objects.
    AutoPtr<Object> copy (made->clone ());
    UnknownPtr<IPresetCollection> copied (copy->asUnknown ());
    ASSERT_TRUE (copied);
    EXPECT_EQ (copied->countPresets (), 2);
    AutoPtr<IPreset> copiedFirst = adopt (copied->getPreset (0));
    EXPECT_NE (copiedFirst.get (), first.get ());
    EXPECT_EQ (metaText (copiedFirst->getMetaInfo (), "Document:Title"), "First");
}

} // namespace
} // namespace Tyx
