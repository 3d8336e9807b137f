/*
 * Tests how FileTypeStorage saves a FileTypeFilter's types into an Attributes list and loads them
 * back. saveTypes clears the list first and queues one object per type under the empty name.
 * loadTypes appends the queued types, in queue order, behind those the filter already holds, and
 * passes over queued objects that are not boxed file types.
 */
#include "core/boxed/BoxedFileType.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/filetypes/FileTypeStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

// Collects extensions in list order, so comparing vectors also checks order.
std::vector<std::string> extensionsOf (const FileTypeFilter& filter)
{
    std::vector<std::string> extensions;
    for (const FileType& type : filter.getFileTypes ())
        extensions.push_back (MutableCString (type.getExtension ()).str ());
    return extensions;
}

TEST (FileTypeStorage, TypesRoundTripInOrderBehindTheFiltersOwn)
{
    AutoPtr<FileTypeFilter> filter (new FileTypeFilter);
    filter->addFileType (FileType ("Preset", "preset", "application/x-preset", "PRST"));
    filter->addFileType (FileType ("Settings", "settings", "text/xml", "TEXT"));
    filter->addFileType (FileType ("Scene", "scene"));

    AutoPtr<Attributes> list (new Attributes);
    // The stale attribute must vanish, showing saveTypes clears the list before writing.
    list->setAttribute ("stale", Variant (1), 0);
    FileTypeStorage::saveTypes (*filter, *list);
    EXPECT_FALSE (list->contains ("stale"));
    auto* queue = list->getObject<AttributeQueue> ("");
    ASSERT_NE (queue, nullptr);
    EXPECT_EQ (queue->count (), 3);

    AutoPtr<FileTypeFilter> loaded (new FileTypeFilter);
    // A type added before loading stays first, with the loaded ones behind it.
    loaded->addFileType (FileType ("Own", "own"));
    FileTypeStorage::loadTypes (*loaded, *list);
    EXPECT_EQ (extensionsOf (*loaded), (std::vector<std::string> {"own", "preset", "settings", "scene"}));
    // Type code and MIME type survive the round trip, read at the indexes shifted by the filter's
    // own type.
    EXPECT_EQ (loaded->getFileTypes ().at (1).getMacType (), filter->getFileTypes ().at (0).getMacType ());
    EXPECT_EQ (loaded->getFileTypes ().at (2).getMimeType (), "text/xml");
}

TEST (FileTypeStorage, LoadSkipsOtherObjectsAndLeavesAnEmptyListAlone)
{
    AutoPtr<FileTypeFilter> filter (new FileTypeFilter);
    AutoPtr<Attributes> empty (new Attributes);
    // An empty list adds nothing.
    FileTypeStorage::loadTypes (*filter, *empty);
    EXPECT_TRUE (filter->getFileTypes ().isEmpty ());

    AutoPtr<Attributes> list (new Attributes);
    // The Attributes object is skipped and the boxed type, which has only an extension, is loaded.
    list->queueAttribute ("", Variant ((new Attributes)->asUnknown ()), IAttributeList::kAdopt);
    list->queueAttribute ("", Variant ((new Boxed::FileType (FileType (nullptr, "xml")))->asUnknown ()),
                          IAttributeList::kAdopt);
    FileTypeStorage::loadTypes (*filter, *list);
    EXPECT_EQ (extensionsOf (*filter), (std::vector<std::string> {"xml"}));
}

} // namespace
} // namespace Tyx
