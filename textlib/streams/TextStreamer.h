#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/streams/ITextStreamer.h"
#include "transform/TransformStream.h"

namespace Tyx {

/// Text files over a stream: a text coder run by a transform reader or writer, a byte order mark recognised
/// on reading and written on writing. Characters above U+FFFF travel as surrogate pairs: on writing a pair is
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

    static constexpr int32 kWriteBufferSize = 512;   ///< character codes
    static constexpr int32 kReadBufferSize = 256;    ///< character codes

private:
    void prepareReading ();
    void prepareWriting ();
    bool nextUnit (uchar& c);           ///< the next UTF-16 unit from the decoder; false at the end
    bool putCode (uint32 code);         ///< into the write buffer; false when a flush of it failed
    bool flushWriteBuffer ();
    void finishWriting ();              ///< a pending half pair, then the write buffer

    int32 encoding;
    int32 lineFormat;
    bool writeMark;
    AutoPtr<IStream> stream;
    IStream* reading = nullptr;         ///< the transform reader, once prepared
    IStream* writing = nullptr;         ///< the transform writer, once prepared
    AutoPtr<TransformReader> reader;
    AutoPtr<TransformWriter> writer;
    uint32 writeBuffer[kWriteBufferSize];
    int32 buffered = 0;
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
