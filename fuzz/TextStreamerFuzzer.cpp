// Feeds arbitrary bytes to the text decoders: the text streamer reads them as lines and characters in the
// encoding that the first byte chooses (byte order marks may change it), and a text converter turns them into
// UTF-16. Both must end or fail cleanly, never crash, leak or read outside what they were given.

#include "core/streams/MemoryStream.h"
#include "tyx/TextLib.h"
#include "tyx/streams/IStream.h"
#include "tyx/streams/ITextStreamer.h"
#include "tyx/strings/IString.h"
#include "tyx/strings/String.h"
#include "tyx/transform/IDataTransformer.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    static constexpr int32 kEncodings[] = {Encoding::kASCII,   Encoding::kLatin1,  Encoding::kWindowsLatin1,
                                           Encoding::kDOSLatinUS, Encoding::kMacRoman, Encoding::kUTF8,
                                           Encoding::kUTF16LE, Encoding::kUTF16BE};
    if (size < 1)
        return 0;
    const int32 encoding = kEncodings[data[0] % std::size (kEncodings)];
    const bool byCharacter = (data[0] & 0x80) != 0;
    std::vector<uint8_t> bytes (data + 1, data + size);

    {
        auto stream = makeAuto<MemoryStream> (bytes.data (), static_cast<uint32> (bytes.size ()));
        AutoPtr<ITextStreamer> streamer = adopt (CreateTextStreamer (stream, encoding, ITextStreamer::kLF, 0));
        if (streamer)
        {
            String line;
            uchar c = 0;
            // Every call reads at least one unit or ends: the bound only guards against a streamer that does not.
            for (size_t calls = 0; calls <= bytes.size () + 1; calls++)
                if (byCharacter ? !streamer->readChar (c) : !streamer->readLine (line))
                    break;
        }
    }

    auto source = makeAuto<MemoryStream> (bytes.data (), static_cast<uint32> (bytes.size ()));
    AutoPtr<IDataTransformer> converter = adopt (CreateTextConverter (encoding, Encoding::kUTF16LE));
    if (!converter)
        return 0;
    AutoPtr<IStream> decoded = adopt (CreateTransformStream (source, converter, false));
    if (!decoded)
        return 0;
    char buffer[4096];
    while (decoded->read (buffer, sizeof (buffer)) > 0)
        ;
    return 0;
}
