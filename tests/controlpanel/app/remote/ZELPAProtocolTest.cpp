/*
 * Checks the ZELPA wire format against an independent table, along with the helpers that read
 * frames, addresses and payload texts. readTable runs a Python script that prints one case name
 * and one hexadecimal frame per line. Each named C++ case builds the same message with the make
 * functions and frames it with writeFrame, and the result must match the table byte for byte; the
 * table may hold no case the test lacks. Further tests cover the 255-byte payload limit, the
 * frame-header checks, strip and effects addresses, and how decodePayload and readText treat
 * unterminated fields and short or oversized input.
 */
#include "controlpanel/app/remote/ZELPAProtocol.h"

#include "tests/support/OutsideTool.h"
#include "tests/support/TreeFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Veltaron {
namespace {

using namespace ZELPA;

// Two lower-case digits per byte, high nibble first; for example, byte 0xA5 becomes "a5".
std::string hexOf (const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; i++)
    {
        const unsigned byte = static_cast<const unsigned char*> (data)[i];
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The size that writeFrame returns is used as the byte count, so a refused message yields an empty
// string and can never match a table entry.
template <class T>
std::string frameOf (const T& message)
{
    uint8 frame[kMaxFrame];
    const int32 size = writeFrame (&message, sizeof (T), frame);
    return hexOf (frame, size_t (size));
}

/// The script's cases: name -> the frame's bytes in hexadecimal; empty when python3 could not run it.
std::map<std::string, std::string> readTable ()
{
    std::string output;
    // The script path is wrapped in single quotes, so a source folder with spaces still works. A
    // non-zero exit gives an empty map, which the caller turns into a failure.
    const std::string command = std::string ("python3 '") + Tyx::Testing::sourceFolder () + "/tests/controlpanel/app/remote/zelpa_table.py'";
    if (Tyx::Testing::runCommand (command, output) != 0)
        return {};
    std::map<std::string, std::string> table;
    std::istringstream lines (output);
    // Reads whitespace-separated name and hex pairs until the output ends; a repeated name keeps
    // its last hex.
    for (std::string name, hex; lines >> name >> hex;)
        table[name] = hex;
    return table;
}

TEST (ZELPAProtocol, EveryMessageMatchesTheLayoutTables)
{
    const auto table = readTable ();
    // Fails rather than passing vacuously when python3 is missing or the script fails.
    ASSERT_FALSE (table.empty ()) << "python3 zelpa_table.py did not run";

    // 255 bytes counting 0 to 254: the largest payload a frame may carry, with every byte distinct
    // so misplaced bytes show.
    uint8 counting[255];
    for (int i = 0; i < 255; i++)
        counting[i] = uint8 (i);
    // Texts of these lengths make the expected bytes pin down what the make functions store for
    // long inputs.
    const std::string longName (80, 'N');
    const std::string longAddress1 (40, '1');
    const std::string longAddress (40, 'x');
    const std::string longChannel (60, 'C');

    // Each lambda builds its frame only when its case runs. Those that use the long texts capture
    // them by reference.
    const std::vector<std::pair<const char*, std::function<std::string ()>>> cases = {
        {"announcement", [] { return frameOf (makeAnnouncement (0x4F58010000000001, 256, "OX 2 Studio", "127.0.0.1")); }},
        {"announcement_long_texts",
         [&] { return frameOf (makeAnnouncement (0xFFFFFFFFFFFFFFFF, 261, longName.c_str (), longAddress1.c_str ())); }},
        {"value_strip", [] { return frameOf (makeParamValue (0x4F58010000000001, 3, 0.625, "in3,0,2")); }},
        {"value_alias", [] { return frameOf (makeParamValue (0x12, 3009, 1.0, "in12,0")); }},
        {"value_effects", [] { return frameOf (makeParamValue (0x12, 1, 0.5, "fx b")); }},
        {"value_long_address", [&] { return frameOf (makeParamValue (7, 80, -0.25, longAddress.c_str ())); }},
        {"hello", [] { return frameOf (makeHello (0x4F58010000000001, "Tablet", "tab-1")); }},
        {"channel_name", [] { return frameOf (makeChannelName (0x4F58010000000001, 4, "DAW 1")); }},
        {"channel_name_long", [&] { return frameOf (makeChannelName (1, 99, longChannel.c_str ())); }},
        {"meters", [] { return frameOf (makeMeters (0x4F58010000000001)); }},
        {"discovery", [] { return frameOf (makeDiscoverMe (0x99, "studio-desk")); }},
        {"frame_empty",
         [] {
             uint8 frame[kMaxFrame];
             // A null payload of size 0 is accepted and yields a frame with only its header.
             return hexOf (frame, size_t (writeFrame (nullptr, 0, frame)));
         }},
        {"frame_255",
         [&] {
             uint8 frame[kMaxFrame];
             return hexOf (frame, size_t (writeFrame (counting, 255, frame)));
         }},
    };
    for (const auto& [name, build] : cases)
    {
        SCOPED_TRACE (name);
        // ASSERT stops the loop before table.at would throw for a missing name.
        ASSERT_TRUE (table.count (name));
        EXPECT_EQ (build (), table.at (name));
    }
    // Equal sizes mean the script defines no case that lacks a C++ counterpart.
    EXPECT_EQ (table.size (), cases.size ());
}

TEST (ZELPAProtocol, RefusesFramesBeyondTheLimit)
{
    // The buffer is 8 bytes larger than kMaxFrame and filled with 0xEE, so any byte a refused call
    // writes shows.
    uint8 frame[kMaxFrame + 8];
    std::memset (frame, 0xEE, sizeof (frame));
    uint8 payload[256] = {};
    // A payload of 256 bytes is one over the limit, so writeFrame returns 0 and writes nothing.
    EXPECT_EQ (writeFrame (payload, 256, frame), 0);
    EXPECT_EQ (frame[0], 0xEE) << "nothing is written for a refused frame";
    // A null payload with a non-zero size is refused the same way.
    EXPECT_EQ (writeFrame (nullptr, 4, frame), 0);

    const struct
    {
        const char* name;
        uint32 magic;
        uint32 length;
        bool acceptable;
    } cases[] = {
        {"empty", kMagic, 0, true},
        {"255", kMagic, 255, true},
        {"256", kMagic, 256, false},
        {"huge", kMagic, 0xFFFFFFFF, false},
        {"bad magic", 0x110055AA, 12, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A header is built from the magic and the length alone. readFrameHeader then
        // isAcceptableFrame must accept only kMagic with a length of 0 to 255.
        const ZELPAFrameHeader header {c.magic, c.length};
        EXPECT_EQ (isAcceptableFrame (readFrameHeader (&header)), c.acceptable);
    }
}

TEST (ZELPAProtocol, ReadsAddresses)
{
    // The cases fix the address grammar. "in" is lower case and takes a decimal position. After
    // one digit must come a comma or a second digit ("in5x", "in5" and "in5:0" are refused). After
    // two digits nothing more is read, so "in99xyz" is 99. "fx " followed by 'b' is unit 1, and
    // any other character is unit 0.
    const struct
    {
        const char* name;
        const char* text;
        Address::Kind kind;
        int32 index;
    } cases[] = {
        {"single digit with comma", "in5,0", Address::kStrip, 5},
        {"with channel type", "in3,0,2", Address::kStrip, 3},
        {"two digits", "in12,0", Address::kStrip, 12},
        {"two digits, rest not read", "in99xyz", Address::kStrip, 99},
        {"in5 then a digit", "in57", Address::kStrip, 57},
        {"in5 then a letter", "in5x", Address::kNone, -1},
        {"in5 alone", "in5", Address::kNone, -1},
        {"letter position", "inx,0", Address::kNone, -1},
        {"digit then colon", "in5:0", Address::kNone, -1},
        {"unit a", "fx a", Address::kEffects, 0},
        {"unit b", "fx b", Address::kEffects, 1},
        {"capital B is A", "fx B", Address::kEffects, 0},
        {"other letter is A", "fx z", Address::kEffects, 0},
        {"fx without space", "fxb", Address::kNone, -1},
        {"g address", "g1,0", Address::kNone, -1},
        {"empty", "", Address::kNone, -1},
        {"capital IN", "IN5,0", Address::kNone, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The text is copied into a zeroed field of kAddressSize, leaving the last byte zero, so
        // readAddress always sees a terminated field, as it would in a message.
        char field[kAddressSize] = {};
        std::strncpy (field, c.text, sizeof (field) - 1);
        const Address address = readAddress (field);
        EXPECT_EQ (address.kind, c.kind);
        EXPECT_EQ (address.index, c.index);
    }
}

TEST (ZELPAProtocol, AddressTextsRoundTrip)
{
    // The cases show the channel type appended as a third part for types 2 and 5 but left out for
    // 7 and 8.
    EXPECT_EQ (formatStripAddress (3, 2), "in3,0,2");
    EXPECT_EQ (formatStripAddress (4, 5), "in4,0,5");
    EXPECT_EQ (formatStripAddress (12, 7), "in12,0");
    EXPECT_EQ (formatStripAddress (0, 8), "in0,0");
    EXPECT_EQ (formatEffectsAddress (0), "fx a");
    EXPECT_EQ (formatEffectsAddress (1), "fx b");
    // Positions 0 to 99 cover both one- and two-digit forms; each formatted text must read back as
    // the same strip.
    for (int32 position = 0; position < 100; position++)
    {
        const std::string text = formatStripAddress (position, 6);
        char field[kAddressSize] = {};
        std::strncpy (field, text.c_str (), sizeof (field) - 1);
        const Address address = readAddress (field);
        EXPECT_EQ (address.kind, Address::kStrip) << text;
        EXPECT_EQ (address.index, position) << text;
    }
}

TEST (ZELPAProtocol, ReadsTextsWithinTheirFieldsAndShortPayloadsAsZeros)
{
    // A hello whose name field holds no zero: the name is its first 31 characters, the identifier its own.
    uint8 bytes[76];
    const ZELPAHeader header = makeHeader (0x42, kHello);
    std::memcpy (bytes, &header, sizeof (header));
    std::memset (bytes + 12, 'n', 32);
    std::memset (bytes + 44, 0, 32);
    std::memcpy (bytes + 44, "ident", 5);
    Payload payload = decodePayload (bytes, sizeof (bytes));
    const ZELPAHello hello = payload.as<ZELPAHello> ();
    EXPECT_EQ (readText (hello.clientName, 31), std::string (31, 'n'));
    EXPECT_EQ (readText (hello.clientID, 31), "ident");

    // A hello that ends after the version: the device, empty texts.
    payload = decodePayload (bytes, 12);
    // The unary plus hands EXPECT_EQ a plain value rather than a reference to the member.
    EXPECT_EQ (+payload.length, 12);
    const ZELPAHello shortHello = payload.as<ZELPAHello> ();
    EXPECT_EQ (+shortHello.header.deviceID, 0x42u);
    EXPECT_EQ (readText (shortHello.clientName, 31), "");
    EXPECT_EQ (readText (shortHello.clientID, 31), "");

    // More than the copy holds is cut at its size.
    uint8 big[300];
    std::memset (big, 1, sizeof (big));
    // 300 bytes are cut to kDecodeSize. A null pointer yields length 0 even though a size of 10
    // was given.
    EXPECT_EQ (+decodePayload (big, 300).length, kDecodeSize);
    EXPECT_EQ (+decodePayload (nullptr, 10).length, 0);
}

} // namespace
} // namespace Veltaron
