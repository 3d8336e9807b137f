#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/streams/ITextStreamer.h"
#include "encodings/TextCoders.h"
#include "strings/UnitVector.h"
#include "transform/TransformStream.h"

namespace Tyx {

/// Text files over a stream: a byte order mark recognised on reading and written on writing. Reading runs a
/// text decoder through a transform reader; writing encodes each unit as it arrives into a buffer of bytes
/// (runs of units that the encoding writes as they are copied at once, the rest through the encoder's
/// encodeChar) and hands the stream one block per 512 characters. Characters above U+FFFF travel as surrogate pairs: on writing a pair is
/// joined into one character before it is encoded, on reading such a character is handed out as its two
/// units. An unpaired surrogate is written as U+FFFD.
class TextStreamer : public Unknown, public ITextStreamer
{
public:
    TextStreamer (IStream* stream, int32 encoding, int32 lineFormat, uint32 flags);   ///< retains the stream
    ~TextStreamer () override;      ///< writes out what is buffered

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITextStreamer
    int32 getEncoding () override { return encoding; }
    int32 getLineFormat () override { return lineFormat; }
    bool readChar (uchar& c) override;
    bool readLine (String& line) override;
    bool writeChar (uchar c) override;
    bool writeString (const String& text, bool withLineEnd) override;
    bool writeNewline () override;
    bool flush () override;

    /// What writeString writes for a text of these units, without a String around them: the writers put
    /// the pieces of their lines straight into the write buffer. Inline for the common piece, a few units
    /// that an 8-bit encoding writes as their bytes and that fit the buffer without a flush; forced, as the
    /// compiler leaves it out of line in the writers, where a call per piece costs as much as the piece.
    [[gnu::always_inline]] bool writeUnits (const uchar* units, int32 count)
    {
        if (plainUnitSize == 1 && !pendingHigh && count < kWriteBufferSize - buffered)
        {
            const int32 i = narrowASCII (units, count, writeBuffer + bufferedBytes);
            buffered += i;
            bufferedBytes += i;
            if (i == count)
                return true;
            units += i;
            count -= i;
        }
        return writeEncodedUnits (units, count);
    }

    static constexpr int32 kWriteBufferSize = 512;   ///< character codes
    static constexpr int32 kReadBufferSize = 256;    ///< character codes

    /// For escaping straight into the write buffer: how many characters that the encoding writes as one byte
    /// each (ASCII, in the 8-bit encodings) fit there without a flush, with `at` where they go; 0 when writing
    /// is not on that path or nothing fits. The caller writes bytes there and counts them with `takeBytes`.
    int32 byteRoom (uint8*& at)
    {
        if (plainUnitSize != 1 || pendingHigh)
            return 0;
        at = writeBuffer + bufferedBytes;
        return kWriteBufferSize - buffered - 1;
    }

    /// Counts bytes that the caller wrote at byteRoom's place, each one character.
    void takeBytes (int32 count)
    {
        buffered += count;
        bufferedBytes += count;
    }

private:
    /// Copies the units as bytes up to the first that is not ASCII; answers how many. Eight at a time: the
    /// text of a document is mostly such runs.
    [[gnu::always_inline]] static int32 narrowASCII (const uchar* units, int32 count, uint8* out)
    {
        int32 i = 0;
        for (; i + 8 <= count; i += 8)
        {
            const UnitVector v = loadUnits (units + i);
            if (anyLane (v >= 0x80))
                break;
            const ByteVector bytes = __builtin_convertvector (v, ByteVector);
            std::memcpy (out + i, &bytes, sizeof (bytes));
        }
        for (; i < count && units[i] < 0x80; i++)
            out[i] = static_cast<uint8> (units[i]);
        return i;
    }

    void prepareReading ();
    void prepareWriting ();
    bool nextUnit (uchar& c);           ///< the next UTF-16 unit from the decoder; false at the end
    bool putCode (uint32 code);         ///< into the write buffer; false when a flush of it failed
    int32 putPlainUnits (const uchar* units, int32 count);  ///< the units up to the first needing encodeChar
    bool writeEncodedUnits (const uchar* units, int32 count);   ///< writeUnits in full
    bool flushWriteBuffer ();
    void finishWriting ();              ///< a pending half pair, then the write buffer

    int32 encoding;
    int32 lineFormat;
    bool writeMark;
    AutoPtr<IStream> stream;
    IStream* reading = nullptr;         ///< the transform reader, once prepared
    AutoPtr<TransformReader> reader;
    AutoPtr<TextEncoder> encoder;       ///< once writing is prepared; null without a stream
    /// What a unit that stands as it is takes in the encoding: 1 for the encodings that write ASCII as its
    /// bytes (units below 0x80), 2 for UTF-16 (units that are no surrogates), 0 before writing is prepared.
    int32 plainUnitSize = 0;
    bool bigEndian = false;             ///< UTF-16 written high byte first
    uint8 writeBuffer[kWriteBufferSize * 4];   ///< the encoded characters: four bytes at most each
    int32 buffered = 0;                 ///< characters in the write buffer
    int32 bufferedBytes = 0;
    bool encodeFailed = false;          ///< a buffered character could not be encoded: its block is lost
    bool streamRefused = false;         ///< the stream took a block short: no later block goes to it
    uchar lookAhead = 0;
    bool endOfInput = false;
    bool readingPrepared = false;
    bool writingPrepared = false;
    bool writeFailed = false;           ///< some text did not reach the stream
    uchar pendingHigh = 0;              ///< writing: a high surrogate waiting for its partner
    uchar pendingLow = 0;               ///< reading: the second unit of a character above U+FFFF
    uint32 readBuffer[kReadBufferSize]; ///< decoded codes not yet handed out
    int32 readCount = 0;
    int32 readIndex = 0;
};

} // namespace Tyx
