#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// One step of a transformer: the bytes it may take and the room it may fill.
struct TransformData
{
    const void* input = nullptr;    ///< the bytes to take
    void* output = nullptr;         ///< the space to fill
    int32 inputSize = 0;            ///< bytes available at input
    int32 outputSize = 0;           ///< bytes of room at output
    bool flush = false;             ///< no more input will come: finish
};

/// Turns one buffer of bytes into another, piece by piece, so a stream can run it over data of any length.
/// Character coders, converters, compressors and base-N coders all implement it.
class IDataTransformer : public IUnknown
{
public:
    /// The preferred sizes of the caller's input and output buffers, in bytes.
    virtual tresult getBufferSizes (int32& inputSize, int32& outputSize) = 0;
    /// Prepares a run with the sizes the caller chose; anything but kResultOk means it cannot start.
    virtual tresult open (int32 inputSize, int32 outputSize) = 0;
    /// Takes bytes from data.input and writes bytes to data.output; the counts (set to 0 by the caller) tell how
    /// many. A call may make progress on one side only; the caller calls again until no progress is made.
    virtual tresult transform (TransformData& data, int32& consumed, int32& produced) = 0;
    /// Ends the run.
    virtual void close () = 0;

    static constexpr UIDBytes iid = uidFromText ("{c4ae3cd7-4343-4a67-aeeb-dfc97557f5c3}");
};

/// An implementation base for transformers with 16 KB buffers and nothing to open or close.
class AbstractDataTransformer : public IDataTransformer
{
public:
    // IDataTransformer
    tresult getBufferSizes (int32& inputSize, int32& outputSize) override
    {
        inputSize = outputSize = kDefaultBufferSize;
        return kResultOk;
    }
    tresult open (int32, int32) override { return kResultOk; }
    void close () override {}

    static constexpr int32 kDefaultBufferSize = 16384;   ///< bytes
};

} // namespace Tyx
