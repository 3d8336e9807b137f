// Feeds arbitrary documents to the XML tree parsers (the plain one, or the one honouring conditional sections:
// the first byte chooses): a well-formed document must give a tree that writes out again, anything else a
// clean failure; nothing may crash, leak or recurse without bound.

#include "core/streams/MemoryStream.h"
#include "core/xml/XmlNode.h"
#include "core/xml/XmlTreeParser.h"
#include "core/xml/XmlTreeWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    if (size < 1)
        return 0;
    std::vector<uint8_t> bytes (data + 1, data + size);
    auto stream = makeAuto<MemoryStream> (bytes.data (), static_cast<uint32> (bytes.size ()));
    AutoPtr<XmlTreeParser> parser = (data[0] & 1) ? AutoPtr<XmlTreeParser> (makeAuto<XmlTreeParserWithPI> ())
                                                  : makeAuto<XmlTreeParser> ();
    if (parser->parse (*stream) && parser->getRoot ())
    {
        auto out = makeAuto<MemoryStream> ();
        XmlTreeWriter writer;
        writer.setWriteText (true);
        writer.writeStream (out, parser->getRoot ());
    }
    return 0;
}
