// Feeds arbitrary bytes to the decoding data transformers (inflate, base-16, base-32, base-64; the first byte
// chooses) through a reading transform stream: they must end or fail cleanly, never crash, leak or read outside
// what they were given. Inflated output is drained, not kept, so a bomb costs time only.

#include "core/streams/MemoryStream.h"
#include "tyx/TextLib.h"
#include "tyx/streams/IStream.h"
#include "tyx/transform/DataTransformers.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    static constexpr UIDBytes kClasses[] = {TransformerClass::kZlib, TransformerClass::kBase16,
                                            TransformerClass::kBase32, TransformerClass::kBase64};
    if (size < 1)
        return 0;
    const UIDBytes& transformerClass = kClasses[data[0] % std::size (kClasses)];
    std::vector<uint8_t> bytes (data + 1, data + size);
    auto source = makeAuto<MemoryStream> (bytes.data (), static_cast<uint32> (bytes.size ()));
    AutoPtr<IDataTransformer> transformer = adopt (CreateDataTransformer (transformerClass, kTransformDecode));
    if (!transformer)
        return 0;
    if (transformerClass == TransformerClass::kZlib && (data[0] & 0x80))
        if (UnknownPtr<IZLibTransformer> zlib {transformer.get ()})
            zlib->setWindowBits (-15);      // raw deflate, as zip items carry it
    AutoPtr<IStream> decoded = adopt (CreateTransformStream (source, transformer, false));
    if (!decoded)
        return 0;
    char buffer[16384];
    int64 total = 0;
    for (int32 got; (got = decoded->read (buffer, sizeof (buffer))) > 0 && total < (int64 (64) << 20);)
        total += got;
    if (UnknownPtr<ITransformStream> closing {decoded.get ()})
        closing->close ();
    return 0;
}
