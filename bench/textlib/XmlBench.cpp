// The XML parser and writer against the plain code doing the same work.
// Parsing: a generated document of about 10 MB through IXmlParser with a handler that counts events, and
// through expat called directly with callbacks doing the same counting. Writing: the same document through
// IXmlWriter into a memory stream, and built by hand into a byte string (same escaping, same bytes).
// Each reports "ratio" (library time / plain time) and both throughputs in MB/s; the writing also reports the
// writer alone, without making its texts from the entries' UTF-8 bytes ("writer ratio").

#include "BenchSupport.h"
#include "support/MemoryStream.h"

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/streams/IStream.h"
#include "tyx/strings/String.h"
#include "tyx/writers/IXmlWriter.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/xml/IXmlParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tyx;
using Tyx::Bench::Turns;
using Tyx::Bench::reportRatio;
using Tyx::Bench::seconds;
using Tyx::Testing::MemoryStream;

namespace {

constexpr size_t kDocumentSize = 10 * 1024 * 1024;
constexpr int32 kBlockSize = 8192;

/// The content of the generated document: entries with three attributes, a title and a text with markup
/// characters in it.
struct Entry
{
    std::string id, name, kind, title, text;
};

const std::vector<Entry>& entries ()
{
    static const std::vector<Entry> all = [] {
        std::vector<Entry> result;
        size_t size = 0;
        for (int i = 0; size < kDocumentSize; i++)
        {
            Entry entry {std::to_string (i), "Item " + std::to_string (i) + " & co", i % 3 ? "plain" : "special",
                         "Title number " + std::to_string (i),
                         "A longer text for entry " + std::to_string (i)
                             + " that holds a < b, \"quotes\" and enough words to make the text the bulk of the document."};
            size += entry.name.size () + entry.title.size () + entry.text.size () + 90;
            result.push_back (std::move (entry));
        }
        return result;
    }();
    return all;
}

std::string escaped (const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    return out;
}

/// The plain code's document: what the XML writer makes in UTF-8, built by hand.
std::string writePlain ()
{
    std::string out = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<catalog>\r";
    for (const Entry& entry : entries ())
    {
        out += "\t<entry id=\"" + escaped (entry.id) + "\" name=\"" + escaped (entry.name) + "\" kind=\""
               + escaped (entry.kind) + "\">\r";
        out += "\t\t<title>\r\t\t\t" + escaped (entry.title) + "\r\t\t</title>\r";
        out += "\t\t<text>\r\t\t\t" + escaped (entry.text) + "\r\t\t</text>\r";
        out += "\t</entry>\r";
    }
    out += "</catalog>\r";
    return out;
}

/// The same document through the library's writer, in the memory stream it was written to (turning it into a
/// byte string would be a copy that the plain side does not make). Each text is made from the entry's UTF-8
/// bytes as it is written, the dictionary filled per entry.
AutoPtr<MemoryStream> writeWithLibrary ()
{
    AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
    AutoPtr<MemoryStream> stream (new MemoryStream);
    stream->bytes.reserve (kDocumentSize + kDocumentSize / 4);
    writer->beginDocument (stream, TextEncoding::kUTF8);
    const String catalog ("catalog"), entryName ("entry"), title ("title"), text ("text");
    const String id ("id"), name ("name"), kind ("kind");
    writer->startElement (catalog, nullptr, false);
    AutoPtr<IStringDictionary> attributes (CreateStringDictionary ());
    for (const Entry& entry : entries ())
    {
        attributes->removeAll ();
        attributes->append (id, String (entry.id.c_str ()));
        attributes->append (name, String (entry.name.c_str ()));
        attributes->append (kind, String (entry.kind.c_str ()));
        writer->startElement (entryName, attributes, false);
        writer->startElement (title, nullptr, false);
        writer->writeLine (String (entry.title.c_str ()));
        writer->endElement (title);
        writer->startElement (text, nullptr, false);
        writer->writeLine (String (entry.text.c_str ()));
        writer->endElement (text);
        writer->endElement (entryName);
    }
    writer->endElement (catalog);
    writer->endDocument ();
    return stream;
}

/// The entries as the writer takes them, made once: what a program that keeps its texts as Strings has.
struct Texts
{
    std::vector<String> titles, texts;
    std::vector<AutoPtr<IStringDictionary>> attributes;
};

const Texts& texts ()
{
    static const Texts made = [] {
        Texts all;
        for (const Entry& entry : entries ())
        {
            AutoPtr<IStringDictionary> attributes = adopt (CreateStringDictionary ());
            attributes->append (String ("id"), String (entry.id.c_str ()));
            attributes->append (String ("name"), String (entry.name.c_str ()));
            attributes->append (String ("kind"), String (entry.kind.c_str ()));
            all.attributes.push_back (std::move (attributes));
            all.titles.emplace_back (entry.title.c_str ());
            all.texts.emplace_back (entry.text.c_str ());
        }
        return all;
    }();
    return made;
}

/// The same document written from the texts made beforehand: the writer's own work.
AutoPtr<MemoryStream> writeTextsWithLibrary ()
{
    const Texts& all = texts ();
    AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
    AutoPtr<MemoryStream> stream (new MemoryStream);
    stream->bytes.reserve (kDocumentSize + kDocumentSize / 4);
    writer->beginDocument (stream, TextEncoding::kUTF8);
    const String catalog ("catalog"), entryName ("entry"), title ("title"), text ("text");
    writer->startElement (catalog, nullptr, false);
    for (size_t i = 0; i < all.titles.size (); i++)
    {
        writer->startElement (entryName, all.attributes[i], false);
        writer->startElement (title, nullptr, false);
        writer->writeLine (all.titles[i]);
        writer->endElement (title);
        writer->startElement (text, nullptr, false);
        writer->writeLine (all.texts[i]);
        writer->endElement (text);
        writer->endElement (entryName);
    }
    writer->endElement (catalog);
    writer->endDocument ();
    return stream;
}

const std::string& document ()
{
    static const std::string bytes = writePlain ();
    return bytes;
}

struct Counts
{
    int64 starts = 0, ends = 0, attributes = 0, characters = 0;
    bool operator== (const Counts&) const = default;
};

class CountingHandler : public Unknown, public IXmlContentHandler
{
public:
    Counts counts;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IXmlContentHandler> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult startElement (const String&, const IStringDictionary& attributes) override
    {
        counts.starts++;
        counts.attributes += attributes.count ();
        return 0;
    }
    tresult endElement (const String&) override { counts.ends++; return 0; }
    tresult characterData (const uchar*, int32 count) override { counts.characters += count; return 0; }
    tresult processingInstruction (const String&, const String&) override { return 0; }
    tresult startNamespace (const String&, const String&) override { return 0; }
    tresult endNamespace (const String&) override { return 0; }
};

/// Parses the stream from its start. The stream is made once by the caller: copying the document into it is
/// not part of parsing, and the plain side reads the document where it lies.
Counts parseWithLibrary (MemoryStream& stream)
{
    CountingHandler handler;
    AutoPtr<IXmlParser> parser (CreateXmlParser (0));
    parser->setHandler (&handler);
    stream.position = 0;
    if (parser->parse (stream) != kResultOk)
        return {};
    return handler.counts;
}

Counts parseWithExpat (const std::string& bytes)
{
    Counts counts;
    XML_Parser parser = XML_ParserCreate (nullptr);
    XML_SetUserData (parser, &counts);
    XML_SetElementHandler (
        parser,
        [] (void* data, const XML_Char*, const XML_Char** attributes) {
            auto* counts = static_cast<Counts*> (data);
            counts->starts++;
            for (const XML_Char** a = attributes; *a; a += 2)
                counts->attributes++;
        },
        [] (void* data, const XML_Char*) { static_cast<Counts*> (data)->ends++; });
    XML_SetCharacterDataHandler (parser, [] (void* data, const XML_Char*, int length) {
        static_cast<Counts*> (data)->characters += length;
    });
    bool ok = true;
    for (size_t offset = 0; ok && offset < bytes.size (); offset += kBlockSize)
    {
        const int length = static_cast<int> (std::min<size_t> (kBlockSize, bytes.size () - offset));
        ok = XML_Parse (parser, bytes.data () + offset, length, XML_FALSE) == XML_STATUS_OK;
    }
    ok = ok && XML_Parse (parser, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree (parser);
    return ok ? counts : Counts {};
}

void report (benchmark::State& state, double library, double plain, size_t bytes)
{
    const double megabytes = static_cast<double> (bytes) * static_cast<double> (state.iterations ()) / 1e6;
    reportRatio (state, library, plain);
    state.counters["library MB/s"] = library > 0 ? megabytes / library : 0;
    state.counters["plain MB/s"] = plain > 0 ? megabytes / plain : 0;
}

void XmlParse (benchmark::State& state)
{
    const std::string& bytes = document ();
    MemoryStream stream (bytes);
    const Counts expected = parseWithExpat (bytes);
    if (expected.starts == 0 || !(parseWithLibrary (stream) == expected))
    {
        state.SkipWithError ("the library and expat do not count the same events");
        return;
    }
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return seconds ([&] { benchmark::DoNotOptimize (parseWithLibrary (stream)); });
        }, [&] {
            return seconds ([&] { benchmark::DoNotOptimize (parseWithExpat (bytes)); });
        });
    }
    report (state, turns.library, turns.plain, bytes.size ());
}

/// "ratio": the library's side makes each text from the entry's UTF-8 bytes as it writes it (the plain side
/// writes those bytes directly). "writer ratio": the writer alone, over texts made beforehand.
void XmlWrite (benchmark::State& state)
{
    if (writeWithLibrary ()->text () != document () || writeTextsWithLibrary ()->text () != document ())
    {
        state.SkipWithError ("the library's writer and the plain code do not write the same bytes");
        return;
    }
    Turns turns;
    double writer = 0;
    for (auto _ : state)
    {
        turns.time ([&] {
            const double whole = seconds ([&] { benchmark::DoNotOptimize (writeWithLibrary ()); });
            writer += seconds ([&] { benchmark::DoNotOptimize (writeTextsWithLibrary ()); });
            return whole;
        }, [&] {
            return seconds ([&] { benchmark::DoNotOptimize (writePlain ()); });
        });
    }
    report (state, turns.library, turns.plain, document ().size ());
    state.counters["writer ratio"] = turns.plain > 0 ? writer / turns.plain : 0;
}

} // namespace

BENCHMARK (XmlParse)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (XmlWrite)->Unit (benchmark::kMillisecond)->MinTime (2.0);
