#pragma once

// Running transformers through the exported transform streams, for the transformer tests.

#include "support/Bytes.h"
#include "support/MemoryStream.h"

#include "tyx/TextLib.h"
#include "tyx/transform/DataTransformers.h"

#include <string>
#include <vector>

namespace Tyx::Testing {

struct WriteOutcome
{
    std::vector<uint8> bytes;       ///< what reached the target
    int64 written = 0;              ///< what the writer said it took
    tresult closeResult = kResultOk;
};

/// Writes the input through a transform writer in pieces of `piece` bytes, then closes it.
inline WriteOutcome writeThrough (IDataTransformer* transformer, const std::vector<uint8>& input, size_t piece = 1 << 20,
                                  size_t targetLimit = size_t (-1))
{
    WriteOutcome outcome;
    AutoPtr<MemoryStream> target (new MemoryStream);
    target->writeLimit = targetLimit;
    AutoPtr<IStream> writer (CreateTransformStream (target, transformer, true));
    if (!writer)
    {
        outcome.closeResult = kResultFalse;
        return outcome;
    }
    for (size_t offset = 0; offset < input.size (); offset += piece)
    {
        int32 count = int32 (std::min (piece, input.size () - offset));
        int32 taken = writer->write (input.data () + offset, count);
        outcome.written += taken > 0 ? taken : 0;
        if (taken != count)
            break;
    }
    UnknownPtr<ITransformStream> closer (writer.get ());
    outcome.closeResult = closer ? closer->close () : kNoInterface;
    outcome.bytes = target->bytes;
    return outcome;
}

struct ReadOutcome
{
    std::vector<uint8> bytes;       ///< what the reader delivered before it ended
    bool failed = false;            ///< the reader ended with a failed read
    tresult closeResult = kResultOk;
};

/// Reads everything a transform reader delivers over the input, `piece` bytes per read, the source handing out
/// at most `sourceChunk` bytes per read.
inline ReadOutcome readThrough (IDataTransformer* transformer, const std::vector<uint8>& input, int32 piece = 4096,
                                size_t sourceChunk = size_t (-1))
{
    ReadOutcome outcome;
    AutoPtr<MemoryStream> source (new MemoryStream (input));
    source->readChunk = sourceChunk;
    AutoPtr<IStream> reader (CreateTransformStream (source, transformer, false));
    if (!reader)
    {
        outcome.failed = true;
        return outcome;
    }
    std::vector<uint8> buffer (size_t (piece) + 0);
    for (int guard = 0; guard < 10000000; guard++)
    {
        int32 count = reader->read (buffer.data (), piece);
        if (count < 0)
        {
            outcome.failed = true;
            break;
        }
        if (count == 0)
            break;
        outcome.bytes.insert (outcome.bytes.end (), buffer.begin (), buffer.begin () + count);
    }
    UnknownPtr<ITransformStream> closer (reader.get ());
    outcome.closeResult = closer ? closer->close () : kNoInterface;
    return outcome;
}

inline std::string textOf (const std::vector<uint8>& bytes)
{
    return std::string (bytes.begin (), bytes.end ());
}

} // namespace Tyx::Testing
