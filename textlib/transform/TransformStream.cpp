/*
 * Wraps a stream so that bytes pass through an IDataTransformer: TransformWriter transforms what
 * the caller writes and sends it to a target, and TransformReader reads a source and hands the
 * transformed bytes to the caller. Each open uses prepareRun to ask the transformer for its sizes,
 * make one Buffer (the output side for the writer, the input side for the reader) and open the
 * transformer. After that, every transform call reuses the stream's one TransformData record. The
 * writer's output is complete only after close, whose flush lets the transformer finish.
 * createTransformStream builds one of the two and returns it only if open succeeded.
 */
#include "transform/TransformStream.h"

#include "tyx/TextLib.h"

#include <cstring>

namespace Tyx {

namespace {

/// Buffer sizes a transformer may ask for: anything else falls back to the default.
int32 saneBufferSize (int32 size)
{
    // A size of zero or less, or one above 16 MiB, becomes kDefaultBufferSize: -1 and 20 MiB both
    // give the default, while 16384 stays 16384.
    constexpr int32 kLargest = 16 * 1024 * 1024;
    return size > 0 && size <= kLargest ? size : AbstractDataTransformer::kDefaultBufferSize;
}

/// Asks the transformer for its sizes, makes the buffer of the side that `bufferForOutput` names and opens
/// the run.
tresult prepareRun (IDataTransformer* transformer, Buffer& buffer, bool bufferForOutput, int32& bufferSize)
{
    int32 inputSize = AbstractDataTransformer::kDefaultBufferSize;
    int32 outputSize = AbstractDataTransformer::kDefaultBufferSize;
    // The defaults stay if the transformer leaves the sizes alone, and its return value is not
    // looked at.
    transformer->getBufferSizes (inputSize, outputSize);
    inputSize = saneBufferSize (inputSize);
    outputSize = saneBufferSize (outputSize);
    // Only one side needs a buffer, because the other side is always the caller's memory: the
    // writer buffers output and the reader buffers input.
    bufferSize = bufferForOutput ? outputSize : inputSize;
    if (!buffer.resize (static_cast<uint32> (bufferSize)))
        return kResultFalse;
    // The transformer is still opened with both checked sizes, even though only one buffer was
    // made.
    return transformer->open (inputSize, outputSize) == kResultOk ? kResultOk : kResultFalse;
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// TransformWriter
//------------------------------------------------------------------------------------------------------------

TransformWriter::~TransformWriter ()
{
    // Closing here runs the final flush, so a writer released without an explicit close still
    // finishes its output into the target.
    close ();
}

tresult TransformWriter::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IStream> (this, iid, object) || answerInterface<ITransformStream> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult TransformWriter::open (IDataTransformer* newTransformer, IStream* newTarget)
{
    // Every flag and the TransformData record are reset, so a reopened writer starts a fresh run
    // and no failure carries over from the last one.
    transformer.share (newTransformer);
    target.share (newTarget);
    position = 0;
    failed = false;
    transformFailed = false;
    closed = false;
    closeResult = kResultOk;
    data = TransformData ();
    // With no transformer the target is let go as well, so a writer whose open failed holds
    // nothing.
    if (!transformer)
    {
        target.release ();
        return kResultFalse;
    }

    int32 outputSize = 0;
    if (prepareRun (transformer, buffer, true, outputSize) != kResultOk)
    {
        transformer.release ();
        target.release ();
        return kResultFalse;
    }
    // The output fields stay fixed for the whole run; write and flush change only the input fields
    // and the flush flag.
    data.output = buffer.getAddress ();
    data.outputSize = outputSize;
    return kResultOk;
}

bool TransformWriter::deliver (int32 count)
{
    // Returning true keeps the write and flush loops going even though the bytes go nowhere.
    if (!target)
        return true;    // a writer without a target drops its output
    // A short write sets failed. After that, write takes nothing, flush does nothing and close
    // reports kResultFailed.
    if (target->write (buffer.getAddress (), count) == count)
        return true;
    failed = true;
    return false;
}

int32 TransformWriter::write (const void* bytes, int32 size)
{
    // The order matters: a size of zero returns 0 even with null bytes, null bytes with a positive
    // size return -1, and a missing transformer or a failed target returns 0 taken.
    if (size <= 0)
        return 0;
    if (!bytes)
        return -1;
    if (!transformer || failed)
        return 0;

    data.input = bytes;
    data.inputSize = size;
    data.flush = false;
    int32 taken = 0;
    // Each round, the transformer takes part of the input and may fill the output buffer, which is
    // delivered at once so the buffer is free for the next round. For example, 40000 bytes with a
    // transformer that takes 16384 a call need three rounds.
    while (data.inputSize > 0)
    {
        int32 consumed = 0;
        int32 produced = 0;
        const tresult result = transformer->transform (data, consumed, produced);
        if (consumed < 0 || consumed > data.inputSize)
            consumed = 0;   // a transformer that misreports must not send us past the caller's data
        data.input = static_cast<const uint8*> (data.input) + consumed;
        data.inputSize -= consumed;
        // produced is clamped to the buffer size so that deliver never reads past the end of the
        // buffer.
        if (produced > 0 && !deliver (produced > data.outputSize ? data.outputSize : produced))
            break;          // what this call took is lost: it does not count as written
        taken += consumed;
        position += consumed;
        if (result != kResultOk)
        {
            // The bytes from here on could not be transformed (an unmappable character, say): the count
            // tells the caller where, and closing reports it. Later writes are still tried.
            transformFailed = true;
            break;
        }
        // A call that neither takes nor produces anything would repeat forever, so the loop stops
        // and the caller sees fewer bytes taken than it gave.
        if (consumed == 0 && produced <= 0)
            break;
    }
    // The record must not keep pointing at the caller's memory after return, and flush expects
    // null input.
    data.input = nullptr;
    data.inputSize = 0;
    return taken;
}

tresult TransformWriter::flush ()
{
    if (transformer && target && !failed)
    {
        data.input = nullptr;
        data.inputSize = 0;
        data.flush = true;
        // With no input and flush set, the transformer is called until a call produces nothing or
        // a delivery fails; each chunk goes to the target before the next call.
        for (;;)
        {
            int32 consumed = 0;
            int32 produced = 0;
            const tresult result = transformer->transform (data, consumed, produced);
            // A failing result does not end the loop: output the transformer still produces is
            // delivered.
            if (result != kResultOk)
                transformFailed = true;     // the output ends before all that was written
            if (produced <= 0 || !deliver (produced > data.outputSize ? data.outputSize : produced))
                break;
        }
        data.flush = false;
    }
    // The result covers the whole run, not only this flush: a target refusal or transformer
    // failure during an earlier write also gives kResultFailed.
    return failed || transformFailed ? kResultFailed : kResultOk;
}

tresult TransformWriter::close ()
{
    // A second close, including the one from the destructor, returns the remembered result without
    // flushing again.
    if (closed)
        return closeResult;
    closed = true;
    if (transformer)
    {
        // Without a target there is nothing to flush into, but the transformer is still closed.
        if (target)
            flush ();
        transformer->close ();
    }
    transformer.release ();
    target.release ();
    closeResult = failed || transformFailed ? kResultFailed : kResultOk;
    return closeResult;
}

int32 TransformWriter::read (void*, int32)
{
    // A writer cannot be read; like seek it answers -1, which matches isSeekable returning false.
    return -1;
}

int64 TransformWriter::seek (int64, int32)
{
    return -1;
}

//------------------------------------------------------------------------------------------------------------
// TransformReader
//------------------------------------------------------------------------------------------------------------

TransformReader::~TransformReader ()
{
    // Closing releases the transformer and the source even when the caller never closed.
    close ();
}

tresult TransformReader::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IStream> (this, iid, object) || answerInterface<ITransformStream> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult TransformReader::open (IDataTransformer* newTransformer, IStream* newSource)
{
    transformer.share (newTransformer);
    source.share (newSource);
    position = 0;
    // Emptying start and held also discards any bytes that were pushed back during an earlier run.
    start = held = 0;
    sourceEnded = failed = closed = false;
    data = TransformData ();
    if (!transformer)
    {
        source.release ();
        return kResultFalse;
    }

    int32 inputSize = 0;
    // inputSize only receives the input buffer size; the output goes straight into the caller's
    // memory in read.
    if (prepareRun (transformer, buffer, false, inputSize) != kResultOk)
    {
        transformer.release ();
        source.release ();
        return kResultFalse;
    }
    return kResultOk;
}

void TransformReader::compact ()
{
    // memmove is needed because the held bytes and the front of the buffer may overlap.
    if (start > 0)
    {
        auto* bytes = static_cast<uint8*> (buffer.getAddress ());
        if (held > 0)
            std::memmove (bytes, bytes + start, static_cast<size_t> (held));
        start = 0;
    }
}

// Compacting first puts all free space at the end, and the new bytes go after those already held,
// ahead of anything still unread in the source. For example, with capacity 16384 and 16000 held,
// only 384 of 1000 bytes fit.
int32 TransformReader::pushBack (const void* bytes, int32 count)
{
    if (!bytes || count <= 0 || !transformer)
        return 0;
    compact ();
    int32 room = static_cast<int32> (buffer.getSize ()) - held;
    int32 taken = count < room ? count : room;
    std::memcpy (static_cast<uint8*> (buffer.getAddress ()) + held, bytes, static_cast<size_t> (taken));
    held += taken;
    return taken;
}

int32 TransformReader::read (void* destination, int32 size)
{
    if (size <= 0)
        return 0;
    // Once failed is set, every later read returns -1.
    if (!destination || !transformer || failed)
        return -1;

    auto* bytes = static_cast<uint8*> (buffer.getAddress ());
    const int32 capacity = static_cast<int32> (buffer.getSize ());
    auto* out = static_cast<uint8*> (destination);
    int32 room = size;
    // Each round gives the transformer everything held and all the room left in the caller's
    // memory. flush is set once the source has ended, so the transformer can finish.
    while (room > 0)
    {
        data.input = bytes + start;
        data.inputSize = held;
        data.output = out;
        data.outputSize = room;
        data.flush = sourceEnded;
        int32 consumed = 0;
        int32 produced = 0;
        tresult result = transformer->transform (data, consumed, produced);
        // The counts are checked before use so that start, held and out can never leave their
        // buffers.
        if (consumed < 0 || consumed > held || produced < 0 || produced > room)
        {
            failed = true;  // a transformer that misreports cannot be trusted with the rest
            break;
        }
        start += consumed;
        held -= consumed;
        // Resetting start when nothing is held keeps the free space at the end without a memmove.
        if (held == 0)
            start = 0;
        out += produced;
        room -= produced;
        // Output from this last call is already counted in room, so it still reaches the caller.
        if (result != kResultOk)
        {
            failed = true;
            break;
        }
        // While there is progress the transformer is asked again before any more source is read.
        if (consumed > 0 || produced > 0)
            continue;

        // No progress with what is held: the transformer needs more input, or it is done.
        if (sourceEnded)
            break;
        if (held == capacity)
            break;          // a full buffer it will not take: the room is too small, or the text ends here
        // Compacting first lets the source fill the whole free tail of the buffer.
        compact ();
        // With no source the reader behaves as if the input had ended, so only pushed-back bytes
        // get transformed. A read of 0 or less marks the end, and the next round sets flush.
        int32 count = source ? source->read (bytes + held, capacity - held) : 0;
        if (count > 0)
            held += count > capacity - held ? capacity - held : count;
        else
            sourceEnded = true;
    }
    data.input = nullptr;
    data.output = nullptr;

    int32 delivered = size - room;
    position += delivered;
    // The good bytes are delivered first; -1 comes only when nothing was delivered, and the failed
    // flag makes the next call return -1.
    if (delivered == 0 && failed)
        return -1;
    return delivered;
}

int32 TransformReader::write (const void*, int32)
{
    return -1;
}

int64 TransformReader::seek (int64, int32)
{
    return -1;
}

tresult TransformReader::close ()
{
    if (!closed)
    {
        closed = true;
        if (transformer)
            transformer->close ();
        transformer.release ();
        source.release ();
    }
    // Unlike the writer, close works out its result from failed every time it is called.
    return failed ? kResultFailed : kResultOk;
}

//------------------------------------------------------------------------------------------------------------

IStream* createTransformStream (IStream* stream, IDataTransformer* transformer, bool writing)
{
    // When open fails, the AutoPtr goes out of scope still holding the new stream; on success
    // detach hands that reference to the caller.
    if (writing)
    {
        AutoPtr<TransformWriter> writer (new TransformWriter);
        if (!writer || writer->open (transformer, stream) != kResultOk)
            return nullptr;
        return static_cast<IStream*> (writer.detach ());
    }
    AutoPtr<TransformReader> reader (new TransformReader);
    if (!reader || reader->open (transformer, stream) != kResultOk)
        return nullptr;
    return static_cast<IStream*> (reader.detach ());
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::IStream* CreateTransformStream (Tyx::IStream* stream, Tyx::IDataTransformer* transformer, bool writing)
{
    return Tyx::createTransformStream (stream, transformer, writing);
}
