/*
 * Reads a whole XML source into memory and parses it from a stream over that buffer. read from a
 * URL opens the file and delegates to the stream overload, which fills content and calls
 * parseContent. Errors are stored with the source name in front of them. fail lets parse callbacks
 * stop the parser with a message giving the line and a byte column, and only the first failure of
 * each parse is recorded.
 */
#include "xml/XmlFileReader.h"

#include "tyx/system/IFileSystem.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/system/SystemModule.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/streams/IStream.h"
#include "tyx/core/url/IUrl.h"

#include <algorithm>
#include <cstring>

namespace Tyx::Gui {

namespace {

/// Reads a block of memory that someone else keeps alive.
class MemoryInput : public Unknown, public IStream
{
public:
    MemoryInput (const char* data, int64 size) : data (data), size (size) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IStream> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 read (void* buffer, int32 count) override
    {
        // A negative count is treated as zero. Example: with size 10 at position 8, a request for
        // 5 bytes copies 2.
        const int64 available = std::min<int64> (std::max (count, 0), size - position);
        // An empty file has no block at all: nothing to copy, and the parser reports the missing root.
        if (available <= 0)
            return 0;
        std::memcpy (buffer, data + position, static_cast<size_t> (available));
        position += available;
        return static_cast<int32> (available);
    }
    int32 write (const void*, int32) override { return 0; }
    int64 tell () override { return position; }
    bool isSeekable () override { return true; }
    int64 seek (int64 offset, int32 mode) override
    {
        // Any mode other than current or end counts from the start. A target below 0 or beyond
        // size returns -1 and leaves the position unchanged, while seeking to exactly size is
        // allowed.
        const int64 base = mode == kSeekCur ? position : mode == kSeekEnd ? size : 0;
        if (base + offset < 0 || base + offset > size)
            return -1;
        return position = base + offset;
    }

private:
    const char* data;
    int64 size;
    int64 position = 0;
};

} // namespace

const String& XmlFileReader::attribute (const IStringDictionary& attributes, const char* name)
{
    return attributes.lookup (String (name));
}

bool XmlFileReader::read (const IUrl& url)
{
    String name;
    url.getUrl (name, false);
    // adopt takes over the reference that openStream returns instead of adding another one.
    AutoPtr<IStream> stream = adopt (GetFileSystem ()->openStream (url, IFileSystem::kOpenRead));
    if (!stream)
    {
        error = name;
        error.append (": the file cannot be opened");
        return false;
    }
    return read (*stream, name);
}

bool XmlFileReader::read (IStream& stream, const String& name)
{
    content.clear ();
    char block[8192];
    for (;;)
    {
        // Reading stops at the first zero or negative count, so a read that fails partway leaves
        // only the bytes read so far to be parsed.
        const int32 count = stream.read (block, sizeof (block));
        if (count <= 0)
            break;
        content.insert (content.end (), block, block + count);
    }
    return parseContent (name);
}

bool XmlFileReader::parseContent (const String& name)
{
    error.clear ();
    // Both are reset so that an earlier failure does not block the next parse.
    readerFailed = false;
    if (!parser)
    {
        error = name;
        error.append (": no XML parser");
        return false;
    }
    // The stream points into content, which must not change while the parse runs.
    auto input = makeAuto<MemoryInput> (content.data (), static_cast<int64> (content.size ()));
    if (parse (*input))
        return true;
    String reason = getErrorMessage ();
    error = name;
    error.append (": ");
    error.append (reason);
    return false;
}

tresult XmlFileReader::fail (const String& reason)
{
    // Later failures in the same parse return without replacing the first message.
    if (readerFailed)
        return kResultFalse;
    readerFailed = true;

    // The column is counted as the parser counts its own: in bytes, from 0 at the start of the line.
    const int64 index = std::clamp<int64> (parser->currentByteIndex (), 0, static_cast<int64> (content.size ()));
    int64 lineStart = index;
    while (lineStart > 0 && content[static_cast<size_t> (lineStart - 1)] != '\n')
        lineStart--;
    String message;
    message.appendFormat (String ("line %(1), column %(2): "), Variant (static_cast<int64> (parser->currentLine ())),
                          Variant (index - lineStart));
    message.append (reason);
    parser->setErrorMessage (message);
    parser->abort ();
    return kResultFalse;
}

} // namespace Tyx::Gui
