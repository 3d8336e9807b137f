// Feeds arbitrary bytes to the binary archive reader: it must answer true or false, never crash, leak or read
// outside what it was given.

#include "core/attributes/Attributes.h"
#include "core/archives/BinaryArchive.h"
#include "core/streams/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    std::vector<uint8_t> bytes (data, data + size);
    AutoPtr<MemoryStream> stream (new MemoryStream (bytes.data (), static_cast<uint32> (bytes.size ())));
    AutoPtr<Attributes> list (new Attributes);
    BinaryArchive archive (stream);
    if (archive.loadAttributes ("R", *list))
    {
        // What was read must write again (or fail cleanly) too.
        AutoPtr<MemoryStream> out (new MemoryStream);
        BinaryArchive writing (out);
        writing.saveAttributes ("R", *list);
    }
    return 0;
}
