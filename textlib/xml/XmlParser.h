#pragma once

// Library-internal: the expat-based parser behind CreateXmlParser.

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"
#include "tyx/xml/IXmlParser.h"
#include "tyx/xml/IStringDictionary.h"
#include "xml/DeclaredEntities.h"

#include <expat.h>

#include <vector>

namespace Tyx {

class UnicodeString;

/// A text that the parser hands to content handlers, rewritten in place for every event: as long as no
/// handler keeps a copy of it, an event allocates nothing. A kept copy keeps its text; the next event then
/// starts over in a text object of its own.
class XmlEventText
{
public:
    XmlEventText () = default;
    XmlEventText (XmlEventText&& other) noexcept;
    XmlEventText& operator= (XmlEventText&&) = delete;

    /// Takes expat's zero-terminated units (null is the empty text); false when out of memory.
    bool assign (const XML_Char* chars);
    /// Shares the text of a String; the next assign starts over in a text object of its own.
    void share (const String& other);
    void swap (XmlEventText& other) noexcept;       ///< exchanges the texts
    const String& get () const { return text; }     ///< valid until the next assign

private:
    String text;
    UnicodeString* object = nullptr;                ///< the text object held by `text` once it has one
};

/// The attributes of the start tag being reported, as the case-sensitive dictionary that handlers see: names
/// and values in document order, held in texts that are reused from tag to tag. It lives in the parser and
/// is emptied after every start tag; a handler copies what it keeps.
class XmlAttributeList : public Unknown, public IStringDictionary
{
public:
    /// Takes expat's name/value list; false (and empty) when out of memory.
    bool read (const XML_Char** list);
    /// Lets go of the entries, keeping their texts for the next tag; the comparison is case-sensitive again.
    void clear ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStringDictionaryT
    bool isCaseSensitive () const override { return caseSensitive; }
    void setCaseSensitive (bool state) override { caseSensitive = state; }
    int32 count () const override { return entries; }
    const String& keyAt (int32 index) const override;
    const String& valueAt (int32 index) const override;
    const String& lookup (const String& key) const override;
    tresult set (const String& key, const String& value) override;
    tresult append (const String& key, const String& value) override;
    void remove (const String& key) override;
    void removeAll () override;
    tresult copyFrom (const IStringDictionaryT& other) override;
    tresult convert (ICStringDictionary& target, int32 encoding) const override;

private:
    std::vector<XmlEventText> texts;    ///< key and value of each entry in turn; grows to the longest list seen
    int32 entries = 0;
    bool caseSensitive = true;

    int32 find (const String& key) const;
    bool reserveEntries (size_t count);
};

/// Reads one document per object through expat's UTF-16 build; events go to the handler that is set.
class XmlParser : public Unknown, public IXmlParser
{
public:
    /// A new parser (count 1), or null when expat could not make its own.
    static XmlParser* create (bool namespaceProcessing);
    ~XmlParser () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IXmlParser
    void setHandler (IXmlContentHandler* handler) override;
    tresult parse (IStream& stream) override;
    void abort () override;
    uint64 currentLine () override;
    int64 currentByteIndex () override;
    const String& errorMessage () override;
    void setErrorMessage (const String& message) override;

    static constexpr int32 kBlockSize = 8192;   ///< bytes read from the stream per expat call, at least
    static constexpr int32 kMaxBlockSize = 1 << 30; ///< the most read at once, however long the unfinished token

private:
    XmlParser () = default;
    bool init (bool namespaceProcessing);
    tresult fail ();
    void setReadingError (const char* reason);
    /// Leaves an out-of-memory message and stops the events.
    void outOfMemory (const char* message);

    static void XMLCALL onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEndElement (void* userData, const XML_Char* name);
    static void XMLCALL onCharacterData (void* userData, const XML_Char* chars, int length);
    static void XMLCALL onProcessingInstruction (void* userData, const XML_Char* target, const XML_Char* data);
    static void XMLCALL onStartNamespace (void* userData, const XML_Char* prefix, const XML_Char* uri);
    static void XMLCALL onEndNamespace (void* userData, const XML_Char* prefix);
    static void XMLCALL onSkippedEntity (void* userData, const XML_Char* name, int isParameterEntity);
    static void XMLCALL onEntityDeclaration (void* userData, const XML_Char* name, int isParameterEntity,
                                             const XML_Char* value, int valueLength, const XML_Char* base,
                                             const XML_Char* systemId, const XML_Char* publicId,
                                             const XML_Char* notationName);
    /// Stops the parse with expat's own message for an undefined entity.
    void refuseUndefinedEntity ();
    /// False when an attribute value of the start tag being reported refers to an undeclared entity.
    bool startTagResolves () const;
    static int XMLCALL onExternalEntity (XML_Parser parser, const XML_Char* context, const XML_Char* base,
                                         const XML_Char* systemId, const XML_Char* publicId);

    /// The handler when events may still reach it, else null.
    IXmlContentHandler* activeHandler () const { return aborted ? nullptr : handler; }
    void check (tresult result) { if (result != kResultOk) abort (); }

    XML_Parser expat = nullptr;                 ///< owned
    IXmlContentHandler* handler = nullptr;      ///< not retained
    String error;
    bool aborted = false;

    // The texts and the attributes of the current event, reused from event to event.
    XmlEventText nameText;                      ///< element name, instruction target, namespace prefix
    XmlEventText dataText;                      ///< instruction data, namespace URI
    XmlAttributeList attributes;                ///< empty between events
    DeclaredEntities declaredEntities;          ///< of the document being parsed
};

} // namespace Tyx
