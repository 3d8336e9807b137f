/*
 * Drives one z_stream through the IDataTransformer calls. open clears the stream and has the
 * subclass's initStream set up deflate or inflate. Each transform call points zlib at the record's
 * buffers with attach, runs one step and turns what zlib left unused into consumed and produced
 * counts with detach. close ends the stream through endStream. The encoder maps a level from 0 to
 * 1 onto zlib's 0..9 and finishes when the record asks for a flush. The decoder stops at the end
 * of the compressed stream and reports corrupt or cut-short input as kResultFalse.
 */
#include "transform/ZlibTransformer.h"

#include <cstring>

namespace Tyx {

//------------------------------------------------------------------------------------------------------------
// ZlibTransformer
//------------------------------------------------------------------------------------------------------------

ZlibTransformer::ZlibTransformer ()
{
    // Zeroing leaves zalloc, zfree and opaque null, which makes zlib use its default allocator.
    std::memset (&stream, 0, sizeof (stream));
}

ZlibTransformer::~ZlibTransformer () = default;

tresult ZlibTransformer::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDataTransformer> (this, iid, object) || answerInterface<IZLibTransformer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult ZlibTransformer::setWindowBits (int32 bits)
{
    // The value takes effect only at the next open, because initStream reads it there. An invalid
    // value makes zlib's init fail, and open then returns kResultFalse.
    windowBits = bits;
    return kResultOk;
}

tresult ZlibTransformer::getBufferSizes (int32& inputSize, int32& outputSize)
{
    // The sizes open receives are ignored, since zlib works with whatever buffers each transform
    // call supplies.
    inputSize = outputSize = kBufferSize;
    return kResultOk;
}

tresult ZlibTransformer::open (int32, int32)
{
    // Ending the old stream before the memset frees zlib's memory instead of losing track of it.
    if (isOpen)
        close ();
    std::memset (&stream, 0, sizeof (stream));
    isOpen = initStream ();
    return isOpen ? kResultOk : kResultFalse;
}

void ZlibTransformer::close ()
{
    if (isOpen)
        endStream ();
    isOpen = false;
}

void ZlibTransformer::attach (TransformData& data)
{
    // zlib wants non-null pointers even when a side has no space, so a one-byte dummy stands in.
    // Its avail count stays 0, so it is never read or written.
    static Bytef nothing = 0;
    bool hasInput = data.input && data.inputSize > 0;
    bool hasOutput = data.output && data.outputSize > 0;
    stream.next_in = hasInput ? static_cast<Bytef*> (const_cast<void*> (data.input)) : &nothing;
    stream.avail_in = hasInput ? static_cast<uInt> (data.inputSize) : 0;
    stream.next_out = hasOutput ? static_cast<Bytef*> (data.output) : &nothing;
    stream.avail_out = hasOutput ? static_cast<uInt> (data.outputSize) : 0;
}

void ZlibTransformer::detach (TransformData& data, int32& consumed, int32& produced)
{
    // The counts are what zlib used up: inputSize 1000 with avail_in 200 left gives consumed 800.
    // A null or empty side gives 0, matching what attach set.
    consumed = data.input && data.inputSize > 0 ? data.inputSize - static_cast<int32> (stream.avail_in) : 0;
    produced = data.output && data.outputSize > 0 ? data.outputSize - static_cast<int32> (stream.avail_out) : 0;
    // Clearing the pointers keeps the stream from holding on to caller memory between calls.
    stream.next_in = nullptr;
    stream.next_out = nullptr;
    stream.avail_in = stream.avail_out = 0;
}

//------------------------------------------------------------------------------------------------------------
// ZlibEncoder
//------------------------------------------------------------------------------------------------------------

ZlibEncoder::~ZlibEncoder ()
{
    // zlib holds memory for an open stream; a writer released without closing must not leak it.
    close ();
}

tresult ZlibEncoder::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDataCompressor> (this, iid, object))
        return kResultOk;
    return ZlibTransformer::queryInterface (iid, object);
}

tresult ZlibEncoder::setCompressionLevel (float newLevel)
{
    // The level is clamped to 0..1, and getZlibLevel scales it by 9 and truncates: 0.5 gives 4 and
    // 1.0 gives 9.
    if (newLevel > 1.f)
        level = 1.f;
    else
        level = newLevel > 0.f ? newLevel : 0.f;   // also turns NaN into 0
    return kResultOk;
}

bool ZlibEncoder::initStream ()
{
    // The level is read only here, so setCompressionLevel must come before open to affect a run.
    return deflateInit2 (&stream, getZlibLevel (), Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

void ZlibEncoder::endStream ()
{
    deflateEnd (&stream);
}

tresult ZlibEncoder::transform (TransformData& data, int32& consumed, int32& produced)
{
    consumed = produced = 0;
    // A closed encoder reports success with nothing done, and TransformWriter::write then stops
    // because neither count moved.
    if (!isOpen)
        return kResultOk;
    attach (data);
    // deflate's own status is not checked; only the counts matter. Under Z_FINISH, the writer's
    // flush keeps calling until a call produces nothing.
    deflate (&stream, data.flush ? Z_FINISH : Z_NO_FLUSH);
    detach (data, consumed, produced);
    return kResultOk;
}

//------------------------------------------------------------------------------------------------------------
// ZlibDecoder
//------------------------------------------------------------------------------------------------------------

ZlibDecoder::~ZlibDecoder ()
{
    close ();
}

bool ZlibDecoder::initStream ()
{
    // Clearing finished on each open lets a reused decoder start on a new compressed stream.
    finished = false;
    return inflateInit2 (&stream, windowBits) == Z_OK;
}

void ZlibDecoder::endStream ()
{
    inflateEnd (&stream);
}

tresult ZlibDecoder::transform (TransformData& data, int32& consumed, int32& produced)
{
    consumed = produced = 0;
    // Unlike the encoder, a closed decoder reports failure, so a TransformReader marks itself
    // failed.
    if (!isOpen)
        return kResultFalse;
    if (finished)
        return kResultOk;   // bytes after the end of the compressed stream are not ours
    attach (data);
    // Z_NO_FLUSH is used even when the caller flushes; the end of the data is recognised by
    // Z_STREAM_END, not by the flush flag.
    int status = inflate (&stream, Z_NO_FLUSH);
    detach (data, consumed, produced);
    switch (status)
    {
    case Z_OK:
        return kResultOk;
    case Z_STREAM_END:
        finished = true;
        return kResultOk;
    case Z_BUF_ERROR:
        // No progress was possible: more input is needed. When the caller has none left to give, the
        // compressed stream was cut short.
        return data.flush && data.output && data.outputSize > 0 ? kResultFalse : kResultOk;
    // Any other status, such as corrupt data or a broken stream, is a failure, and TransformReader
    // stops on it.
    default:
        return kResultFalse;
    }
}

} // namespace Tyx
