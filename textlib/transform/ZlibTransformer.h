#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/transform/DataTransformers.h"

#include <zlib.h>

namespace Tyx {

/// The common part of the zlib compressor and decompressor: the zlib stream and its window bits.
class ZlibTransformer : public Unknown, public IZLibTransformer, public IDataTransformer
{
public:
    ZlibTransformer ();
    ~ZlibTransformer () override;   ///< derived classes end an open stream: endStream is theirs

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IZLibTransformer
    int32 getDefaultWindowBits () override { return kDefaultWindowBits; }
    tresult setWindowBits (int32 windowBits) override;

    // IDataTransformer
    tresult getBufferSizes (int32& inputSize, int32& outputSize) override;
    tresult open (int32 inputSize, int32 outputSize) override;
    void close () override;

    static constexpr int32 kDefaultWindowBits = 15;
    static constexpr int32 kBufferSize = 16384;

protected:
    virtual bool initStream () = 0;
    virtual void endStream () = 0;
    /// Points zlib at the record's buffers; answers false when there is nothing sane to point at.
    void attach (TransformData& data);
    /// The counts from what zlib left over.
    void detach (TransformData& data, int32& consumed, int32& produced);

    z_stream stream;
    bool isOpen = false;
    int32 windowBits = kDefaultWindowBits;
};

/// Compresses with deflate; level 1.0 (the default) is zlib's level 9.
class ZlibEncoder : public ZlibTransformer, public IDataCompressor
{
public:
    ~ZlibEncoder () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDataTransformer
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;

    // IDataCompressor
    tresult setCompressionLevel (float level) override;

    int32 getZlibLevel () const { return static_cast<int32> (level * 9.f); }   ///< 0..9

protected:
    bool initStream () override;
    void endStream () override;

private:
    float level = 1.f;
};

/// Decompresses with inflate. Corrupt input, and input that ends before the end of the compressed stream
/// once the caller flushes, answer kResultFalse.
class ZlibDecoder : public ZlibTransformer
{
public:
    ~ZlibDecoder () override;

    // IDataTransformer
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;

    bool isFinished () const { return finished; }   ///< the end of the compressed stream was reached

protected:
    bool initStream () override;
    void endStream () override;

private:
    bool finished = false;
};

} // namespace Tyx
