// Feeds arbitrary texts to the URL parser and the percent-decoding codec: the first byte chooses the kind
// argument and the codec's mode, the rest is the text (UTF-8, or Latin-1 when it is no UTF-8). Parsing,
// composing again, normalising, relating two URLs and decoding must never crash, leak or read outside the text.

#include "core/url/Url.h"
#include "core/url/UrlEncoder.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/xml/IStringDictionary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    if (size < 1)
        return 0;
    const int32 type = static_cast<int32> (data[0] & 3) - 1;       // kKeep .. kFolder
    const int32 codecMode = (data[0] & 4) ? UrlEncoder::kFormMode : UrlEncoder::kUrlMode;
    const std::string bytes (reinterpret_cast<const char*> (data + 1), size - 1);
    String text;
    if (!text.appendCString (Encoding::kUTF8, bytes.data (), static_cast<int32> (bytes.size ())))
        text.appendCString (Encoding::kLatin1, bytes.data (), static_cast<int32> (bytes.size ()));

    Url url;
    url.setUrl (text, type);
    String composed;
    url.getUrl (composed, true);
    Url again;
    again.setUrl (composed, type);
    again.isEqualUrl (url, true);
    char posix[64];
    url.toPOSIXPath (posix, sizeof (posix));
    String native;
    url.getNativePath (native);

    Url relative (url);
    relative.normalize (IUrl::kResolveDots);
    relative.makeRelative (again);
    relative.makeAbsolute (url);
    relative.ascend ();

    const UrlEncoder codec (codecMode);
    codec.decode (text);
    codec.decodePath (text);
    codec.decode (CString (bytes.c_str ()));
    AutoPtr<IStringDictionary> parameters = adopt (CreateStringDictionary ());
    if (parameters)
    {
        codec.decodeParameters (text, *parameters);
        codec.encodeParameters (*parameters);
    }
    return 0;
}
