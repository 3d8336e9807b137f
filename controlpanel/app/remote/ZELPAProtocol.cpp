/*
 * Builds and reads the ZELPA wire messages. Each make function zeroes a packed message, fills the
 * common header with the type and protocol version, and copies texts through writeText so every
 * field ends in a zero. A frame is written as an eight-byte header of magic and length followed by
 * the payload. Incoming payloads are copied into a fixed zeroed buffer, so short ones read as
 * zeros. The address helpers format and parse the strip and effects-unit texts that parameter
 * values carry.
 */
#include "controlpanel/app/remote/ZELPAProtocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Veltaron::ZELPA {

namespace {

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

Payload decodePayload (const void* data, int32 length)
{
    Payload payload;
    if (!data || length <= 0)
        return payload;
    // Longer input is cut to kDecodeSize: 300 bytes give a length of 256.
    payload.length = std::min (length, kDecodeSize);
    std::memcpy (payload.bytes, data, size_t (payload.length));
    return payload;
}

ZELPAHeader makeHeader (uint64 deviceID, uint16 type)
{
    return ZELPAHeader {deviceID, type, kProtocolVersion};
}

void writeText (char* field, size_t fieldSize, const char* text)
{
    if (!field || fieldSize == 0)
        return;
    // Zeroes the whole field first, so the text ends in a zero and nothing of the field's earlier
    // content remains.
    std::memset (field, 0, fieldSize);
    if (!text)
        return;
    // strnlen bounds the copy at fieldSize - 1: a 40-character text in a 32-byte field keeps 31
    // characters and the zero.
    std::memcpy (field, text, strnlen (text, fieldSize - 1));
}

std::string readText (const char* field, size_t maxCharacters)
{
    if (!field)
        return std::string ();
    return std::string (field, strnlen (field, maxCharacters));
}

int32 writeFrame (const void* payload, int32 length, uint8* frame)
{
    if (!frame || length < 0 || length > kMaxPayload || (!payload && length > 0))
        return 0;
    const ZELPAFrameHeader header {kMagic, uint32 (length)};
    std::memcpy (frame, &header, sizeof (header));
    if (length > 0)
        std::memcpy (frame + sizeof (header), payload, size_t (length));
    // The answer counts header and payload: a 54-byte parameter value gives a 62-byte frame.
    return kFrameHeaderSize + length;
}

ZELPAFrameHeader readFrameHeader (const void* bytes)
{
    ZELPAFrameHeader header {};
    std::memcpy (&header, bytes, sizeof (header));
    return header;
}

bool isAcceptableFrame (const ZELPAFrameHeader& header)
{
    return header.magic == kMagic && header.length <= uint32 (kMaxPayload);
}

ZELPAAnnouncement makeAnnouncement (uint64 deviceID, uint16 model, const char* name, const char* addressText)
{
    ZELPAAnnouncement message {};
    message.header = makeHeader (deviceID, kAnnouncement);
    message.model = model;
    writeText (message.name, sizeof (message.name), name);
    writeText (message.address, sizeof (message.address), addressText);
    return message;
}

ZELPAParamValue makeParamValue (uint64 deviceID, uint16 tag, double value, const char* address)
{
    ZELPAParamValue message {};
    message.header = makeHeader (deviceID, kParamValue);
    message.tag = tag;
    message.value = value;
    writeText (message.address, sizeof (message.address), address);
    return message;
}

ZELPAHello makeHello (uint64 deviceID, const char* clientName, const char* clientID)
{
    ZELPAHello message {};
    message.header = makeHeader (deviceID, kHello);
    writeText (message.clientName, sizeof (message.clientName), clientName);
    writeText (message.clientID, sizeof (message.clientID), clientID);
    return message;
}

ZELPAChannelName makeChannelName (uint64 deviceID, uint16 position, const char* name)
{
    ZELPAChannelName message {};
    message.header = makeHeader (deviceID, kChannelName);
    message.position = position;
    writeText (message.name, sizeof (message.name), name);
    return message;
}

ZELPAMeters makeMeters (uint64 deviceID)
{
    ZELPAMeters message {};
    message.header = makeHeader (deviceID, kMeters);
    return message;
}

DiscoverMeEvent makeDiscoverMe (uint64 deviceID, const char* senderName)
{
    DiscoverMeEvent message {};
    message.header = makeHeader (deviceID, kDiscoverMe);
    writeText (message.senderName, sizeof (message.senderName), senderName);
    return message;
}

std::string formatStripAddress (int32 position, int32 channelType)
{
    char text[kAddressSize * 2];
    // Only types 2 to 5 carry the third part: position 3 with type 2 gives "in3,0,2", and with
    // type 1 gives "in3,0".
    if (channelType >= 2 && channelType <= 5)
        std::snprintf (text, sizeof (text), "in%d,0,%d", int (position), int (channelType));
    else
        std::snprintf (text, sizeof (text), "in%d,0", int (position));
    return text;
}

std::string formatEffectsAddress (int32 unit)
{
    // Any unit other than 1 gives unit A.
    return unit == 1 ? "fx b" : "fx a";
}

Address readAddress (const char* field)
{
    Address address;
    if (!field)
        return address;
    // The field need not be terminated: never look past it.
    char c[4] = {};
    // Exactly four bytes are read, which is enough to tell a strip from an effects unit whatever
    // follows.
    std::memcpy (c, field, sizeof (c));
    if (c[0] == 'i' && c[1] == 'n' && isDigit (c[2]))
    {
        if (c[3] == ',')
            address = {Address::kStrip, c[2] - '0'};
        else if (isDigit (c[3]))
            address = {Address::kStrip, (c[2] - '0') * 10 + (c[3] - '0')};
    }
    else if (c[0] == 'f' && c[1] == 'x' && c[2] == ' ')
        address = {Address::kEffects, c[3] == 'b' ? 1 : 0};
    return address;
}

} // namespace Veltaron::ZELPA
