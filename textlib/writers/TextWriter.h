#pragma once

// Library-internal: the writer family is a chain of class templates over the interface that the most
// derived writer implements (TextWriterT<IXmlWriter> ... XmlWriterT<IXmlWriter>), so each writer has one
// interface table and every level adds the operations of its own interface.

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/streams/ITextStreamer.h"
#include "tyx/strings/String.h"
#include "tyx/writers/ITextWriter.h"

#include <vector>

namespace Tyx {

namespace WriterText {

// Shared pieces of markup, made once when the library loads: a writer builds every tag from them without
// making a text object per piece.

const String& tab ();           ///< one indentation level
const String& space ();         ///< what a wrapped start tag is indented by, per unit of its name
const String& lessThan ();      ///< "<"
const String& endTagOpen ();    ///< "</"
const String& greaterThan ();   ///< ">"
const String& emptyTagClose (); ///< "/>"
const String& equalsQuote ();   ///< "=\""
const String& quote ();         ///< "\""

} // namespace WriterText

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
        streamer = adopt (CreateTextStreamer (stream, static_cast<int32> (encoding), lineFormat, 0));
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
    AutoPtr<ITextStreamer> streamer;        ///< null while no document is open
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
        const int32 wanted = noIndent || level < 1 ? 0 : level;
        while (static_cast<int32> (indents.size ()) <= wanted)
            indents.emplace_back (WriterText::tab (), static_cast<int32> (indents.size ()));
        return indents[static_cast<size_t> (wanted)];
    }

    /// A line that begins with the indentation, to be completed and written before the next one is begun:
    /// every line of a document is built in the same store.
    String& beginLine ()
    {
        line.truncate (0);
        return line.append (indentation ());
    }

    tresult writeIndentedLine (const String& text)
    {
        if (!streamer)
            return kUnexpected;
        if (!indentation ().isEmpty () && !streamer->writeString (indentation (), false))
            return kResultFalse;
        return result (streamer->writeString (text, true));
    }

private:
    std::vector<String> indents;           ///< the indentation of each depth made so far
    String line;                            ///< the line that beginLine hands out
};

/// The plain text writer that CreateTextWriter makes for ITextWriter.
class TextWriter : public TextWriterT<ITextWriter>
{
};

} // namespace Tyx
