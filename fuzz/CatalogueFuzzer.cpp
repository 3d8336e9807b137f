// Feeds arbitrary bytes to the translation table as a message catalogue: it must load or refuse the bytes,
// never crash, leak, read outside them, or take memory beyond a small multiple of their size.

#include "core/streams/MemoryStream.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/translation/ITranslationTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    std::vector<uint8_t> bytes (data, data + size);
    auto stream = makeAuto<MemoryStream> (bytes.data (), static_cast<uint32> (bytes.size ()));
    AutoPtr<ITranslationTable> table = adopt (CreateTranslationTable ());
    if (!table)
        return 0;
    table->setVariable (CString ("APPNAME"), String ("Fuzz"));
    if (table->loadStrings (*stream) == kResultOk)
    {
        String text;
        for (const char* key : {"Cancel", "Open", "Welcome", ""})
            table->getString (text, CString ("Menu"), CString (key));
    }
    return 0;
}
