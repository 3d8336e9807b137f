#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/transform/IDataTransformer.h"

namespace Tyx {

/// Turns 32-bit character codes (machine byte order) into the bytes of one encoding.
class TextEncoder : public Unknown, public IDataTransformer
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDataTransformer
    tresult getBufferSizes (int32& inputSize, int32& outputSize) override;
    tresult open (int32 inputSize, int32 outputSize) override;
    /// kResultOk also when the output fills up, with the counts of what was done; kResultFailed only for a
    /// code that neither it nor U+FFFD in its place can be written as.
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;
    void close () override;

    /// Bytes written, 0 when the room is too small, -1 when the encoding cannot hold the code.
    virtual int32 encodeChar (uint32 code, uint8* output, int32 room) = 0;

    static constexpr int32 kBufferSize = 0x4000;   ///< bytes, both sides

protected:
    /// For the encodings that write every code below 0x80 as that one byte: transform writes such runs
    /// itself rather than asking encodeChar for each.
    explicit TextEncoder (bool asciiAsBytes = false) : asciiAsBytes (asciiAsBytes) {}

    bool isOpen = false;

private:
    const bool asciiAsBytes;
};

/// Turns the bytes of one encoding into 32-bit character codes (machine byte order).
class TextDecoder : public Unknown, public IDataTransformer
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDataTransformer
    tresult getBufferSizes (int32& inputSize, int32& outputSize) override;
    tresult open (int32 inputSize, int32 outputSize) override;
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;
    void close () override;

    /// Bytes used, 0 when the bytes do not yet hold a whole character, -1 when they begin with an invalid sequence.
    virtual int32 decodeChar (uint32& code, const uint8* input, int32 available) = 0;

    static constexpr int32 kBufferSize = 0x4000;   ///< bytes, both sides

protected:
    bool isOpen = false;
};

/// One byte is one character with that code.
class Latin1Decoder : public TextDecoder
{
public:
    int32 decodeChar (uint32& code, const uint8* input, int32 available) override;
};

/// Codes below 0x100 as one byte; any other code as "?".
class Latin1Encoder : public TextEncoder
{
public:
    Latin1Encoder () : TextEncoder (true) {}

    int32 encodeChar (uint32 code, uint8* output, int32 room) override;
};

/// Codes below 0x80 as one byte; any other code as "?".
class ASCIIEncoder : public TextEncoder
{
public:
    ASCIIEncoder () : TextEncoder (true) {}

    int32 encodeChar (uint32 code, uint8* output, int32 room) override;
};

/// UTF-16 with surrogate pairs; a lone or reversed surrogate is an invalid sequence.
class UTF16Decoder : public TextDecoder
{
public:
    explicit UTF16Decoder (int32 byteOrder) : byteOrder (byteOrder) {}   ///< kBigEndian, else little-endian

    int32 decodeChar (uint32& code, const uint8* input, int32 available) override;

    static constexpr int32 kBigEndian = 1;

private:
    int32 byteOrder;
};

/// UTF-16 with surrogate pairs; surrogate codes and codes above U+10FFFF cannot be written.
class UTF16Encoder : public TextEncoder
{
public:
    explicit UTF16Encoder (int32 byteOrder) : byteOrder (byteOrder) {}   ///< kBigEndian, else little-endian

    int32 encodeChar (uint32 code, uint8* output, int32 room) override;

    static constexpr int32 kBigEndian = 1;

private:
    int32 byteOrder;
};

/// UTF-8 in the one- to six-byte forms of RFC 2279; overlong forms are invalid, and a well-formed sequence
/// that spells a surrogate or a code above U+10FFFF gives U+FFFD.
class UTF8Decoder : public TextDecoder
{
public:
    int32 decodeChar (uint32& code, const uint8* input, int32 available) override;
};

/// UTF-8 in the one- to six-byte forms of RFC 2279; a code with bit 31 set cannot be written.
class UTF8Encoder : public TextEncoder
{
public:
    UTF8Encoder () : TextEncoder (true) {}

    int32 encodeChar (uint32 code, uint8* output, int32 room) override;
};

/// The replacement character U+FFFD.
inline constexpr uint32 kReplacementCharacter = 0xFFFD;

} // namespace Tyx
