#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/transform/IDataTransformer.h"

namespace Tyx {

/// The common part of the base16, base32 and base64 coders of RFC 4648.
class BaseTransformer : public Unknown, public AbstractDataTransformer
{
public:
    /// Kinds.
    enum Kind : int32
    {
        kBase16 = 0,
        kBase32 = 1,
        kBase64 = 2
    };

    explicit BaseTransformer (int32 kind);   ///< an unknown kind is base64

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 getBitsPerSymbol () const { return bitsPerSymbol; }
    int32 getBytesPerGroup () const { return bytesPerGroup; }
    int32 getSymbolsPerGroup () const { return symbolsPerGroup; }

    static constexpr char kPadding = '=';
    static constexpr int32 kMaxGroupBytes = 5;
    static constexpr int32 kMaxGroupSymbols = 8;

protected:
    int32 kind;
    int32 bitsPerSymbol;
    int32 bytesPerGroup;
    int32 symbolsPerGroup;
    const char* alphabet;       ///< alphabet[-1] is the padding symbol
    int32 alphabetLength;
};

/// Bytes to symbols. Output never exceeds the room given: symbols that do not fit wait for the next call.
/// A final group shorter than a whole one is written, with padding, when the caller flushes.
class BaseEncoder : public BaseTransformer
{
public:
    explicit BaseEncoder (int32 kind) : BaseTransformer (kind) {}

    // IDataTransformer
    tresult open (int32 inputSize, int32 outputSize) override;
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;

private:
    void encodeGroup (uint8* symbols, int32 validBits) const;   ///< symbolsPerGroup symbols from group

    uint8 group[kMaxGroupBytes] = {};
    int32 groupFill = 0;
    uint8 pending[kMaxGroupSymbols] = {};   ///< symbols made but not yet written
    int32 pendingStart = 0;
    int32 pendingCount = 0;
};

/// Symbols to bytes; letters of base16 and base32 in either case. A symbol outside the alphabet, a symbol
/// after padding or a group that cannot stand for whole bytes is an error (kResultFailed, here and in every
/// later call). A final group without padding is decoded when the caller flushes.
class BaseDecoder : public BaseTransformer
{
public:
    explicit BaseDecoder (int32 kind);

    // IDataTransformer
    tresult open (int32 inputSize, int32 outputSize) override;
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;

private:
    static constexpr int8 kInvalid = -1;
    static constexpr int8 kPad = -2;

    bool decodeGroup (const uint8* symbols, int32 count);    ///< into bytes and pending; false on an error

    int8 values[256];                       ///< the value of each byte as a symbol, or kInvalid or kPad
    uint8 symbols[kMaxGroupSymbols] = {};
    int32 symbolFill = 0;
    uint8 bytes[kMaxGroupBytes] = {};
    int32 pendingStart = 0;
    int32 pendingCount = 0;
    int32 groupLength = 0;
    bool failed = false;
};

} // namespace Tyx
