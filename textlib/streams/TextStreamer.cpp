#include "streams/TextStreamer.h"

#include "encodings/TextCoders.h"
#include "strings/StringUnits.h"
#include "strings/UnitVector.h"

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

/// True when one of the units is a surrogate (top five bits 11011), tested eight units at a time.
bool holdsSurrogate (const uchar* units, int32 count)
{
    int32 i = 0;
    for (; i + 8 <= count; i += 8)
        if (anyLane ((loadUnits (units + i) & 0xF800) == 0xD800))
            return true;
    for (; i < count; i++)
        if (isSurrogate (units[i]))
            return true;
    return false;
}

/// Units into codes, in blocks of eight that the compiler widens in vector registers.
void widen (const uchar* units, int32 count, uint32* codes)
{
    int32 i = 0;
    for (; i + 8 <= count; i += 8)
        for (int32 k = 0; k < 8; k++)
            codes[i + k] = units[i + k];
    for (; i < count; i++)
        codes[i] = units[i];
}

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
    writer.release ();  // closing the writer flushes and closes its encoder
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
    readingPrepared = true;
    if (!stream)
        return;

    uint8 head[3];
    int32 got = 0;
    while (got < 3)
    {
        int32 count = stream->read (head + got, 3 - got);
        if (count <= 0)
            break;
        got += count > 3 - got ? 3 - got : count;
    }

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
    if (got > markLength)
        reader->pushBack (head + markLength, got - markLength);

    if (!nextUnit (lookAhead))
        endOfInput = true;
}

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
    writingPrepared = true;
    if (!stream)
        return;
    AutoPtr<TextEncoder> encoder (makeEncoder (encoding));
    writer = makeAuto<TransformWriter> ();
    if (!encoder || !writer || writer->open (encoder, stream) != kResultOk)
    {
        writer.release ();
        writeFailed = true;
        return;
    }
    writing = writer;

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

bool TextStreamer::flushWriteBuffer ()
{
    if (buffered == 0)
        return true;
    int32 bytes = buffered * 4;
    buffered = 0;
    if (!writing)
        return !stream;     // no stream: nothing is written and nothing fails
    if (writing->write (writeBuffer, bytes) == bytes)
        return true;
    writeFailed = true;
    return false;
}

bool TextStreamer::putCode (uint32 code)
{
    writeBuffer[buffered++] = code;
    if (buffered == kWriteBufferSize)
        return flushWriteBuffer ();
    return true;
}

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
    return putCode (c) && result;
}

bool TextStreamer::writeString (const String& text, bool withLineEnd)
{
    if (!writingPrepared)
        prepareWriting ();
    if (!text.isEmpty ())
    {
        StringUnits source (text);
        const uchar* units = source.data ();
        const int32 length = source.length ();
        if (length == 0)
            return false;
        if (pendingHigh || holdsSurrogate (units, length))
        {
            for (int32 i = 0; i < length; i++)
                if (!writeChar (units[i]))
                    return false;
        }
        else
        {
            // No surrogate to join: the units go into the buffer as they are, a buffer's room at a time.
            for (int32 i = 0; i < length;)
            {
                const int32 count = length - i < kWriteBufferSize - buffered ? length - i : kWriteBufferSize - buffered;
                widen (units + i, count, writeBuffer + buffered);
                buffered += count;
                i += count;
                if (buffered == kWriteBufferSize && !flushWriteBuffer ())
                    return false;
            }
        }
    }
    return !withLineEnd || writeNewline ();
}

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

bool TextStreamer::flush ()
{
    if (!writingPrepared)
        return true;
    finishWriting ();
    if (writer && writer->flush () != kResultOk)
        writeFailed = true;
    return !writeFailed;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::ITextStreamer* CreateTextStreamer (Tyx::IStream* stream, Tyx::int32 encoding, Tyx::int32 lineFormat, Tyx::uint32 flags)
{
    auto* streamer = new Tyx::TextStreamer (stream, encoding, lineFormat, flags);
    return streamer;
}
