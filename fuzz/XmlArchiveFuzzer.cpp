// Feeds arbitrary documents to the XML archive reader (with CDATA collection on): it must answer true or
// false, never crash, leak or recurse without bound.

#include "core/attributes/Attributes.h"
#include "core/archives/XmlArchive.h"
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
    XmlArchive archive (stream);
    archive.flags = XmlArchive::kCDataStreams;
    if (archive.loadAttributes ("R", *list))
    {
        AutoPtr<MemoryStream> out (new MemoryStream);
        XmlArchive writing (out);
        writing.flags = XmlArchive::kCDataStreams | XmlArchive::kDeclareNamespace;
        writing.saveAttributes ("R", *list);
    }
    return 0;
}
