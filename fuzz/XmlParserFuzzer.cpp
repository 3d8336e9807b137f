// Feeds arbitrary documents to the text library's XML parser, with and without namespace processing (the first
// byte chooses): it must answer well-formed or not, never crash, leak or read outside what it was given.

#include "core/streams/MemoryStream.h"
#include "tyx/strings/String.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/xml/XmlContentParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

/// Touches every text the parser hands out, so that a bad length or pointer shows.
class TouchingHandler : public Tyx::XmlContentParser
{
public:
    using XmlContentParser::XmlContentParser;

    Tyx::tresult startElement (const Tyx::String& name, const Tyx::IStringDictionary& attributes) override
    {
        sum += static_cast<uint32_t> (name.length ());
        for (Tyx::int32 i = 0; i < attributes.count (); i++)
            sum += static_cast<uint32_t> ((attributes.keyAt (i).length () + attributes.valueAt (i).length ()));
        return Tyx::kResultOk;
    }
    Tyx::tresult characterData (const Tyx::uchar* chars, Tyx::int32 count) override
    {
        for (Tyx::int32 i = 0; i < count; i++)
            sum += chars[i];
        return Tyx::kResultOk;
    }

    uint32_t sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    if (size < 1)
        return 0;
    std::vector<uint8_t> bytes (data + 1, data + size);
    auto stream = makeAuto<MemoryStream> (bytes.data (), static_cast<uint32> (bytes.size ()));
    auto handler = makeAuto<TouchingHandler> ((data[0] & 1) != 0);
    handler->parse (*stream);
    return 0;
}
