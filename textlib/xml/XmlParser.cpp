/*
 * Drives expat's UTF-16 build over a stream and forwards its events to a content handler, reusing
 * per-event texts and one attribute dictionary so that events mostly allocate nothing. `parse`
 * feeds the stream to expat in growing reads, and expat calls the static handlers with the parser
 * as user data. Those handlers turn names and values into XmlEventText objects and pass them on;
 * any handler result other than kResultOk sets `aborted`, which silences all later events. Every
 * document gets the library's built-in entity declarations as its external subset, and a reference
 * to an undeclared general entity stops the parse with expat's undefined-entity message.
 */
#include "xml/XmlParser.h"

#include "tyx/TextLib.h"
#include "tyx/base/Variant.h"
#include "tyx/streams/IStream.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/UnicodeString.h"
#include "xml/TextDictionary.h"
#include "xml/XmlEntities.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

// The casts between XML_Char and uchar below depend on both being 16-bit units, so an expat built
// for UTF-8 fails here at compile time.
static_assert (sizeof (XML_Char) == sizeof (Tyx::uchar), "expat must be the UTF-16 build (libexpatw, XML_UNICODE)");

namespace Tyx {

namespace {

const uchar* units (const XML_Char* text)
{
    return reinterpret_cast<const uchar*> (text);
}

/// The built-in DTD: the extra entities' declarations, made once per process and kept for its life.
struct BuiltInDeclarations
{
    // Line format 2 ends each declaration with a lone CR, which XML reads as a line end.
    MutableCString text = XmlEntities::getEntityDeclarations (2);
    int length = text.length ();
};

const BuiltInDeclarations& builtInDeclarations ()
{
    // A function-local static, built on the first external-entity call and not freed before the
    // process ends.
    static const BuiltInDeclarations declarations;
    return declarations;
}

} // namespace

// The moved-from text drops its object pointer, so its next assign allocates rather than rewriting
// a text that now belongs to this one.
XmlEventText::XmlEventText (XmlEventText&& other) noexcept
: text (std::move (other.text)),
  object (other.object)
{
    other.object = nullptr;
}

bool XmlEventText::assign (const XML_Char* chars)
{
    const uchar* source = units (chars);
    // Null gives length 0 and so the empty text; the length check comes before the cast so that
    // the int32 count cannot overflow.
    const size_t length = source ? std::char_traits<uchar>::length (source) : 0;
    if (length > static_cast<size_t> (UnicodeString::kMaxLength))
        return false;
    const auto count = static_cast<int32> (length);
    // A count of 1 means that `text` is the only holder: nobody sees the text change.
    if (object && object->getRetainCount () == 1)
        return object->replaceRange (0, object->getLength (), source, count) == kResultOk;
    // Reached on first use, after `share`, or when a handler kept a copy; once `text` holds the
    // new object the creation reference is dropped, so that `text` alone keeps it and the next
    // assign can rewrite it in place.
    UnicodeString* fresh = UnicodeString::create (source, count);
    if (!fresh)
        return false;
    text = String (static_cast<IString*> (fresh));
    fresh->release ();
    // A borrowed pointer, valid only while `text` holds that object.
    object = fresh;
    return true;
}

void XmlEventText::share (const String& other)
{
    text = other;
    // Clearing the pointer keeps the next assign from rewriting a text that other Strings share.
    object = nullptr;
}

void XmlEventText::swap (XmlEventText& other) noexcept
{
    std::swap (text, other.text);
    // Both members move together, so the pointer always stays with the text it belongs to.
    std::swap (object, other.object);
}

//------------------------------------------------------------------------------------------------------------

bool XmlAttributeList::read (const XML_Char** list)
{
    clear ();
    size_t count = 0;
    // Counts complete name/value pairs up to the null end; a name without a value is ignored.
    // Example: {"a","1","b","2",null} gives count 4, so two entries.
    while (list[count] && list[count + 1])
        count += 2;
    if (!reserveEntries (count / 2))
        return false;
    for (size_t i = 0; i < count; i++)
        if (!texts[i].assign (list[i]))
            return false;
    // Set only after every text is assigned: on failure `count` stays 0, since `clear` ran first.
    entries = static_cast<int32> (count / 2);
    return true;
}

void XmlAttributeList::clear ()
{
    // Only the count is reset; the texts stay, so their objects can be rewritten for the next tag.
    entries = 0;
    caseSensitive = true;
}

bool XmlAttributeList::reserveEntries (size_t count)
{
    // Two texts per entry: the limit keeps `count * 2` and the int32 entry count from overflowing.
    if (count > static_cast<size_t> (INT32_MAX / 2))
        return false;
    if (texts.size () >= count * 2)
        return true;
    try
    {
        // Growing moves the texts through the noexcept move constructor; an allocation failure
        // becomes false.
        texts.resize (count * 2);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

tresult XmlAttributeList::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IStringDictionary> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const String& XmlAttributeList::keyAt (int32 index) const
{
    // An index out of range, including the -1 that `find` returns, gives the shared empty string.
    return index >= 0 && index < entries ? texts[2 * static_cast<size_t> (index)].get ()
                                         : DictionaryKeys::empty (static_cast<const String*> (nullptr));
}

const String& XmlAttributeList::valueAt (int32 index) const
{
    return index >= 0 && index < entries ? texts[2 * static_cast<size_t> (index) + 1].get ()
                                         : DictionaryKeys::empty (static_cast<const String*> (nullptr));
}

int32 XmlAttributeList::find (const String& key) const
{
    // Linear search in document order; the first match wins, compared as `caseSensitive` says.
    for (int32 i = 0; i < entries; i++)
        if (DictionaryKeys::equal (keyAt (i), key, caseSensitive))
            return i;
    return -1;
}

const String& XmlAttributeList::lookup (const String& key) const
{
    return valueAt (find (key));
}

tresult XmlAttributeList::set (const String& key, const String& value)
{
    const int32 index = find (key);
    if (index < 0)
        return append (key, value);
    // Only the first matching key's value changes; it shares the caller's text instead of copying
    // units.
    texts[2 * static_cast<size_t> (index) + 1].share (value);
    return kResultOk;
}

tresult XmlAttributeList::append (const String& key, const String& value)
{
    // The first test keeps `entries + 1` from passing the limit that `reserveEntries` enforces.
    if (entries == INT32_MAX / 2 || !reserveEntries (static_cast<size_t> (entries) + 1))
        return kOutOfMemory;
    texts[2 * static_cast<size_t> (entries)].share (key);
    texts[2 * static_cast<size_t> (entries) + 1].share (value);
    entries++;
    return kResultOk;
}

void XmlAttributeList::remove (const String& key)
{
    const int32 index = find (key);
    if (index < 0)
        return;
    // The removed texts move behind the entries, where they wait for reuse.
    for (size_t i = 2 * static_cast<size_t> (index); i + 2 < 2 * static_cast<size_t> (entries); i++)
        texts[i].swap (texts[i + 2]);
    // Example: removing "a" from a, b, c swaps the pairs forward to b, c, and a's texts end up in
    // slot 2, behind the count.
    entries--;
}

void XmlAttributeList::removeAll ()
{
    // Unlike `clear`, keeps the current case sensitivity.
    entries = 0;
}

tresult XmlAttributeList::copyFrom (const IStringDictionaryT& other)
{
    if (&other == this)
        return kResultOk;
    const int32 total = other.count ();
    // A negative count is refused like a failed reservation; the other dictionary's case
    // sensitivity is not copied.
    if (total < 0 || !reserveEntries (static_cast<size_t> (total)))
        return kOutOfMemory;
    for (int32 i = 0; i < total; i++)
    {
        texts[2 * static_cast<size_t> (i)].share (other.keyAt (i));
        texts[2 * static_cast<size_t> (i) + 1].share (other.valueAt (i));
    }
    entries = total;
    return kResultOk;
}

tresult XmlAttributeList::convert (ICStringDictionary& target, int32 encoding) const
{
    // Emptied first; a failed append leaves the target holding the entries converted before it.
    target.removeAll ();
    for (int32 i = 0; i < entries; i++)
    {
        MutableCString key (keyAt (i), encoding);
        MutableCString value (valueAt (i), encoding);
        if (tresult result = target.append (key, value); result != kResultOk)
            return result;
    }
    return kResultOk;
}

//------------------------------------------------------------------------------------------------------------

XmlParser* XmlParser::create (bool namespaceProcessing)
{
    auto* parser = new XmlParser;
    // On failure the caller's only reference is released and null returned, so no half-made parser
    // escapes.
    if (parser && !parser->init (namespaceProcessing))
    {
        parser->release ();
        return nullptr;
    }
    return parser;
}

bool XmlParser::init (bool namespaceProcessing)
{
    // With namespace processing expat reports each qualified name as namespace URI and local name
    // joined by ':'.
    expat = namespaceProcessing ? XML_ParserCreateNS (nullptr, static_cast<XML_Char> (':')) : XML_ParserCreate (nullptr);
    if (!expat)
        return false;
    // Every static handler casts the user data back to this parser, and the destructor frees the
    // expat object.
    XML_SetUserData (expat, this);
    XML_SetStartElementHandler (expat, onStartElement);
    XML_SetEndElementHandler (expat, onEndElement);
    XML_SetCharacterDataHandler (expat, onCharacterData);
    XML_SetProcessingInstructionHandler (expat, onProcessingInstruction);
    // Every document gets the built-in declarations as its external subset, in place of whatever DTD it
    // names: nothing is ever read from outside the document.
    XML_UseForeignDTD (expat, XML_TRUE);
    XML_SetExternalEntityRefHandler (expat, onExternalEntity);
    // The external subset, and with it the built-in declarations, is loaded unless the document
    // calls itself standalone.
    XML_SetParamEntityParsing (expat, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
    // With an external subset an undeclared entity is no well-formedness error for expat, which would then
    // drop the reference and its text silently; a document that uses one is refused instead.
    XML_SetSkippedEntityHandler (expat, onSkippedEntity);
    // In an attribute value expat drops an undeclared entity without reporting it; the declarations are
    // kept so that such a value is refused too.
    XML_SetEntityDeclHandler (expat, onEntityDeclaration);
    if (namespaceProcessing)
        XML_SetNamespaceDeclHandler (expat, onStartNamespace, onEndNamespace);
    return true;
}

XmlParser::~XmlParser ()
{
    if (expat)
        XML_ParserFree (expat);
}

tresult XmlParser::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IXmlParser> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void XmlParser::setHandler (IXmlContentHandler* newHandler)
{
    handler = newHandler;
}

tresult XmlParser::parse (IStream& stream)
{
    error.clear ();
    aborted = false;
    // Each parse starts with no message, no abort and no declarations of an earlier document.
    declaredEntities.clear ();

    // expat scans an unfinished token (a long comment, a huge tag) again from its start on every call, so fixed
    // blocks would cost time in the square of that token's size. Each read is therefore at least as large as
    // what expat still holds unfinished: the rescans add up to about twice the document.
    int64 fed = 0;
    for (;;)
    {
        const int64 tokenStart = XML_GetCurrentByteIndex (expat);
        // The bytes fed past the start of the unfinished token; a negative index or one beyond
        // what was fed counts as none.
        const int64 held = tokenStart >= 0 && tokenStart <= fed ? fed - tokenStart : 0;
        // Example: with 100000 bytes fed and the token starting at 20000, 80000 bytes are read
        // next; 3000 held still reads 8192, and nothing reads more than 1 << 30.
        const int32 size = static_cast<int32> (std::clamp<int64> (held, kBlockSize, kMaxBlockSize));
        void* buffer = XML_GetBuffer (expat, size);
        // expat could not provide the buffer; `fail` reports expat's error unless a message is
        // already set.
        if (!buffer)
            return fail ();
        const int32 count = stream.read (buffer, size);
        // A read of zero or less ends the input; the final call below then tells expat the
        // document ended, which reports unclosed elements.
        if (count <= 0)
            break;
        fed += count;
        if (XML_ParseBuffer (expat, count, XML_FALSE) != XML_STATUS_OK)
            return fail ();
        if (aborted)
            return kResultFalse;
    }
    if (XML_ParseBuffer (expat, 0, XML_TRUE) != XML_STATUS_OK)
        return fail ();
    return aborted ? kResultFalse : kResultOk;
}

tresult XmlParser::fail ()
{
    // A message set earlier (out of memory, undefined entity, or a handler's own) is kept, and a
    // handler's abort gets no expat message.
    if (!aborted && error.isEmpty ())
        setReadingError (XML_ErrorString (XML_GetErrorCode (expat)));
    return kResultFalse;
}

void XmlParser::setReadingError (const char* reason)
{
    // appendFormat fills %(1), %(2) and %(3) in order with line, column and reason.
    const String format ("An XML Reading Error occured in Line %(1), Column %(2): %(3)");
    const String reasonText (reason);
    error.clear ();
    error.appendFormat (format, Variant (static_cast<int64> (XML_GetCurrentLineNumber (expat))),
                        Variant (static_cast<int64> (XML_GetCurrentColumnNumber (expat))), Variant (reasonText));
}

void XmlParser::abort ()
{
    // Only the flag: expat goes on through the current buffer, but handlers get nothing more and
    // `parse` returns after that buffer.
    aborted = true;
}

uint64 XmlParser::currentLine ()
{
    return static_cast<uint64> (XML_GetCurrentLineNumber (expat));
}

int64 XmlParser::currentByteIndex ()
{
    return static_cast<int64> (XML_GetCurrentByteIndex (expat));
}

const String& XmlParser::errorMessage ()
{
    return error;
}

void XmlParser::setErrorMessage (const String& message)
{
    error = message;
}

void XmlParser::outOfMemory (const char* message)
{
    setErrorMessage (String (message));
    abort ();
}

void XMLCALL XmlParser::onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto* self = static_cast<XmlParser*> (userData);
    // Runs even without a handler, so an attribute that uses an undeclared entity is refused in
    // any case; after an abort the check is skipped.
    if (!self->aborted && !self->startTagResolves ())
    {
        self->refuseUndefinedEntity ();
        return;
    }
    IXmlContentHandler* handler = self->activeHandler ();
    if (!handler)
        return;
    if (!self->attributes.read (attributes))
    {
        self->attributes.clear ();
        self->outOfMemory ("Out of memory while reading the attributes of an element");
        return;
    }
    if (!self->nameText.assign (name))
    {
        self->attributes.clear ();
        self->outOfMemory ("Out of memory while reading the name of an element");
        return;
    }
    // Handlers see the reused name text and dictionary; both are rewritten by the next event, so a
    // handler must copy what it keeps.
    const tresult result = handler->startElement (self->nameText.get (), self->attributes);
    // The dictionary exists only for the call.
    self->attributes.clear ();
    self->check (result);
}

void XMLCALL XmlParser::onEndElement (void* userData, const XML_Char* name)
{
    auto* self = static_cast<XmlParser*> (userData);
    IXmlContentHandler* handler = self->activeHandler ();
    if (!handler)
        return;
    if (!self->nameText.assign (name))
    {
        self->outOfMemory ("Out of memory while reading the name of an element");
        return;
    }
    self->check (handler->endElement (self->nameText.get ()));
}

void XMLCALL XmlParser::onCharacterData (void* userData, const XML_Char* chars, int length)
{
    auto* self = static_cast<XmlParser*> (userData);
    if (IXmlContentHandler* handler = self->activeHandler ())
        self->check (handler->characterData (units (chars), length));
}

void XMLCALL XmlParser::onProcessingInstruction (void* userData, const XML_Char* target, const XML_Char* data)
{
    auto* self = static_cast<XmlParser*> (userData);
    IXmlContentHandler* handler = self->activeHandler ();
    if (!handler)
        return;
    // Both texts must be assigned before the call; either failing stops the events.
    if (!self->nameText.assign (target) || !self->dataText.assign (data))
    {
        self->outOfMemory ("Out of memory while reading a processing instruction");
        return;
    }
    self->check (handler->processingInstruction (self->nameText.get (), self->dataText.get ()));
}

void XMLCALL XmlParser::onStartNamespace (void* userData, const XML_Char* prefix, const XML_Char* uri)
{
    auto* self = static_cast<XmlParser*> (userData);
    IXmlContentHandler* handler = self->activeHandler ();
    if (!handler)
        return;
    if (!self->nameText.assign (prefix) || !self->dataText.assign (uri))
    {
        self->outOfMemory ("Out of memory while reading a namespace declaration");
        return;
    }
    self->check (handler->startNamespace (self->nameText.get (), self->dataText.get ()));
}

void XMLCALL XmlParser::onEndNamespace (void* userData, const XML_Char* prefix)
{
    auto* self = static_cast<XmlParser*> (userData);
    IXmlContentHandler* handler = self->activeHandler ();
    if (!handler)
        return;
    if (!self->nameText.assign (prefix))
    {
        self->outOfMemory ("Out of memory while reading a namespace declaration");
        return;
    }
    self->check (handler->endNamespace (self->nameText.get ()));
}

void XMLCALL XmlParser::onSkippedEntity (void* userData, const XML_Char*, int isParameterEntity)
{
    auto* self = static_cast<XmlParser*> (userData);
    // A skipped parameter entity is let through; only a general entity reference is refused, and
    // nothing after an abort.
    if (isParameterEntity || self->aborted)
        return;
    self->refuseUndefinedEntity ();
}

void XmlParser::refuseUndefinedEntity ()
{
    setReadingError (XML_ErrorString (XML_ERROR_UNDEFINED_ENTITY));
    // The non-resumable stop makes the current XML_ParseBuffer fail, so `parse` reaches `fail`,
    // which keeps the message set here.
    XML_StopParser (expat, XML_FALSE);
}

void XMLCALL XmlParser::onEntityDeclaration (void* userData, const XML_Char* name, int isParameterEntity,
                                             const XML_Char* value, int valueLength, const XML_Char*,
                                             const XML_Char*, const XML_Char*, const XML_Char*)
{
    // Only general entities are recorded; expat passes a null value for an external one.
    if (!isParameterEntity)
        static_cast<XmlParser*> (userData)->declaredEntities.declare (
            reinterpret_cast<const char16_t*> (name), reinterpret_cast<const char16_t*> (value), valueLength);
}

bool XmlParser::startTagResolves () const
{
    // The tag's own bytes: expat keeps them in its buffer while it reports the tag.
    int offset = 0;
    int size = 0;
    const char* buffer = XML_GetInputContext (expat, &offset, &size);
    const int count = XML_GetCurrentByteCount (expat);
    // When expat cannot show the tag's bytes or the numbers do not fit its buffer, the tag passes
    // unchecked.
    if (!buffer || count <= 0 || offset < 0 || offset > size || count > size - offset)
        return true;
    return declaredEntities.resolvesStartTag (reinterpret_cast<const uint8*> (buffer) + offset, count);
}

int XMLCALL XmlParser::onExternalEntity (XML_Parser parser, const XML_Char* context, const XML_Char*,
                                         const XML_Char*, const XML_Char*)
{
    // An entity parser tied to the main parser's state: the built-in declarations are parsed into
    // it whatever system id the document named.
    XML_Parser entityParser = XML_ExternalEntityParserCreate (parser, context, nullptr);
    if (!entityParser)
        return XML_STATUS_ERROR;
    const BuiltInDeclarations& declarations = builtInDeclarations ();
    const XML_Status status = XML_Parse (entityParser, declarations.text.str (), declarations.length, XML_TRUE);
    XML_ParserFree (entityParser);
    // XML_STATUS_ERROR tells expat the external subset failed, which stops the main parse.
    return status;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::IXmlParser* CreateXmlParser (Tyx::uint8 namespaceProcessing)
{
    // Any nonzero byte turns namespace processing on; null means expat could not make its parser.
    return Tyx::XmlParser::create (namespaceProcessing != 0);
}
