// The exported makers of data transformers, and the CRC-32 that travels with them.

#include "transform/BaseTransformer.h"
#include "transform/ZlibTransformer.h"

#include "tyx/TextLib.h"

#include <zlib.h>

namespace Tyx {

namespace {

// Only kTransformEncode gives an encoder and any other mode gives a decoder, so the mode must
// already be checked, as createDataTransformer does first.
IDataTransformer* createBaseTransformer (int32 kind, int32 mode)
{
    if (mode == kTransformEncode)
        return new BaseEncoder (kind);
    return new BaseDecoder (kind);
}

IDataTransformer* createDataTransformer (UIDRef classID, int32 mode)
{
    // Because the mode is checked first, an unknown mode gives null instead of a decoder; an
    // unknown class ID also ends in null at the bottom.
    if (mode != kTransformDecode && mode != kTransformEncode)
        return nullptr;
    if (classID == TransformerClass::kZlib)
    {
        if (mode == kTransformEncode)
            return static_cast<IDataTransformer*> (new ZlibEncoder);
        return static_cast<IDataTransformer*> (new ZlibDecoder);
    }
    if (classID == TransformerClass::kBase16)
        return createBaseTransformer (BaseTransformer::kBase16, mode);
    if (classID == TransformerClass::kBase32)
        return createBaseTransformer (BaseTransformer::kBase32, mode);
    if (classID == TransformerClass::kBase64)
        return createBaseTransformer (BaseTransformer::kBase64, mode);
    return nullptr;
}

} // namespace
} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::IDataTransformer* CreateDataTransformer (const Tyx::UIDBytes& classID, Tyx::int32 mode)
{
    return Tyx::createDataTransformer (classID, mode);
}

// Null or empty data returns crc unchanged, so a caller can chain calls over pieces: passing the
// previous result as crc makes zlib's crc32 continue the checksum over the next piece.
extern "C" TYX_TEXT_API Tyx::uint32 Crc32 (const void* data, Tyx::int32 length, Tyx::uint32 crc)
{
    if (!data || length <= 0)
        return crc;
    return static_cast<Tyx::uint32> (crc32 (crc, static_cast<const Bytef*> (data), static_cast<uInt> (length)));
}
