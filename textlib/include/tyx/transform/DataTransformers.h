#pragma once

#include "tyx/transform/IDataTransformer.h"

namespace Tyx {

/// Class identifiers of the transformers that CreateDataTransformer makes (mode 0 decodes, 1 encodes).
namespace TransformerClass {
inline constexpr UIDBytes kZlib = uidFromText ("{0f677662-cda7-40b0-950a-88b1bffcc6fb}");
inline constexpr UIDBytes kBase16 = uidFromText ("{b460cac2-c56c-47e7-b4bd-9c114be4f872}");
inline constexpr UIDBytes kBase32 = uidFromText ("{6ed03060-bc9e-4e9d-977d-fee880b50541}");
inline constexpr UIDBytes kBase64 = uidFromText ("{16a5be85-5d6b-47d0-b9b6-184ca2b5f410}");
} // namespace TransformerClass

/// Modes of CreateDataTransformer.
enum TransformerMode : int32
{
    kTransformDecode = 0,
    kTransformEncode = 1
};

/// The zlib compressor and decompressor: the window bits the next open passes to zlib.
class IZLibTransformer : public IUnknown
{
public:
    virtual int32 getDefaultWindowBits () = 0;              ///< 15: a zlib header and trailer
    virtual tresult setWindowBits (int32 windowBits) = 0;   ///< used from the next open

    static constexpr UIDBytes iid = uidFromText ("{b64e6b9c-b91b-461f-be56-ff0b2c9b0957}");
};

/// A compressor's effort, from 0 (store only) to 1 (best).
class IDataCompressor : public IUnknown
{
public:
    virtual tresult setCompressionLevel (float level) = 0;   ///< clamped to 0..1; used from the next open

    static constexpr UIDBytes iid = uidFromText ("{68c45f1a-e8c8-4383-a50b-7250ff0d682b}");
};

/// Ends a transform stream and tells whether all went well: a writer flushes its transformer into the target
/// and answers kResultFailed when the target refused bytes at any time; a reader answers kResultFailed when
/// its transformer reported an error or its input ended early. Releasing the stream closes it too, silently.
class ITransformStream : public IUnknown
{
public:
    virtual tresult close () = 0;   ///< closing twice answers the first result again

    static constexpr UIDBytes iid = uidFromText ("{9839d402-f26d-4ec5-89c1-bd2785b7592b}");
};

} // namespace Tyx
