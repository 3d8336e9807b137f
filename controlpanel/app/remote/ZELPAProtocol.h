#pragma once

// The ZELPA remote-control protocol on the wire: the frame, the common header, the six messages and the address
// texts that name a strip or an effects unit. Everything here is a pure function of its arguments, so the
// server, the watchers, the metering and the tests share one reading of every byte.

#include "tyx/base/Types.h"

#include <bit>
#include <cstddef>
#include <string>

namespace Veltaron {

static_assert (std::endian::native == std::endian::little, "the packed messages are laid out little-endian");

namespace ZELPA {

using Tyx::int32;
using Tyx::int64;
using Tyx::uint16;
using Tyx::uint32;
using Tyx::uint64;
using Tyx::uint8;

inline constexpr uint32 kMagic = 0xAA550011u;       ///< the first four bytes of every frame
inline constexpr uint16 kProtocolVersion = 10;      ///< the only version read
inline constexpr int32 kFrameHeaderSize = 8;        ///< magic and length
inline constexpr int32 kMaxPayload = 255;           ///< a longer payload is a protocol error
inline constexpr int32 kMaxFrame = kFrameHeaderSize + kMaxPayload;
inline constexpr int32 kDecodeSize = 256;           ///< payloads are read from a zeroed copy of this size
inline constexpr int32 kAddressSize = 32;           ///< the address field of a parameter value

inline constexpr uint16 kDefaultPort = 7069;        ///< TCP client connections
inline constexpr uint16 kAnnouncePort = 7070;       ///< UDP announcements are sent there
inline constexpr uint16 kDiscoveryPort = 7071;      ///< UDP discovery records are heard there

/// Message types of the common header.
enum MessageType : uint16
{
    kAnnouncement = 1,
    kParamValue = 2,
    kHello = 3,
    kChannelName = 4,
    kMeters = 5,
    kDiscoverMe = 10
};

} // namespace ZELPA

#pragma pack(push, 1)

/// The eight bytes in front of every payload.
struct ZELPAFrameHeader
{
    Tyx::uint32 magic;      ///< ZELPA::kMagic
    Tyx::uint32 length;     ///< payload bytes
};

/// The first twelve bytes of every payload.
struct ZELPAHeader
{
    Tyx::uint64 deviceID;   ///< the interface the message is about
    Tyx::uint16 type;       ///< ZELPA::MessageType
    Tyx::uint16 version;    ///< ZELPA::kProtocolVersion
};

/// Type 1: one connected interface, broadcast over UDP.
struct ZELPAAnnouncement
{
    ZELPAHeader header;
    Tyx::uint16 model;      ///< the device's model code
    char name[64];          ///< the device name
    char address[32];       ///< the computer's IPv4 address as text
    Tyx::uint8 reserved[36];
};

/// Type 2: a parameter's control position (server to client) or a new value (client to server).
struct ZELPAParamValue
{
    ZELPAHeader header;
    Tyx::uint16 tag;        ///< the low 16 bits of the parameter's tag
    double value;
    char address[32];       ///< "in<position>,0[,<type>]" or "fx a" / "fx b"
};

/// Type 3: a client follows a device from now on.
struct ZELPAHello
{
    ZELPAHeader header;
    char clientName[32];
    char clientID[32];
};

/// Type 4: the name of the strip at a position.
struct ZELPAChannelName
{
    ZELPAHeader header;
    Tyx::uint16 reserved;
    Tyx::uint16 position;   ///< the strip's index in its mixer's channel list
    char name[48];
};

/// Type 5: one byte per meter, 0 (-60 dB or below) to 255 (full scale).
struct ZELPAMeters
{
    ZELPAHeader header;
    Tyx::uint8 meters[128];
};

/// Type 10: a peer on the network tells it is there. The server keeps copies, the last four bytes holding
/// the low 32 bits of the tick count at which it last heard that sender.
struct DiscoverMeEvent
{
    ZELPAHeader header;
    char senderName[114];   ///< two records are the same peer when these texts are equal
    Tyx::uint32 lastHeard;
};

#pragma pack(pop)

static_assert (sizeof (ZELPAFrameHeader) == 8);
static_assert (sizeof (ZELPAHeader) == 12);
static_assert (offsetof (ZELPAHeader, type) == 8 && offsetof (ZELPAHeader, version) == 10);
static_assert (sizeof (ZELPAAnnouncement) == 146);
static_assert (offsetof (ZELPAAnnouncement, model) == 12 && offsetof (ZELPAAnnouncement, name) == 14);
static_assert (offsetof (ZELPAAnnouncement, address) == 78 && offsetof (ZELPAAnnouncement, reserved) == 110);
static_assert (sizeof (ZELPAParamValue) == 54);
static_assert (offsetof (ZELPAParamValue, tag) == 12 && offsetof (ZELPAParamValue, value) == 14);
static_assert (offsetof (ZELPAParamValue, address) == 22);
static_assert (sizeof (ZELPAHello) == 76);
static_assert (offsetof (ZELPAHello, clientName) == 12 && offsetof (ZELPAHello, clientID) == 44);
static_assert (sizeof (ZELPAChannelName) == 64);
static_assert (offsetof (ZELPAChannelName, position) == 14 && offsetof (ZELPAChannelName, name) == 16);
static_assert (sizeof (ZELPAMeters) == 140);
static_assert (offsetof (ZELPAMeters, meters) == 12);
static_assert (sizeof (DiscoverMeEvent) == 130);
static_assert (offsetof (DiscoverMeEvent, senderName) == 12 && offsetof (DiscoverMeEvent, lastHeard) == 126);
static_assert (ZELPA::kMaxFrame == 263);

namespace ZELPA {

/// What an address text names.
struct Address
{
    enum Kind : int32
    {
        kNone,      ///< nothing the server acts on
        kStrip,     ///< index is the strip's position in the channel list (0..99)
        kEffects    ///< index is the effects unit: 0 for A, 1 for B
    };
    Kind kind = kNone;
    int32 index = -1;
};

/// A payload as the server reads it: a zeroed copy of kDecodeSize bytes, so a payload shorter than its
/// message's layout reads zeros where it ended.
struct Payload
{
    uint8 bytes[kDecodeSize] = {};
    int32 length = 0;       ///< the bytes that arrived (at most kDecodeSize)

    /// The message at the start of the bytes (T is one of the packed messages above).
    template <class T>
    T as () const
    {
        static_assert (sizeof (T) <= kDecodeSize);
        T message;
        __builtin_memcpy (&message, bytes, sizeof (T));
        return message;
    }
};

/// The zeroed copy of up to kDecodeSize payload bytes.
Payload decodePayload (const void* data, int32 length);

/// A common header of the type with version 10.
ZELPAHeader makeHeader (uint64 deviceID, uint16 type);

/// Copies a text into a fixed field: at most fieldSize - 1 characters, the rest of the field zero.
void writeText (char* field, size_t fieldSize, const char* text);
/// The text of a field up to its first zero, at most maxCharacters long.
std::string readText (const char* field, size_t maxCharacters);

/// Writes the frame (header and payload) into frame, which holds at least kMaxFrame bytes; answers the frame's
/// size, or 0 (and writes nothing) for a length beyond kMaxPayload or a missing payload.
int32 writeFrame (const void* payload, int32 length, uint8* frame);
/// The header at the start of at least kFrameHeaderSize bytes.
ZELPAFrameHeader readFrameHeader (const void* bytes);
/// Whether a TCP frame with that header may be read: the magic, and at most kMaxPayload bytes.
bool isAcceptableFrame (const ZELPAFrameHeader& header);

/// Type 1.
ZELPAAnnouncement makeAnnouncement (uint64 deviceID, uint16 model, const char* name, const char* addressText);
/// Type 2; the address is cut to 31 characters.
ZELPAParamValue makeParamValue (uint64 deviceID, uint16 tag, double value, const char* address);
/// Type 3.
ZELPAHello makeHello (uint64 deviceID, const char* clientName, const char* clientID);
/// Type 4; the name is cut to 47 characters.
ZELPAChannelName makeChannelName (uint64 deviceID, uint16 position, const char* name);
/// Type 5 with every meter at 0.
ZELPAMeters makeMeters (uint64 deviceID);
/// Type 10.
DiscoverMeEvent makeDiscoverMe (uint64 deviceID, const char* senderName);

/// The address of a strip: "in<position>,0,<type>" for channel types 2 to 5, "in<position>,0" for others.
std::string formatStripAddress (int32 position, int32 channelType);
/// The address of an effects unit: "fx a" for 0, "fx b" for 1.
std::string formatEffectsAddress (int32 unit);
/// Reads an address field (kAddressSize bytes, not necessarily terminated). A strip needs "in" and one ASCII
/// digit followed by a comma, or two ASCII digits; "fx " names unit B when "b" follows, else unit A.
/// Anything else names nothing.
Address readAddress (const char* field);

} // namespace ZELPA
} // namespace Veltaron
