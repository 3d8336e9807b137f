/*
 * Tests the boxed file type: that equality and hashing depend on the extension alone, and that its
 * text, clone and registry name are right. It also checks that save writes only the fields that
 * are set, while load clears the ones the list lacks.
 */
#include "core/boxed/BoxedFileType.h"
#include "core/kernel/Kernel.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

// The bucket count passed to every getHashCode call here.
constexpr int32 kBuckets = 1009;

TEST (BoxedFileType, EqualsByExtensionIgnoringCaseAndHashesAlike)
{
    struct Case { const char* a; const char* b; bool equal; };
    const Case cases[] = {{"xml", "XML", true}, {"settings", "Settings", true}, {"stra\xc3\x9f" "e", "STRASSE", true},
                          {"xml", "xmls", false}, {"", "", true}};
    for (const auto& c : cases)
    {
        AutoPtr<Boxed::FileType> a (new Boxed::FileType (FileType ("A", c.a)));
        // The second type gets another description and a MIME type, showing that those fields take
        // no part in equality.
        AutoPtr<Boxed::FileType> b (new Boxed::FileType (FileType ("B", c.b, "text/xml")));
        EXPECT_EQ (a->equals (*b), c.equal) << c.a << " / " << c.b;
        if (c.equal)
        {
            // Equal objects must land in the same bucket.
            EXPECT_EQ (a->getHashCode (kBuckets), b->getHashCode (kBuckets)) << c.a << " / " << c.b;
        }
    }
    AutoPtr<Boxed::FileType> type (new Boxed::FileType (FileType ("User Settings", "settings")));
    String text;
    EXPECT_TRUE (type->toString (text));
    // The text is the description, not the extension.
    EXPECT_EQ (text, "User Settings");
    AutoPtr<Object> copy (type->clone ());
    EXPECT_TRUE (copy->equals (*type));
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("FileType"), &Boxed::FileType::metaClass);
}

TEST (BoxedFileType, SavesOnlyWhatIsSetAndLoadsTheRestAsEmpty)
{
    FileType full ("User Settings", "settings", "text/xml", "TEXT");
    full.setMacCreator (0x54595821);
    struct Case { const char* name; FileType type; int32 entries; };
    // A type with all five fields set writes five entries, one with only an extension writes one,
    // and an empty type writes none.
    const Case cases[] = {{"every field", full, 5},
                          {"extension only", FileType (nullptr, "xml"), 1},
                          {"nothing", FileType (), 0}};
    for (const auto& c : cases)
    {
        Boxed::FileType saved (c.type);
        AutoPtr<Attributes> list (new Attributes);
        EXPECT_TRUE (saved.save (Storage (*list))) << c.name;
        EXPECT_EQ (list->count (), c.entries) << c.name;
        // The Mac type entry appears only when its value is non-zero.
        EXPECT_EQ (list->contains ("macType"), c.type.getMacType () != 0) << c.name;

        // Loading into a copy of full shows that fields absent from the list are cleared, not kept
        // from before.
        Boxed::FileType loaded (full);
        EXPECT_TRUE (loaded.load (Storage (*list))) << c.name;
        const FileType& t = loaded.getFileType ();
        EXPECT_EQ (t.getDescription (), c.type.getDescription ()) << c.name;
        EXPECT_EQ (t.getExtension (), c.type.getExtension ()) << c.name;
        EXPECT_EQ (t.getMimeType (), c.type.getMimeType ()) << c.name;
        EXPECT_EQ (t.getMacType (), c.type.getMacType ()) << c.name;
        EXPECT_EQ (t.getMacCreator (), c.type.getMacCreator ()) << c.name;
    }
}

} // namespace
} // namespace Tyx
