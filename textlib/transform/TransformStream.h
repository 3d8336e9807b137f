#pragma once

#include "tyx/base/Buffer.h"
#include "tyx/streams/IStream.h"
#include "tyx/transform/DataTransformers.h"

namespace Tyx {

/// A stream that transforms whatever is written to it and passes the result on to a target stream.
/// Output is complete only after closing (the transformer's final flush).
class TransformWriter : public Unknown, public IStream, public ITransformStream
{
public:
    TransformWriter () = default;
    ~TransformWriter () override;

    /// Starts a run of the transformer into the target (both retained): kResultOk, or kResultFalse when there
    /// is no transformer, no buffer could be made, or the transformer refused to open.
    tresult open (IDataTransformer* transformer, IStream* target);
    /// Lets the transformer finish into the target; kResultFailed when the target ever refused bytes or the
    /// transformer ever failed.
    tresult flush ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 write (const void* buffer, int32 size) override;
    int32 read (void* buffer, int32 size) override;
    int64 tell () override { return position; }
    bool isSeekable () override { return false; }
    int64 seek (int64 position, int32 mode) override;

    // ITransformStream
    tresult close () override;

private:
    bool deliver (int32 count);     ///< writes count bytes of the output buffer to the target

    AutoPtr<IDataTransformer> transformer;
    AutoPtr<IStream> target;
    int64 position = 0;             ///< bytes taken from the caller since open
    TransformData data;
    Buffer buffer;                  ///< the transformer's output before it goes to the target
    bool failed = false;            ///< the target refused bytes; the output is incomplete from there on
    bool transformFailed = false;   ///< the transformer refused bytes (a write said how many it took)
    bool closed = false;
    tresult closeResult = kResultOk;
};

/// A stream that reads a source stream and delivers the transformed bytes. A transformer error, or input
/// that ends where the transformer still expects more, makes `read` fail once the good bytes are delivered.
class TransformReader : public Unknown, public IStream, public ITransformStream
{
public:
    TransformReader () = default;
    ~TransformReader () override;

    /// Starts a run of the transformer over the source (both retained); results as TransformWriter::open.
    tresult open (IDataTransformer* transformer, IStream* source);
    /// Puts bytes in front of what is still to be read from the source; answers how many fitted.
    int32 pushBack (const void* bytes, int32 count);
    bool hasFailed () const { return failed; }      ///< an error ended the data early

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override;
    int32 write (const void* buffer, int32 size) override;
    int64 tell () override { return position; }
    bool isSeekable () override { return false; }
    int64 seek (int64 position, int32 mode) override;

    // ITransformStream
    tresult close () override;

private:
    void compact ();                ///< moves the held bytes to the front of the buffer

    AutoPtr<IDataTransformer> transformer;
    AutoPtr<IStream> source;
    int64 position = 0;             ///< bytes delivered to the caller since open
    TransformData data;
    Buffer buffer;                  ///< input read from the source, not yet taken by the transformer
    int32 start = 0;                ///< offset of the first held byte
    int32 held = 0;                 ///< number of held bytes
    bool sourceEnded = false;       ///< the source gave no more; the transformer is told to finish
    bool failed = false;
    bool closed = false;
};

/// Wraps a stream in a transform writer or reader opened on the transformer; null when it cannot start.
IStream* createTransformStream (IStream* stream, IDataTransformer* transformer, bool writing);

} // namespace Tyx
