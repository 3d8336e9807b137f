// The binary archive against an encoder of its own, written here from the file layout: what the archive writes
// must be those bytes, and what the encoder writes must read back; broken and hostile files must fail cleanly.

#include "core/boxed/Boxed.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/archives/BinaryArchive.h"
#include "core/streams/MemoryStream.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace Tyx {
namespace {

/// The file layout, byte by byte: little-endian numbers, texts with a 7-bit-group length.
class Encoder
{
public:
    // Appends bytes exactly as given, with no length in front; used for the magic tags and for
    // hand-built or deliberately malformed parts of a file.
    Encoder& raw (const std::string& bytes) { data += bytes; return *this; }
    Encoder& byte (uint8 value) { data += static_cast<char> (value); return *this; }
    // i16 and i32 take wider arguments so tests can pass values such as 0x7fffffff or -1; little
    // keeps only the low bytes, so i32 (-1) writes FF FF FF FF and i16 (4) writes 04 00.
    Encoder& i16 (int32 value) { return little (static_cast<uint64> (value), 2); }
    Encoder& i32 (int64 value) { return little (static_cast<uint64> (value), 4); }
    Encoder& i64 (int64 value) { return little (static_cast<uint64> (value), 8); }
    // The double's bit pattern is copied into an integer, so it goes out in the same little-endian
    // byte order as the integers.
    Encoder& dbl (double value)
    {
        uint64 bits = 0;
        std::memcpy (&bits, &value, 8);
        return little (bits, 8);
    }
    // Seven bits a byte, most significant group first, with the high bit set on every byte but the
    // last. For 200: the last byte is 200 & 0x7F = 0x48, then 200 >> 7 = 1 goes in front as 0x81,
    // giving 81 48; any value below 128, zero included, is a single byte.
    Encoder& length (uint32 value)
    {
        // The lowest group is made first and carries no continuation bit; each higher group is
        // inserted in front of it.
        std::string groups (1, static_cast<char> (value & 0x7F));
        for (value >>= 7; value; value >>= 7)
            groups.insert (groups.begin (), static_cast<char> (0x80 | (value & 0x7F)));
        return raw (groups);
    }
    // A text is its byte count as a group length followed by the bytes, with no terminator, so
    // zero bytes inside it are counted like any other.
    Encoder& text (const std::string& value) { return length (static_cast<uint32> (value.size ())).raw (value); }
    // The file header: four magic bytes, version 1 as a 32-bit number, then the root name as a
    // text.
    Encoder& header (const std::string& root) { return raw (".tyx").i32 (1).text (root); }
    // Starts a list's block: the four-byte tag, then the number of entries the reader must expect
    // after it.
    Encoder& block (int32 count) { return raw ("attr").i32 (count); }
    // Tag 4 marks an object value; its class name follows, and the caller appends the object's own
    // block.
    Encoder& object (const std::string& className) { return i16 (4).text (className); }

    // The bytes built so far; tests read it directly once a chain of calls is done.
    std::string data;

private:
    // Writes the lowest size bytes of value, least significant first; for size 4 and value 1 that
    // is 01 00 00 00.
    Encoder& little (uint64 value, int32 size)
    {
        for (int32 i = 0; i < size; i++)
            byte (static_cast<uint8> (value >> (8 * i)));
        return *this;
    }
};

/// What the archive writes for the list under the root name; `saved` tells whether it succeeded.
std::string save (Attributes& list, const char* root, bool& saved)
{
    // The buffer is copied out after the save whether or not it succeeded, so tests can check that
    // a failed save leaves no bytes.
    AutoPtr<MemoryStream> stream (new MemoryStream);
    BinaryArchive archive (stream);
    saved = archive.saveAttributes (root, list);
    return std::string (static_cast<const char*> (stream->getBuffer ()), stream->getSize ());
}

bool load (const std::string& bytes, const char* root, Attributes& list)
{
    // A writable copy lives until the call returns, so the stream gets a non-const pointer without
    // touching the caller's string.
    std::string copy (bytes);
    AutoPtr<MemoryStream> stream (new MemoryStream (copy.data (), static_cast<uint32> (copy.size ())));
    BinaryArchive archive (stream);
    return archive.loadAttributes (root, list);
}

// Comparing hex texts instead of raw bytes makes a gtest failure print every byte, zero bytes
// included.
std::string hex (const std::string& bytes)
{
    std::string result;
    // Two digits, a space and the terminator fill all four chars.
    char digits[4];
    for (unsigned char c : bytes)
    {
        std::snprintf (digits, sizeof (digits), "%02X ", c);
        result += digits;
    }
    return result;
}

// Wraps an object as a Variant holding its interface; callers pass kAdopt so the list takes the
// reference.
Variant object (Object* made) { return Variant (made->asUnknown ()); }

// The result of getString is ignored, so a missing entry shows up as a wrong value in the
// comparison.
String stringAt (const Attributes& list, const char* id)
{
    String text;
    list.getString (id, text);
    return text;
}

// The same 18 bytes that Encoder ().header ("R").block (0) builds: four magic bytes, version 1 as
// four little-endian bytes, root name length 1 and the name, then the block tag and an entry count
// of 0.
TEST (BinaryArchive, WritesTheGoldenBytesOfAnEmptyList)
{
    AutoPtr<Attributes> list (new Attributes);
    bool saved = false;
    const std::string bytes = save (*list, "R", saved);
    ASSERT_TRUE (saved);
    const std::string golden ("\x2E\x74\x79\x78" "\x01\x00\x00\x00" "\x01" "R" "attr" "\x00\x00\x00\x00", 18);
    EXPECT_EQ (hex (bytes), hex (golden));
}

struct WriteCase
{
    const char* what;
    // Puts the case's entries into a fresh list before it is saved.
    std::function<void (Attributes&)> fill;
    std::function<void (Encoder&)> encode;      ///< the entries after the root block's header
    // The entry count written in the root block's header, matching the entries encode appends.
    int32 count;
};

TEST (BinaryArchive, WritesWhatTheLayoutSaysAndReadsItBack)
{
    const std::string longID (200, 'i');
    const WriteCase cases[] = {
        {"integer", [] (Attributes& l) { l.setAttribute ("n", Variant (int64 (-2)), 0); },
         [] (Encoder& e) { e.text ("n").i16 (1).i64 (-2); }, 1},
        {"double", [] (Attributes& l) { l.setAttribute ("gain", Variant (0.5), 0); },
         [] (Encoder& e) { e.text ("gain").i16 (2).dbl (0.5); }, 1},
        {"string as UTF-8", [] (Attributes& l) { l.setAttribute ("name", Variant (String ("Main"), true), 0); },
         [] (Encoder& e) { e.text ("name").i16 (17).text ("Main"); }, 1},
        {"non-ASCII string",
         [] (Attributes& l) {
             // Three units whose UTF-8 forms take one, two and three bytes, as the expected
             // encoding below spells out.
             const uchar units[] = {'c', 0xE9, 0x20AC, 0};
             l.setAttribute ("s", Variant (String (units), true), 0);
         },
         [] (Encoder& e) { e.text ("s").i16 (17).text ("c\xC3\xA9\xE2\x82\xAC"); }, 1},
        {"id of 200 bytes", [&] (Attributes& l) { l.setAttribute (longID.c_str (), Variant (int64 (1)), 0); },
         [&] (Encoder& e) { e.byte (0x81).byte (0x48).raw (longID).i16 (1).i64 (1); }, 1},
        {"boxed string",
         [] (Attributes& l) { l.setAttribute ("o", object (new Boxed::String ("a")), IAttributeList::kAdopt); },
         [] (Encoder& e) { e.text ("o").object ("String").block (1).text ("text").i16 (17).text ("a"); }, 1},
        {"nested list as its own entries",
         [] (Attributes& l) {
             // Ownership of inner passes to the list through kAdopt; it is written as a nested
             // Attributes object with its own block, not merged into the outer list.
             auto* inner = new Attributes;
             inner->setAttribute ("x", Variant (int64 (3)), 0);
             l.setAttribute ("inner", object (inner), IAttributeList::kAdopt);
         },
         [] (Encoder& e) { e.text ("inner").object ("Attributes").block (1).text ("x").i16 (1).i64 (3); }, 1},
        {"queue of three objects, in order",
         [] (Attributes& l) {
             for (const char* t : {"a", "b", "c"})
                 l.queueAttribute ("items", object (new Boxed::String (t)), IAttributeList::kAdopt);
         },
         [] (Encoder& e) {
             // A queue is tag 16 and a 32-bit count; its elements follow as objects with no id
             // text before them.
             e.text ("items").i16 (16).i32 (3);
             for (const char* t : {"a", "b", "c"})
                 e.object ("String").block (1).text ("text").i16 (17).text (t);
         },
         1},
        {"empty queue", [] (Attributes& l) { l.setAttribute ("q", object (new AttributeQueue), IAttributeList::kAdopt); },
         [] (Encoder& e) { e.text ("q").i16 (16).i32 (0); }, 1},
        {"entries in list order",
         [] (Attributes& l) {
             // b is inserted before a, so the expected bytes show the archive keeps insertion
             // order rather than sorting by id.
             l.setAttribute ("b", Variant (int64 (1)), 0);
             l.setAttribute ("a", Variant (2.25), 0);
         },
         [] (Encoder& e) { e.text ("b").i16 (1).i64 (1).text ("a").i16 (2).dbl (2.25); }, 2},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        c.fill (*list);
        Encoder expected;
        // Every case's expected file starts with the same header and root block header, and the
        // case's entries follow.
        expected.header ("Root").block (c.count);
        c.encode (expected);

        bool saved = false;
        const std::string written = save (*list, "Root", saved);
        EXPECT_TRUE (saved) << c.what;
        EXPECT_EQ (hex (written), hex (expected.data)) << c.what;

        // Read back and written again, the encoder's bytes come out unchanged.
        AutoPtr<Attributes> read (new Attributes);
        // Reading the encoder's bytes and writing the result again must give the same bytes, so
        // the reader drops nothing the writer tells apart.
        EXPECT_TRUE (load (expected.data, "Root", *read)) << c.what;
        EXPECT_EQ (hex (save (*read, "Root", saved)), hex (expected.data)) << c.what;
    }
}

TEST (BinaryArchive, ReadsValuesAsTheirTypes)
{
    Encoder file;
    file.header ("R").block (5);
    file.text ("i").i16 (1).i64 (INT64_MIN);
    file.text ("d").i16 (2).dbl (-1.5e300);
    // Tag 3 is UTF-16: the length counts units, not bytes, and each unit follows as a 16-bit
    // little-endian number, so three units take six bytes.
    file.text ("u16").i16 (3).length (3).i16 ('h').i16 (0x00E9).i16 (0x4E2D);
    file.text ("u8").i16 (17).text ("\xE4\xB8\xAD");
    // The first element's block is empty, which reads as a boxed string with empty text; the
    // second carries the text b.
    file.text ("items").i16 (16).i32 (2).object ("String").block (0).object ("String").block (1).text ("text")
        .i16 (17).text ("b");

    AutoPtr<Attributes> list (new Attributes);
    ASSERT_TRUE (load (file.data, "R", *list));
    ASSERT_EQ (list->count (), 5);
    Variant value;
    ASSERT_TRUE (list->getAttribute (value, "i"));
    EXPECT_TRUE (value.isInt ());
    EXPECT_EQ (value.getInt (), INT64_MIN);
    ASSERT_TRUE (list->getAttribute (value, "d"));
    EXPECT_TRUE (value.isFloat ());
    EXPECT_EQ (value.getFloat (), -1.5e300);
    const uchar u16[] = {'h', 0x00E9, 0x4E2D, 0};
    EXPECT_EQ (stringAt (*list, "u16"), String (u16));
    const uchar u8[] = {0x4E2D, 0};
    EXPECT_EQ (stringAt (*list, "u8"), String (u8));

    auto* queue = list->getObject<AttributeQueue> ("items");
    ASSERT_NE (queue, nullptr);
    ASSERT_EQ (queue->count (), 2);
    const char* texts[] = {"", "b"};
    for (int32 i = 0; i < 2; i++)
    {
        auto* entry = static_cast<Attribute*> (queue->at (i));
        // Queue elements carry no id in the file, so each entry reads back with an empty one.
        EXPECT_TRUE (entry->getID ().isEmpty ());
        auto* text = unknownCast<Boxed::String> (entry->getValue ().getObject ());
        ASSERT_NE (text, nullptr) << i;
        EXPECT_EQ (text->getText (), String (texts[i])) << i;
    }
}

TEST (BinaryArchive, AddsToTheEntriesAlreadyThere)
{
    Encoder file;
    file.header ("R").block (1).text ("new").i16 (1).i64 (2);
    AutoPtr<Attributes> list (new Attributes);
    // An entry set before the load stays; loading only adds to the list.
    list->setAttribute ("old", Variant (int64 (1)), 0);
    ASSERT_TRUE (load (file.data, "R", *list));
    EXPECT_EQ (list->count (), 2);
    EXPECT_TRUE (list->contains ("old"));
}

TEST (BinaryArchive, SavesNothingWhenAnEntryCannotBeStored)
{
    // Each case holds a value the binary layout cannot store: an empty Variant, a queue element
    // that is not an object, and a list that contains itself.
    const std::function<void (Attributes&)> cases[] = {
        [] (Attributes& l) { l.setAttribute ("empty", Variant (), 0); },
        [] (Attributes& l) { l.queueAttribute ("plain", Variant (int64 (1)), 0); },
        [] (Attributes& l) {
            // A list that holds itself.
            l.setAttribute ("self", Variant (l.asUnknown ()), 0);
        },
    };
    int32 index = 0;
    for (const auto& fill : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        // A storable entry comes first, so an empty result shows that bytes already written for it
        // are dropped when a later entry fails.
        list->setAttribute ("first", Variant (int64 (1)), 0);
        fill (*list);
        // Starting at true shows that the failed save cleared the flag itself.
        bool saved = true;
        const std::string written = save (*list, "R", saved);
        EXPECT_FALSE (saved) << index;
        EXPECT_TRUE (written.empty ()) << index;
        index++;
    }
}

struct BrokenCase
{
    const char* what;
    std::string bytes;
};

TEST (BinaryArchive, RefusesBrokenAndHostileFiles)
{
    // A chain of 1000 nested lists, each block holding one entry x whose value is another
    // Attributes object; the final empty block closes the innermost one.
    const std::string deepList = [] {
        Encoder e;
        e.header ("R");
        for (int32 i = 0; i < 1000; i++)
            e.block (1).text ("x").object ("Attributes");
        return e.block (0).data;
    }();
    // Each case is a file the reader must refuse, ending either in bad data or in data that runs
    // out before what it announced.
    const BrokenCase cases[] = {
        {"empty file", ""},
        {"other magic", Encoder ().raw (".tyz").i32 (1).text ("R").block (0).data},
        {"version 2", Encoder ().raw (".tyx").i32 (2).text ("R").block (0).data},
        {"other root name", Encoder ().header ("S").block (0).data},
        {"root name longer", Encoder ().header ("RR").block (0).data},
        {"root name with a zero byte", Encoder ().raw (".tyx").i32 (1).length (2).raw (std::string ("R\0", 2)).block (0).data},
        {"block without its magic", Encoder ().header ("R").raw ("attx").i32 (0).data},
        {"unknown tag", Encoder ().header ("R").block (1).text ("a").i16 (5).i64 (0).data},
        {"empty value tag", Encoder ().header ("R").block (1).text ("a").i16 (0).data},
        {"queue element tagged 1", Encoder ().header ("R").block (1).text ("q").i16 (16).i32 (2).object ("String")
                                       .block (0).i16 (1).text ("String").block (0).data},
        {"unregistered class", Encoder ().header ("R").block (1).text ("o").object ("NoSuchClass").block (0).data},
        {"hidden class", Encoder ().header ("R").block (1).text ("o").object ("AttributeFilter").block (0).data},
        {"empty class name", Encoder ().header ("R").block (1).text ("o").object ("").block (0).data},
        {"count past the end", Encoder ().header ("R").block (0x7fffffff).data},
        {"queue count past the end", Encoder ().header ("R").block (1).text ("q").i16 (16).i32 (0x7fffffff).data},
        {"negative queue count", Encoder ().header ("R").block (1).text ("q").i16 (16).i32 (-1).data},
        {"string length past the end", Encoder ().header ("R").block (1).text ("s").i16 (17).length (0x0fffffff).data},
        {"UTF-16 length past the end", Encoder ().header ("R").block (1).text ("s").i16 (3).length (3).i16 ('a').data},
        {"id length past the end", Encoder ().header ("R").block (1).length (100000).raw ("abc").data},
        {"five-byte length", Encoder ().header ("R").block (1).raw ("\xFF\xFF\xFF\xFF\x7F").data},
        {"nesting past the cap", deepList},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        // The first 64 bytes in hex show which case failed and how it was built.
        EXPECT_FALSE (load (c.bytes, "R", *list)) << c.what << ": " << hex (c.bytes.substr (0, 64));
    }

    // Nesting below the cap still reads.
    Encoder nested;
    nested.header ("R");
    // The root block plus kMaxDepth - 1 nested ones, kMaxDepth blocks in all, still load, so the
    // cap is not lower than it claims.
    for (int32 i = 0; i < BinaryArchive::kMaxDepth - 1; i++)
        nested.block (1).text ("x").object ("Attributes");
    AutoPtr<Attributes> list (new Attributes);
    EXPECT_TRUE (load (nested.block (0).data, "R", *list));
}

TEST (BinaryArchive, EveryTruncationOfAGoodFileFails)
{
    // One entry of each kind the writer uses: UTF-8 string, double, queue of objects and nested
    // list, four entries in all.
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("name", Variant (String ("Main"), true), 0);
    list->setAttribute ("gain", Variant (0.5), 0);
    for (const char* t : {"a", "b"})
        list->queueAttribute ("items", object (new Boxed::String (t)), IAttributeList::kAdopt);
    auto* inner = new Attributes;
    inner->setAttribute ("n", Variant (int64 (7)), 0);
    list->setAttribute ("inner", object (inner), IAttributeList::kAdopt);
    bool saved = false;
    const std::string file = save (*list, "R", saved);
    ASSERT_TRUE (saved);

    AutoPtr<Attributes> whole (new Attributes);
    ASSERT_TRUE (load (file, "R", *whole));
    EXPECT_EQ (whole->count (), 4);
    // Every strict prefix, from zero bytes up to one short of the whole, must fail; a prefix that
    // ends between two entries still fails because the block's count promises entries that are
    // missing.
    for (size_t size = 0; size < file.size (); size++)
    {
        AutoPtr<Attributes> part (new Attributes);
        EXPECT_FALSE (load (file.substr (0, size), "R", *part)) << size << " of " << file.size () << " bytes";
    }
}

/// A stream that cannot tell its end: reading is bounded by the fixed maxima alone.
class ForwardStream : public Unknown, public IStream
{
public:
    explicit ForwardStream (std::string bytes) : bytes (std::move (bytes)) {}

    // Only IStream is answered here; other ids go to the Unknown base.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IStream> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both forward to Unknown, so the stream keeps a single reference count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 read (void* buffer, int32 size) override
    {
        // A few bytes at a time, as a pipe may hand them out.
        const int32 piece = static_cast<int32> (std::min<size_t> ({size_t (size), size_t (3), bytes.size () - position}));
        std::memcpy (buffer, bytes.data () + position, piece);
        position += piece;
        return piece;
    }
    // The stream is for reading only; writing and seeking report failure with -1.
    int32 write (const void*, int32) override { return -1; }
    int64 tell () override { return static_cast<int64> (position); }
    bool isSeekable () override { return false; }
    int64 seek (int64, int32) override { return -1; }

private:
    std::string bytes;
    size_t position = 0;
};

TEST (BinaryArchive, ReadsAStreamThatCannotSeek)
{
    Encoder good;
    // Three-byte pieces split the header, texts and numbers across several read calls each.
    good.header ("R").block (2).text ("s").i16 (17).text ("hello").text ("n").i16 (1).i64 (9);
    // Claims a string of 0x0fffffff bytes and supplies two; the load must fail although the stream
    // cannot report its size.
    const std::string hostile = Encoder ().header ("R").block (1).text ("s").i16 (17).length (0x0fffffff).raw ("ab").data;

    AutoPtr<ForwardStream> stream (new ForwardStream (good.data));
    AutoPtr<Attributes> list (new Attributes);
    BinaryArchive reading (stream);
    EXPECT_TRUE (reading.loadAttributes ("R", *list));
    EXPECT_EQ (stringAt (*list, "s"), String ("hello"));

    AutoPtr<ForwardStream> short_ (new ForwardStream (hostile));
    AutoPtr<Attributes> other (new Attributes);
    BinaryArchive failing (short_);
    EXPECT_FALSE (failing.loadAttributes ("R", *other));
}

} // namespace
} // namespace Tyx
