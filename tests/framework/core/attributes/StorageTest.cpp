// What an object's save and load receive: the list, the archive it takes place in and that archive's context;
// and the containers and file-type filters that save and load through it.

#include "core/containers/ObjectArray.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/archives/Archive.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

/// An archive that only carries a name and a context.
class NamedArchive : public Archive
{
public:
    using Archive::Archive;
    // Both methods report failure. The tests use this archive only for the name and context kept
    // by its base.
    bool saveAttributes (const CString&, Attributes&) override { return false; }
    bool loadAttributes (const CString&, Attributes&) override { return false; }
};

// Returns the object's current retain count, read without changing it.
uint32 storageRefs (Object& object)
{
    return static_cast<uint32> (object.getRetainCount ());
}

TEST (Storage, ArchiveNameIsEmptyWithoutArchiveAndTheArchivesOtherwise)
{
    AutoPtr<Attributes> list (new Attributes);
    // A storage with no archive has an empty name, not a null one.
    EXPECT_STREQ (Storage (*list).getArchiveName ().str (), "");

    NamedArchive unnamed (nullptr);
    // An archive made with no name behaves the same way.
    EXPECT_STREQ (Storage (*list, &unnamed).getArchiveName ().str (), "");

    std::string name = "presets";
    NamedArchive archive (nullptr, nullptr, CString (name.c_str ()));
    name = "changed";   // the archive keeps a copy of its own
    Storage storage (*list, &archive);
    EXPECT_STREQ (storage.getArchiveName ().str (), "presets");

    // A nested object's storage is in its parent's archive.
    AutoPtr<Attributes> nested (new Attributes);
    // Built from the parent storage, the child takes its own list but the parent's archive, and
    // with it the archive's name.
    Storage child (*nested, storage);
    EXPECT_EQ (&child.getAttributes (), nested.get ());
    EXPECT_EQ (child.getArchive (), &archive);
    EXPECT_STREQ (child.getArchiveName ().str (), "presets");
}

TEST (Storage, ContextObjectIsTheObjectUnderTheIdWithoutAReference)
{
    AutoPtr<Object> owned (new Object);
    AutoPtr<Object> plain (new Object);
    AutoPtr<Attributes> context (new Attributes);
    context->setAttribute ("owned", Variant (owned->asUnknown ()), IAttributeList::kShare);
    context->setAttribute ("plain", Variant (plain->asUnknown ()), 0);
    context->setAttribute ("number", Variant (5), 0);
    AutoPtr<Attributes> list (new Attributes);

    // Without an archive there is no context to look in, so every id gives null.
    EXPECT_EQ (Storage (*list).getContextObject ("owned"), nullptr) << "no archive";
    NamedArchive without (nullptr);
    EXPECT_EQ (Storage (*list, &without).getContextObject ("owned"), nullptr) << "no context";

    NamedArchive archive (nullptr, context.get ());
    Storage storage (*list, &archive);
    // An object stored with kShare and one stored with no flag are both found.
    EXPECT_EQ (storage.getContextObject ("owned"), owned->asUnknown ());
    EXPECT_EQ (storage.getContextObject ("plain"), plain->asUnknown ());
    // A value that is not an object gives null, as does an id that is not in the context.
    EXPECT_EQ (storage.getContextObject ("number"), nullptr);
    EXPECT_EQ (storage.getContextObject ("absent"), nullptr);
    // The count of 2 is the test's AutoPtr plus the reference kShare gave the context. Lookups add
    // none.
    EXPECT_EQ (storageRefs (*owned), 2u) << "the context's reference only";
    // The entry stored with no flag holds no reference, so only the AutoPtr counts.
    EXPECT_EQ (storageRefs (*plain), 1u);
}

TEST (Storage, ArchiveHoldsItsContextAndSwapsIt)
{
    AutoPtr<Attributes> first (new Attributes);
    AutoPtr<Attributes> second (new Attributes);
    {
        NamedArchive archive (nullptr, first.get ());
        // The archive takes a reference to its context when constructed, raising the count from 1
        // to 2.
        EXPECT_EQ (first->getRetainCount (), 2);
        archive.setContext (first.get ());      // the same context again keeps its one reference
        EXPECT_EQ (first->getRetainCount (), 2);
        // Swapping releases the old context and retains the new one.
        archive.setContext (second.get ());
        EXPECT_EQ (first->getRetainCount (), 1);
        EXPECT_EQ (second->getRetainCount (), 2);
        EXPECT_EQ (archive.getContext (), second.get ());
        // Clearing releases second. Setting it again right after retains it, so the archive still
        // holds it when it goes out of scope.
        archive.setContext (nullptr);
        EXPECT_EQ (archive.getContext (), nullptr);
        archive.setContext (second.get ());
    }
    EXPECT_EQ (second->getRetainCount (), 1) << "released with the archive";
}

//------------------------------------------------------------------------------------------------------------------
// objects that save through a storage
//------------------------------------------------------------------------------------------------------------------

class StorageTestItem : public Object
{
    TYX_DECLARE_CLASS (StorageTestItem, Object)

public:
    explicit StorageTestItem (int value = 0) : value (value) {}
    int value;
};

TYX_DEFINE_CLASS_HIDDEN (StorageTestItem, Object);

std::vector<int> storedValuesOf (const Container& container)
{
    std::vector<int> values;
    for (int32 i = 0; i < container.count (); i++)
        values.push_back (static_cast<StorageTestItem*> (container.at (i))->value);
    return values;
}

TEST (Storage, ContainersSaveAndLoadThroughTheObjectsOperations)
{
    AutoPtr<ObjectArray> array (new ObjectArray);
    array->setOwnsObjects (true);
    for (int i = 1; i <= 3; i++)
        array->add (new StorageTestItem (i));

    // Through Object's operations, as an archive calls them for a container it meets.
    const Object& source = *array;
    AutoPtr<Attributes> list (new Attributes);
    ASSERT_TRUE (source.save (Storage (*list)));
    Variant count;
    ASSERT_TRUE (list->getAttribute (count, "count"));
    EXPECT_EQ (count.getInt (), 3);
    // The items go into a queue under "items", with their number stored under "count".
    ASSERT_NE (list->getObject<AttributeQueue> ("items"), nullptr);

    AutoPtr<ObjectArray> loaded (new ObjectArray);
    Object& target = *loaded;
    ASSERT_TRUE (target.load (Storage (*list)));
    // Ownership is restored from the saved state, not set on the new array by hand.
    EXPECT_TRUE (loaded->ownsObjects ());
    // Order is kept: 1, 2, 3, as added.
    EXPECT_EQ (storedValuesOf (*loaded), (std::vector<int> {1, 2, 3}));
}

TEST (Storage, FileTypeFilterSavesAndLoadsItsTypes)
{
    FileTypeFilter filter;
    filter.addFileType (FileType ("Preset", "preset"));
    filter.addFileType (FileType ("Scene", "scene"));
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("stale", Variant (1), 0);
    // saveTypes clears the list first, so the entry already in it is gone afterwards.
    filter.saveTypes (*list);
    EXPECT_FALSE (list->contains ("stale"));

    FileTypeFilter loaded;
    loaded.addFileType (FileType ("Own", "own"));
    // loadTypes appends. The type the filter already had stays first, followed by the loaded ones
    // in saved order.
    loaded.loadTypes (*list);
    std::vector<std::string> extensions;
    for (const FileType& type : loaded.getFileTypes ())
        extensions.push_back (MutableCString (type.getExtension ()).str ());
    EXPECT_EQ (extensions, (std::vector<std::string> {"own", "preset", "scene"}));
}

} // namespace
} // namespace Tyx
