// Feeds arbitrary documents to the settings reader, as a settings file is read (an XML archive whose root is
// "Settings"), with the name and version checks on or off (the first byte chooses): a file must load or be
// refused, never crash, leak or reach undefined behaviour; what loaded must write out again.

#include "core/settings/Settings.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"
#include "tyx/strings/String.h"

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
    auto settings = makeAuto<Settings> (String ("App"), 1);
    settings->setFlags (data[0] & (Settings::kCheckName | Settings::kCheckVersion));
    XmlArchive archive (stream);
    if (archive.loadObject ("Settings", *settings))
    {
        auto out = makeAuto<MemoryStream> ();
        XmlArchive writing (out);
        writing.flags = XmlArchive::kDeclareNamespace;
        writing.saveObject ("Settings", *settings);
    }
    return 0;
}
