/*
 * Implements TextStreamer, which reads and writes text over an IStream in a given encoding and
 * line format. Reading is set up at the first readChar. A byte order mark may replace the
 * encoding, a decoder runs inside a TransformReader, and one UTF-16 unit is held ahead in
 * lookAhead so readLine can tell CR from CR LF. Writing is set up at the first write call. An
 * encoder is made and a mark may go out; units then enter writeBuffer either copied as bytes or
 * through encodeChar, and the buffer goes to the stream each kWriteBufferSize characters.
 * finishWriting, called from flush and the destructor, settles a waiting high surrogate and writes
 * out the rest.
 */
#include "streams/TextStreamer.h"

#include "encodings/TextCoders.h"
#include "strings/StringUnits.h"

#include "tyx/TextLib.h"
#include "tyx/streams/StringCollector.h"
#include "tyx/strings/String.h"

#include <cstring>

namespace Tyx {

namespace {

// Not kCR and kLF: inside the streamer those name the line formats.
constexpr uchar kCarriageReturn = 0x0D;
constexpr uchar kLineFeed = 0x0A;

inline bool isHighSurrogate (uint32 c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate (uint32 c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool isSurrogate (uint32 c) { return c >= 0xD800 && c <= 0xDFFF; }

// Only Latin-1, both UTF-16 byte orders and UTF-8 get an encoder of their own; prepareWriting
// adopts the new object.
TextEncoder* makeEncoder (int32 encoding)
{
    switch (encoding)
    {
    case Encoding::kLatin1: return new Latin1Encoder;
    case Encoding::kUTF16LE: return new UTF16Encoder (0);
    case Encoding::kUTF16BE: return new UTF16Encoder (UTF16Encoder::kBigEndian);
    case Encoding::kUTF8: return new UTF8Encoder;
    default: return new ASCIIEncoder;   // 'ASCI' and every 8-bit encoding without a coder of its own
    }
}

// Any encoding other than the UTF-16 byte orders and UTF-8, ASCII included, is read as Latin-1.
TextDecoder* makeDecoder (int32 encoding)
{
    switch (encoding)
    {
    case Encoding::kUTF16LE: return new UTF16Decoder (0);
    case Encoding::kUTF16BE: return new UTF16Decoder (UTF16Decoder::kBigEndian);
    case Encoding::kUTF8: return new UTF8Decoder;
    default: return new Latin1Decoder;
    }
}

} // namespace

TextStreamer::TextStreamer (IStream* stream, int32 encoding, int32 lineFormat, uint32 flags)
: encoding (encoding), lineFormat (lineFormat), writeMark ((flags & kSuppressByteOrderMark) == 0)
{
    this->stream.share (stream);
}

TextStreamer::~TextStreamer ()
{
    finishWriting ();
    stream.release ();
    reader.release ();
}

tresult TextStreamer::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ITextStreamer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

//------------------------------------------------------------------------------------------------------------
// reading
//------------------------------------------------------------------------------------------------------------

void TextStreamer::prepareReading ()
{
    // Set before the stream test so preparation runs once; without a stream reading stays null and
    // readChar answers false.
    readingPrepared = true;
    if (!stream)
        return;

    // Up to three bytes are read for the mark. The loop asks again because a read may deliver
    // fewer bytes than asked, and it stops at end of input or an error.
    uint8 head[3];
    int32 got = 0;
    while (got < 3)
    {
        int32 count = stream->read (head + got, 3 - got);
        if (count <= 0)
            break;
        got += count > 3 - got ? 3 - got : count;
    }

    // A mark overrides the constructor's encoding: FF FE means UTF-16LE, FE FF means UTF-16BE, and
    // EF BB BF means UTF-8, the last only when all three bytes arrived. Without a mark, an
    // encoding of 0 falls back to Latin-1.
    int32 markLength = 0;
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        encoding = Encoding::kUTF16LE, markLength = 2;
    else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        encoding = Encoding::kUTF16BE, markLength = 2;
    else if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        encoding = Encoding::kUTF8, markLength = 3;
    else if (encoding == 0)
        encoding = Encoding::kLatin1;

    AutoPtr<TextDecoder> decoder (makeDecoder (encoding));
    reader = makeAuto<TransformReader> ();
    if (!decoder || !reader || reader->open (decoder, stream) != kResultOk)
    {
        reader.release ();
        endOfInput = true;
        return;
    }
    reading = reader;
    // Bytes read beyond the mark are text and go back to the reader. For example, FF FE 41 gives
    // markLength 2 and pushes back the single byte 41; with no mark, all three bytes go back.
    if (got > markLength)
        reader->pushBack (head + markLength, got - markLength);

    if (!nextUnit (lookAhead))
        endOfInput = true;
}

// Hands out the waiting low half first, then codes from readBuffer, refilling it when used up; a
// read under four bytes ends input. A code above U+FFFF goes out as a pair. For U+1F600: 0xF600 >>
// 10 = 0x3D gives D83D now, and 0xF600 & 0x3FF = 0x200 gives DE00 on the next call. Codes beyond
// U+10FFFF become U+FFFD.
bool TextStreamer::nextUnit (uchar& c)
{
    if (pendingLow)
    {
        c = pendingLow;
        pendingLow = 0;
        return true;
    }
    if (readIndex == readCount)
    {
        readIndex = readCount = 0;
        int32 count = reading ? reading->read (readBuffer, sizeof (readBuffer)) : 0;
        if (count < 4)
            return false;
        readCount = count / 4;
    }
    uint32 code = readBuffer[readIndex++];
    if (code <= 0xFFFF)
        c = static_cast<uchar> (code);
    else if (code <= 0x10FFFF)
    {
        c = static_cast<uchar> (0xD800 + ((code - 0x10000) >> 10));
        pendingLow = static_cast<uchar> (0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    else
        c = static_cast<uchar> (kReplacementCharacter);
    return true;
}

// Returns lookAhead and fetches the next unit. A failed fetch sets endOfInput, so the last unit is
// still returned once and the following call answers false.
bool TextStreamer::readChar (uchar& c)
{
    if (endOfInput)
        return false;
    if (!readingPrepared)
        prepareReading ();
    if (!reading || endOfInput)
        return false;
    c = lookAhead;
    if (!nextUnit (lookAhead))
        endOfInput = true;
    return true;
}

// Returns false only when no unit was left. A line ends at LF, CR or CR LF, with the ending
// excluded, and the kind found becomes lineFormat so writeNewline repeats it. A last line without
// an ending returns true and leaves lineFormat unchanged.
bool TextStreamer::readLine (String& line)
{
    line.clear ();
    uchar c;
    if (!readChar (c))
        return false;
    StringCollector collector (line);
    for (;;)
    {
        if (c == kLineFeed)
        {
            lineFormat = kLF;
            break;
        }
        if (c == kCarriageReturn)
        {
            // lookAhead shows the next unit without taking it, so an LF after the CR is consumed
            // as part of one CRLF ending.
            if (!endOfInput && lookAhead == kLineFeed)
            {
                readChar (c);
                lineFormat = kCRLF;
            }
            else
                lineFormat = kCR;
            break;
        }
        collector.add (c);
        if (!readChar (c))
            break;
    }
    collector.flush ();
    return true;
}

//------------------------------------------------------------------------------------------------------------
// writing
//------------------------------------------------------------------------------------------------------------

void TextStreamer::prepareWriting ()
{
    // Without a stream, no encoder is made and plainUnitSize stays 0. Later writes then only count
    // characters, and flushWriteBuffer reports success.
    writingPrepared = true;
    if (!stream)
        return;
    encoder = adopt (makeEncoder (encoding));
    if (!encoder)
    {
        writeFailed = true;
        return;
    }
    plainUnitSize = encoding == Encoding::kUTF16LE || encoding == Encoding::kUTF16BE ? 2 : 1;
    bigEndian = encoding == Encoding::kUTF16BE;

    // The mark goes straight to the stream ahead of any buffered text; only UTF-8 and the UTF-16
    // byte orders have one.
    if (writeMark)
    {
        static const uint8 kUTF8Mark[] = {0xEF, 0xBB, 0xBF};
        static const uint8 kUTF16LEMark[] = {0xFF, 0xFE};
        static const uint8 kUTF16BEMark[] = {0xFE, 0xFF};
        const uint8* mark = nullptr;
        int32 length = 0;
        if (encoding == Encoding::kUTF8)
            mark = kUTF8Mark, length = 3;
        else if (encoding == Encoding::kUTF16LE)
            mark = kUTF16LEMark, length = 2;
        else if (encoding == Encoding::kUTF16BE)
            mark = kUTF16BEMark, length = 2;
        if (mark && stream->write (mark, length) != length)
            writeFailed = true;
    }
}

// The counters are reset before the write, so a failed block is dropped rather than resent.
// Returns false, and sets writeFailed, when the block held a character that could not be encoded
// or the stream took it short now or earlier.
bool TextStreamer::flushWriteBuffer ()
{
    if (buffered == 0)
        return true;
    const int32 bytes = bufferedBytes;
    const bool encoded = !encodeFailed;
    buffered = bufferedBytes = 0;
    encodeFailed = false;
    if (!encoder)
        return !stream;     // no stream: nothing is written and nothing fails
    // A stream that once took a block short gets no more: the text would go on after a hole.
    if (!streamRefused && (bytes == 0 || stream->write (writeBuffer, bytes) == bytes))
    {
        if (encoded)
            return true;
    }
    else
        streamRefused = true;
    writeFailed = true;
    return false;
}

// A code that encodeChar refuses with a negative answer is tried again as U+FFFD; an answer of 0
// marks the block as lost. Each call counts one character, with or without an encoder.
bool TextStreamer::putCode (uint32 code)
{
    if (encoder)
    {
        uint8* out = writeBuffer + bufferedBytes;
        const int32 room = static_cast<int32> (sizeof (writeBuffer)) - bufferedBytes;
        int32 written = encoder->encodeChar (code, out, room);
        if (written < 0)
            written = encoder->encodeChar (kReplacementCharacter, out, room);
        if (written > 0)
            bufferedBytes += written;
        else
            encodeFailed = true;
    }
    if (++buffered == kWriteBufferSize)
        return flushWriteBuffer ();
    return true;
}

// Copies the leading units that need no encodeChar. It neither flushes nor checks room, so callers
// pass at most kWriteBufferSize - buffered units. UTF-16 units go out in stream order: U+00E9
// becomes 00 E9 big endian and E9 00 little endian.
int32 TextStreamer::putPlainUnits (const uchar* units, int32 count)
{
    uint8* out = writeBuffer + bufferedBytes;
    int32 i = 0;
    if (plainUnitSize == 1)
        i = narrowASCII (units, count, out);
    else if (plainUnitSize == 2)
    {
        for (; i < count && !isSurrogate (units[i]); i++)
        {
            const uint8 high = static_cast<uint8> (units[i] >> 8);
            const uint8 low = static_cast<uint8> (units[i]);
            out[2 * i] = bigEndian ? high : low;
            out[2 * i + 1] = bigEndian ? low : high;
        }
    }
    buffered += i;
    bufferedBytes += i * plainUnitSize;
    return i;
}

// A waiting high unit and a low unit join: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// U+1F600. A waiting high followed by anything else is written as U+FFFD, and the new unit is then
// handled alone. A lone low unit also becomes U+FFFD.
bool TextStreamer::writeChar (uchar c)
{
    if (!writingPrepared)
        prepareWriting ();

    bool result = true;
    if (pendingHigh)
    {
        uchar high = pendingHigh;
        pendingHigh = 0;
        if (isLowSurrogate (c))
            return putCode (0x10000 + ((uint32 (high) - 0xD800) << 10) + (uint32 (c) - 0xDC00));
        result = putCode (kReplacementCharacter);
    }
    if (isHighSurrogate (c))
    {
        pendingHigh = c;
        return result;
    }
    if (isLowSurrogate (c))
        return putCode (kReplacementCharacter) && result;
    if (plainUnitSize > 0 && putPlainUnits (&c, 1) == 1)
        return buffered < kWriteBufferSize ? result : flushWriteBuffer () && result;
    return putCode (c) && result;
}

bool TextStreamer::writeString (const String& text, bool withLineEnd)
{
    if (!writingPrepared)
        prepareWriting ();
    if (!text.isEmpty ())
    {
        StringUnits source (text);
        if (source.length () == 0 || !writeUnits (source.data (), source.length ()))
            return false;
    }
    return !withLineEnd || writeNewline ();
}

// Alternates copied runs, cut to the buffer's room, with single units through writeChar. While a
// high surrogate waits, each unit goes through writeChar so its partner can join it. For example,
// in UTF-8 the units of "ab" followed by U+1F600: "ab" is copied, D83D is stored, and DE00
// completes the pair.
bool TextStreamer::writeEncodedUnits (const uchar* units, int32 count)
{
    if (!writingPrepared)
        prepareWriting ();
    for (int32 i = 0; i < count;)
    {
        if (!pendingHigh && plainUnitSize > 0)
        {
            // A run that the encoding writes as it is, as far as the buffer's room goes.
            const int32 room = kWriteBufferSize - buffered;
            const int32 run = count - i < room ? count - i : room;
            const int32 copied = putPlainUnits (units + i, run);
            i += copied;
            if (buffered == kWriteBufferSize && !flushWriteBuffer ())
                return false;
            if (copied == run)
                continue;
        }
        if (!writeChar (units[i++]))
            return false;
    }
    return true;
}

// Any other lineFormat writes no ending but still prepares writing, so the mark goes out.
bool TextStreamer::writeNewline ()
{
    switch (lineFormat)
    {
    case kCRLF: return writeChar (kCarriageReturn) && writeChar (kLineFeed);
    case kCR: return writeChar (kCarriageReturn);
    case kLF: return writeChar (kLineFeed);
    default:
        if (!writingPrepared)
            prepareWriting ();
        return true;
    }
}

void TextStreamer::finishWriting ()
{
    if (pendingHigh)
    {
        pendingHigh = 0;
        putCode (kReplacementCharacter);
    }
    flushWriteBuffer ();
}

// True when nothing was ever written. writeFailed is never cleared, so after one failure every
// later flush answers false.
bool TextStreamer::flush ()
{
    if (!writingPrepared)
        return true;
    finishWriting ();
    return !writeFailed;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::ITextStreamer* CreateTextStreamer (Tyx::IStream* stream, Tyx::int32 encoding, Tyx::int32 lineFormat, Tyx::uint32 flags)
{
    auto* streamer = new Tyx::TextStreamer (stream, encoding, lineFormat, flags);
    return streamer;
}
