/*
 * Writes RTF on top of the markup writer. The constructor gives it an RTF encoder. beginDocument
 * opens the stream in ASCII, whatever encoding was asked for, and writes the opening group with
 * its character-set header. endDocument closes that group before the base closes the stream.
 */
#include "writers/RichTextWriter.h"

#include "tyx/encodings/TextEncoding.h"
#include "writers/RichTextBuilder.h"
#include "writers/RichTextEncoder.h"

namespace Tyx {

RichTextWriter::RichTextWriter ()
: MarkupWriterT<IRichTextWriter> (new RichTextEncoder)
{
}

tresult RichTextWriter::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IRichTextWriter> (this, iid, object))
        return kResultOk;
    return MarkupWriterT<IRichTextWriter>::queryInterface (iid, object);
}

tresult RichTextWriter::beginDocument (IStream* stream, uint32)
{
    // Everything beyond ASCII is escaped, so the document needs no other encoding and no byte order mark.
    if (tresult opened = MarkupWriterT<IRichTextWriter>::beginDocument (stream, TextEncoding::kASCII);
        opened != kResultOk)
        return opened;
    return writeRaw (String ("{\\rtf1\\ansi\\ansicpg1252"), true);
}

tresult RichTextWriter::endDocument ()
{
    // Without an open document there is no group to close.
    if (streamer)
        writeRaw (String ("}"), false);
    return MarkupWriterT<IRichTextWriter>::endDocument ();
}

ITextBuilder* RichTextWriter::createBuilder ()
{
    return makeTextBuilder<RichTextBuilder, RichTextEncoder> (lineFormat);
}

} // namespace Tyx
