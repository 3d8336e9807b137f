/*
 * Turns an attribute list into an XML document and back. Saving walks the list with
 * XmlArchiveWriter: plain values become XML attributes of an element, object values become child
 * elements named after their class's persistent name, queues become sibling elements (wrapped in a
 * "List" element when the queue has an id), and "CDATA" streams become CDATA sections. The
 * document is assembled in a MemoryStream and handed to writeDocument only after every step
 * succeeded. Loading feeds XmlArchiveParser's callbacks, which keep a stack of State records: each
 * open element collects into a list, and its end tag turns that list into an object stored in the
 * parent's list.
 */
#include "core/archives/XmlArchive.h"

#include "core/kernel/Kernel.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Storage.h"
#include "core/streams/MemoryStream.h"
#include "tyx/TextLib.h"
#include "tyx/writers/IXmlWriter.h"
#include "tyx/xml/IStringDictionary.h"

#include <new>
#include <utility>

namespace Tyx {

namespace {

// Reading strips this mark and keeps the rest as a string instead of parsing it, so the mark must
// survive only as the first character.
constexpr uchar kNumberMark = 0xFFF9;   // keeps a number-like string a string when read back

const String& listTag () { return GetConstantString ("List"); }
const String& idAttribute () { return GetConstantString ("x:id"); }
const String& namespaceAttribute () { return GetConstantString ("xmlns:x"); }
const CString& cdataID () { return GetConstantCString ("CDATA"); }

/// A name the XML reader takes as an attribute name: a letter, "_" or ":" first, then also digits, "." and "-".
bool isAttributeName (const CString& id)
{
    // Examples: "a.b" and "x:id" pass, "1a" fails on its first character, "" fails because the
    // loop would accept it.
    const char* text = id.str ();
    if (!*text)
        return false;
    for (const char* c = text; *c; c++)
    {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_' || *c == ':';
        const bool other = (*c >= '0' && *c <= '9') || *c == '.' || *c == '-';
        // A digit, "." or "-" is accepted only after the first character, because c equals text
        // only there.
        if (!letter && !(other && c != text))
            return false;
    }
    return true;
}

/// The text a plain value is written as. A string that would read back as a number of another text (007,
/// 1e3), or that begins with the mark itself, gets the mark in front.
String valueText (const Variant& value)
{
    String text;
    if (!value.isString ())
    {
        value.toString (text);
        return text;
    }
    text = String (value.getString ());
    // A string already starting with the mark must be marked again, or reading would strip its own
    // mark and change it.
    bool marked = text.at (0) == kNumberMark;
    if (!marked)
    {
        Variant parsed;
        ParseVariantString (parsed, text);
        String numberText;
        // Only a string that parses as a number but prints differently is marked: "007" parses to
        // 7, which prints "7", so it is marked; "42" prints back as "42" and stays plain; "abc" is
        // no number and stays plain.
        marked = (parsed.isInt () || parsed.isFloat ()) && parsed.toString (numberText) && numberText != text;
    }
    if (!marked)
        return text;
    String result;
    result.appendChars (&kNumberMark, 1);
    return result.append (text);
}

// A linear search over the keys collected so far.
bool hasKey (const IStringDictionary& dictionary, const String& key)
{
    for (int32 i = 0; i < dictionary.count (); i++)
        if (dictionary.keyAt (i) == key)
            return true;
    return false;
}

//------------------------------------------------------------------------------------------------------------------
// Writing
//------------------------------------------------------------------------------------------------------------------

class XmlArchiveWriter
{
public:
    XmlArchiveWriter (IXmlWriter& writer, XmlArchive& archive) : writer (writer), archive (archive) {}

    // depth counts nested writeElement calls: the root is depth 1, so with kMaxDepth 128 the 129th
    // level of nesting fails the whole save.
    bool writeElement (const String& name, const CString& id, const Attributes& list)
    {
        if (++depth > XmlArchive::kMaxDepth)
            return false;       // a list that holds itself would never end
        const bool written = writeElementContent (name, id, list);
        --depth;
        return written;
    }

private:
    IXmlWriter& writer;
    XmlArchive& archive;
    int32 depth = 0;

    bool writeElementContent (const String& name, const CString& id, const Attributes& list)
    {
        // Two passes over the list: the first gathers the XML attributes and counts object
        // entries, because all attributes must be known before startElement; the second writes the
        // object entries as children.
        AutoPtr<IStringDictionary> attributes (CreateStringDictionary ());
        if (!attributes)
            return false;
        // writer.depth () is 0 only for the root element, so the namespace is declared once per
        // document.
        if ((archive.flags & XmlArchive::kDeclareNamespace) && writer.depth () == 0
            && attributes->append (namespaceAttribute (), String (XmlArchive::kNamespaceURI)) != kResultOk)
            return false;
        if (!id.isEmpty () && attributes->append (idAttribute (), String (id.str ())) != kResultOk)
            return false;

        int32 objectCount = 0;
        const int32 count = list.count ();
        for (int32 i = 0; i < count; i++)
        {
            const Attribute* entry = list.getEntryAt (i);
            if (!entry)
                return false;
            if (entry->getValue ().isObject ())
            {
                objectCount++;
                continue;
            }
            // Anything but a name would make a document that no reader takes back.
            if (!isAttributeName (entry->getID ()))
                return false;
            const String key (entry->getID ().str ());
            // A list read from a document that declared the namespace holds "xmlns:x" already.
            if (hasKey (*attributes, key))
                continue;
            // The first value under a key wins; later entries with the same key are skipped by the
            // check above.
            if (attributes->append (key, valueText (entry->getValue ())) != kResultOk)
                return false;
        }

        // With no object entries the element is started as one without content, and endElement is
        // never called for it.
        if (writer.startElement (name, attributes, objectCount == 0) != kResultOk)
            return false;
        if (objectCount == 0)
            return true;

        for (int32 i = 0; i < count; i++)
        {
            // No null check here: the first pass already returned false for any null entry of the
            // same list.
            const Attribute* entry = list.getEntryAt (i);
            const Variant& value = entry->getValue ();
            if (!value.isObject ())
                continue;
            const Object* object = Object::unknownCast (value.getObject ());
            bool written = true;
            // Queues are tested first, so a queue stored under "CDATA" is still written as a
            // queue; a "CDATA" entry without kCDataStreams is left out without failing.
            if (object && object->canCast (AttributeQueue::metaClass))
                written = writeQueue (entry->getID (), static_cast<const AttributeQueue&> (*object));
            else if (entry->getID () != cdataID ())
                written = writeObject (entry->getID (), object);
            else if (archive.flags & XmlArchive::kCDataStreams)
                written = writeCData (value.getObject ());
            if (!written)
                return false;
        }
        return writer.endElement (name) == kResultOk;
    }

    bool writeCData (IUnknown* object)
    {
        UnknownPtr<IStream> content (object);
        return content && writer.writeCDATA (content) == kResultOk;
    }

    bool writeObject (const CString& id, const Object* object)
    {
        if (!object)
            return false;
        const String name (object->myClass ().getPersistentName ());
        AutoPtr<Attributes> holder;
        // holder keeps a state made for this call alive until writeElement has used it; a null
        // state fails the save.
        const Attributes* state = archive.getObjectState (*object, holder);
        return state && writeElement (name, id, *state);
    }

    bool writeQueue (const CString& id, const AttributeQueue& queue)
    {
        const int32 count = queue.count ();
        // An empty queue writes nothing, not even an empty "List" element.
        if (count == 0)
            return true;
        // Only a queue with an id gets a "List" wrapper carrying that id; without one, the objects
        // become plain siblings inside the current element.
        if (!id.isEmpty ())
        {
            AutoPtr<IStringDictionary> attributes (CreateStringDictionary ());
            if (!attributes || attributes->append (idAttribute (), String (id.str ())) != kResultOk
                || writer.startElement (listTag (), attributes, false) != kResultOk)
                return false;
        }
        for (int32 i = 0; i < count; i++)
        {
            const Object* object = Archive::getQueuedObject (queue, i);
            // Queued objects are written with an empty id, so they carry no "x:id"; a missing
            // object fails the whole save.
            if (!object || !writeObject (CString (), object))
                return false;
        }
        return id.isEmpty () || writer.endElement (listTag ()) == kResultOk;
    }
};

} // namespace

//------------------------------------------------------------------------------------------------------------------
// XmlArchive
//------------------------------------------------------------------------------------------------------------------

bool XmlArchive::saveAttributes (const CString& rootName, Attributes& list)
{
    if (!stream)
        return false;
    try
    {
        // Everything is written into memory first, so a failed save leaves the archive's stream
        // untouched.
        AutoPtr<MemoryStream> document (new MemoryStream);
        AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
        if (!document || !writer || writer->beginDocument (document, Encoding::kUTF8) != kResultOk)
            return false;
        const bool written = XmlArchiveWriter (*writer, *this).writeElement (String (rootName.str ()), CString (), list);
        // endDocument is called even after a failed element so the writer finishes its document;
        // the result still counts as a failure.
        const bool ended = writer->endDocument () == kResultOk;
        return written && ended && writeDocument (*document);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool XmlArchive::loadAttributes (const CString& rootName, Attributes& list)
{
    if (!stream)
        return false;
    try
    {
        // A new parser per load: its state stack and root name belong to this one call.
        AutoPtr<XmlArchiveParser> parser (new XmlArchiveParser (*this, String (rootName.str ())));
        return parser && parser->load (list);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

//------------------------------------------------------------------------------------------------------------------
// XmlArchiveParser
//------------------------------------------------------------------------------------------------------------------

XmlArchiveParser::XmlArchiveParser (XmlArchive& archive, const String& rootName)
    : archive (archive), rootName (rootName)
{}

XmlArchiveParser::~XmlArchiveParser () = default;

bool XmlArchiveParser::load (Attributes& list)
{
    IStream* stream = archive.getStream ();
    if (!stream || !parser)
        return false;
    states.clear ();
    // The bottom state shares the caller's list, so the root element's attributes land directly in
    // it; it is never popped by endElement.
    State& start = states.emplace_back ();
    start.kind = State::kBeforeRoot;
    start.list.share (&list);
    const bool parsed = parse (*stream);
    // Clearing afterwards drops the states' shares of the caller's list and of any half-built
    // object lists.
    states.clear ();
    return parsed;
}

void XmlArchiveParser::readAttributes (Attributes& list, const IStringDictionary& attributes) const
{
    for (int32 i = 0; i < attributes.count (); i++)
    {
        const String& key = attributes.keyAt (i);
        // "x:id" is structure, not data, and never becomes an entry.
        if (key == idAttribute ())
            continue;
        const String& text = attributes.valueAt (i);
        Variant value;
        // Marked text keeps its characters after the mark as a string, even when they look like a
        // number; the rest is parsed by fromString, so "42" reads back as a number.
        if (text.at (0) == kNumberMark)
            value = Variant (text.subString (1), true);
        else
            value.fromString (text);
        // kClone makes the list keep its own copy of each value.
        list.setAttribute (MutableCString (key, Encoding::kASCII), value, IAttributeList::kClone);
    }
}

tresult XmlArchiveParser::startElement (const String& name, const IStringDictionary& attributes)
{
    if (isSkipping () || states.empty ())
        return kResultOk;
    // states holds the bottom state plus one per open element, so more than kMaxDepth entries
    // means the document nests past the limit.
    if (static_cast<int32> (states.size ()) > XmlArchive::kMaxDepth)
    {
        parser->setErrorMessage (String ("The archive nests its elements too deeply"));
        return kResultFalse;
    }

    State& top = states.back ();
    if (top.kind == State::kBeforeRoot)
    {
        // A root element of another name ends the parse with an error.
        if (name != rootName)
            return kResultFalse;
        Attributes* target = top.list;
        readAttributes (*target, attributes);
        State root;
        root.kind = State::kRoot;
        root.list.share (target);
        states.push_back (std::move (root));
        return kResultOk;
    }

    State element;
    if (name == listTag ())
    {
        // A "List" element collects nothing of its own: it shares the enclosing list, so its
        // children are queued there under its id; its other attributes are ignored.
        element.kind = State::kList;
        element.list.share (top.list);
    }
    else
    {
        element.kind = State::kObject;
        element.name = name;
        // Every object element gets a fresh list that its attributes and children fill until its
        // end tag.
        element.list = makeAuto<Attributes> ();
        if (!element.list)
            return kResultFalse;
        readAttributes (*element.list, attributes);
    }
    element.id = MutableCString (attributes.lookup (idAttribute ()), Encoding::kASCII);
    states.push_back (std::move (element));
    return kResultOk;
}

Object* XmlArchiveParser::makeObject (State& element)
{
    // An element named after Attributes becomes its collected list itself; detach hands over the
    // list's reference.
    if (element.name == Attributes::metaClass.getPersistentName ())
        return element.list.detach ();
    MutableCString className (element.name, Encoding::kASCII);
    // Any other name is looked up in the class registry; an unknown class or a failed load yields
    // null and the AutoPtr frees the object.
    AutoPtr<Object> object (Kernel::instance ().getClassRegistry ().createObject (className));
    if (!object || !object->load (Storage (*element.list, &archive)))
        return nullptr;
    return object.detach ();
}

tresult XmlArchiveParser::endElement (const String&)
{
    // With fewer than two states only the bottom state is left, which must stay.
    if (isSkipping () || states.size () < 2)
        return kResultOk;
    State element = std::move (states.back ());
    states.pop_back ();
    // Root and "List" elements wrote straight into their lists, so closing them needs no further
    // work.
    if (element.kind != State::kObject)
        return kResultOk;

    // Unknown classes and objects that do not load are left out; the rest of the document still counts.
    Object* object = makeObject (element);
    if (!object)
        return kResultOk;
    State& parent = states.back ();
    const Variant value (object->asUnknown ());
    bool stored = false;
    // Placement of the finished object: inside a "List" it is queued under the list's id; with its
    // own "x:id" it is set under that id; otherwise it is queued under the empty id, matching how
    // the writer emits queues.
    if (parent.kind == State::kList)
        stored = parent.list->queueAttribute (parent.id, value, IAttributeList::kAdopt);
    else if (!element.id.isEmpty ())
        stored = parent.list->setAttribute (element.id, value, IAttributeList::kAdopt);
    else
        stored = parent.list->queueAttribute (CString (), value, IAttributeList::kAdopt);
    // The list did not take over the adopted reference, so it is dropped here.
    if (!stored)
        object->release ();
    return kResultOk;
}

tresult XmlArchiveParser::characterData (const uchar* chars, int32 count)
{
    if (isSkipping () || !(archive.flags & XmlArchive::kCDataStreams) || states.empty () || count <= 0)
        return kResultOk;
    // Text is collected for the innermost open element; inside a "List" that is the enclosing
    // object's list.
    Attributes& list = *states.back ().list;
    Variant held;
    // The first chunk creates the "CDATA" stream, owned by the list through kAdopt; later chunks
    // of the same element append to it.
    UnknownPtr<IStream> content (list.getAttribute (held, cdataID ()) ? held.getObject () : nullptr);
    if (!content)
    {
        auto* memory = new MemoryStream (1024);
        if (!memory)
            return kResultFalse;
        IStream* created = memory;
        list.setAttribute (cdataID (), Variant (static_cast<IUnknown*> (created)), IAttributeList::kAdopt);
        content = created;
    }
    // Each character is written as two bytes; 100 characters append 200 bytes. A chunk above the
    // 32-bit signed limit or a short write stops the parse.
    const int64 bytes = static_cast<int64> (count) * 2;
    if (bytes > 0x7fffffff || content->write (chars, static_cast<int32> (bytes)) != bytes)
    {
        parser->setErrorMessage (String ("The archive's character data does not fit into memory"));
        return kResultFalse;
    }
    return kResultOk;
}

tresult XmlArchiveParser::processingInstruction (const String& target, const String& data)
{
    // Processing instructions never stop the parse.
    evaluate (target, data);
    return kResultOk;
}

} // namespace Tyx
