#pragma once

// Library-internal: the writer family is a chain of class templates over the interface that the most
// derived writer implements (TextWriterT<IXmlWriter> ... XmlWriterT<IXmlWriter>), so each writer has one
// interface table and every level adds the operations of its own interface.

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/streams/ITextStreamer.h"
#include "tyx/strings/String.h"
#include "tyx/writers/ITextWriter.h"
#include "streams/TextStreamer.h"
#include "strings/StringUnits.h"

#include <vector>

namespace Tyx {

/// Plain text lines. I is ITextWriter or an interface derived from it.
template <class I>
class TextWriterT : public Unknown, public I
{
public:
    ~TextWriterT () override { closeStreamer (); }

    /// False when the writer could not be completely made (its factory then fails).
    virtual bool isValid () const { return true; }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ITextWriter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITextWriter
    tresult beginDocument (IStream* stream, uint32 encoding) override
    {
        if (streamer)
            return kUnexpected;
        streamer = adopt (new TextStreamer (stream, static_cast<int32> (encoding), lineFormat, 0));
        return streamer ? kResultOk : kInvalidArgument;
    }

    tresult endDocument () override
    {
        return closeStreamer () ? kResultOk : kResultFalse;
    }

    tresult writeLine (const String& text) override
    {
        return writeIndentedLine (text);
    }

protected:
    static constexpr int32 kLineFormat = ITextStreamer::kCR;

    int32 lineFormat = kLineFormat;
    bool noIndent = false;
    AutoPtr<TextStreamer> streamer;         ///< null while no document is open
    int32 level = 0;                        ///< the depth: open elements

    static tresult result (bool written) { return written ? kResultOk : kResultFalse; }

    /// Flushes and releases an open streamer; false when text of the document did not reach the stream.
    bool closeStreamer ()
    {
        if (!streamer)
            return true;
        bool written = streamer->flush ();
        streamer.release ();
        return written;
    }

    /// The indentation text of the current depth: empty below 1 or with indentation off. Each depth's text is
    /// made once: markup goes up and down a level with nearly every line.
    const String& indentation ()
    {
        const int32 wanted = indentDepth ();
        while (static_cast<int32> (indents.size ()) <= wanted)
            indents.emplace_back (String ("\t"), static_cast<int32> (indents.size ()));
        return indents[static_cast<size_t> (wanted)];
    }

    // A line is written piece by piece straight into the streamer's buffer, which encodes it: no text is
    // made for a line or for a piece of one. Each put answers false once the streamer reported a failed
    // write; lineLength counts the UTF-16 units put since the line began.

    /// Begins a line with the indentation of the current depth.
    bool beginLine ()
    {
        lineLength = 0;
        return putRepeated (u'\t', indentDepth ());
    }

    bool put (const uchar* units, int32 count)
    {
        lineLength += count;
        return streamer->writeUnits (units, count);
    }

    template <size_t N>
    bool put (const uchar (&literal)[N])
    {
        return put (literal, static_cast<int32> (N - 1));
    }

    /// False also for a text whose units cannot be had (a foreign text that could not lend them).
    bool put (const String& text)
    {
        StringUnits units (text);
        if (units.length () == 0)
            return text.isEmpty ();
        return put (units.data (), units.length ());
    }

    /// The unit count times over.
    bool putRepeated (uchar unit, int32 count)
    {
        uchar units[64];
        for (int32 i = 0; i < 64 && i < count; i++)
            units[i] = unit;
        bool written = true;
        for (; written && count > 0; count -= 64)
            written = put (units, count < 64 ? count : 64);
        return written;
    }

    bool endLine ()
    {
        lineLength = 0;
        return streamer->writeNewline ();
    }

    tresult writeIndentedLine (const String& text)
    {
        if (!streamer)
            return kUnexpected;
        return result (beginLine () && put (text) && endLine ());
    }

    int32 lineLength = 0;                   ///< units of the current line so far

private:
    std::vector<String> indents;           ///< the indentation of each depth made so far

    int32 indentDepth () const { return noIndent || level < 1 ? 0 : level; }
};

/// The plain text writer that CreateTextWriter makes for ITextWriter.
class TextWriter : public TextWriterT<ITextWriter>
{
};

} // namespace Tyx
