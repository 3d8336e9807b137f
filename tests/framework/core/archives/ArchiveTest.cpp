// The archive base: an object saves into a fresh list that is written only when the save succeeded, and loads
// only from a list that was read in full; both see the archive in their storage.

#include "core/archives/Archive.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

/// An archive that keeps what it writes in a list of its own and reads that list back.
class ListArchive : public Archive
{
public:
    ListArchive () : Archive (nullptr, nullptr, "list") {}

    bool saveAttributes (const CString& rootName, Attributes& list) override
    {
        saves++;
        root = rootName.str ();
        if (failWrite)
            return false;
        stored->copyFrom (list);
        return true;
    }
    bool loadAttributes (const CString& rootName, Attributes& list) override
    {
        if (failRead || root != rootName.str ())
            return false;
        list.copyFrom (*stored);
        return true;
    }

    AutoPtr<Attributes> stored {new Attributes};
    std::string root;
    int saves = 0;
    bool failWrite = false;
    bool failRead = false;
};

/// Saves and loads one number, and remembers the archive its storage named.
class Counter : public Object
{
public:
    bool save (const Storage& storage) const override
    {
        seenArchive = storage.getArchive ();
        if (failSave)
            return false;
        storage.getAttributes ().setAttribute ("n", Variant (value), 0);
        return true;
    }
    bool load (const Storage& storage) override
    {
        seenArchive = storage.getArchive ();
        loads++;
        Variant n;
        if (!storage.getAttributes ().getAttribute (n, "n"))
            return false;
        value = static_cast<int> (n.getInt ());
        return true;
    }

    int value = 0;
    int loads = 0;
    bool failSave = false;
    mutable Archive* seenArchive = nullptr;
};

TEST (Archive, SavedObjectIsWrittenUnderTheRootNameAndLoadsBack)
{
    ListArchive archive;
    AutoPtr<Counter> source (new Counter);
    source->value = 42;
    ASSERT_TRUE (archive.saveObject ("Root", *source));
    EXPECT_EQ (archive.root, "Root");
    EXPECT_EQ (source->seenArchive, &archive);
    EXPECT_EQ (archive.stored->count (), 1);

    AutoPtr<Counter> target (new Counter);
    ASSERT_TRUE (archive.loadObject ("Root", *target));
    EXPECT_EQ (target->value, 42);
    EXPECT_EQ (target->seenArchive, &archive);
}

TEST (Archive, FailedSaveWritesNothingAndFailedWriteIsReported)
{
    ListArchive archive;
    AutoPtr<Counter> source (new Counter);
    source->failSave = true;
    EXPECT_FALSE (archive.saveObject ("Root", *source));
    EXPECT_EQ (archive.saves, 0) << "the archive is not written when the object cannot save";

    source->failSave = false;
    archive.failWrite = true;
    EXPECT_FALSE (archive.saveObject ("Root", *source));
    EXPECT_EQ (archive.saves, 1);
}

TEST (Archive, FailedReadLeavesTheObjectUntouched)
{
    ListArchive archive;
    AutoPtr<Counter> source (new Counter);
    source->value = 7;
    ASSERT_TRUE (archive.saveObject ("Root", *source));

    AutoPtr<Counter> target (new Counter);
    target->value = 1;
    EXPECT_FALSE (archive.loadObject ("Other", *target));
    archive.failRead = true;
    EXPECT_FALSE (archive.loadObject ("Root", *target));
    EXPECT_EQ (target->loads, 0);
    EXPECT_EQ (target->value, 1);

    // An object that refuses what was read fails the load.
    archive.failRead = false;
    archive.stored->removeAll ();
    EXPECT_FALSE (archive.loadObject ("Root", *target));
    EXPECT_EQ (target->loads, 1);
}

} // namespace
} // namespace Tyx
