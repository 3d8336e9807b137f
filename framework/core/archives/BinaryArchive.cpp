/*
 * Encodes an attribute tree as a tagged binary stream and decodes it back for BinaryArchive.
 * Saving builds the whole document in a MemoryStream through BinaryArchiveWriter: the header, then
 * the root block, recursing through nested objects and queues. That document goes to writeDocument
 * only when every entry was encoded. Loading reads straight from the archive's stream through
 * BinaryArchiveReader, which bounds every length and count by the bytes still left and by fixed
 * maxima before it allocates. Each writer or reader keeps one depth counter, so a block nested
 * deeper than kMaxDepth fails the whole operation, and a thrown std::bad_alloc ends as false.
 */
#include "core/archives/BinaryArchive.h"

#include "core/kernel/Kernel.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Storage.h"
#include "core/streams/MemoryStream.h"
#include "core/streams/StreamWriting.h"
#include "core/url/Utf8Text.h"
#include "tyx/streams/BinaryStreamer.h"
#include "tyx/strings/String.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace Tyx {

namespace {

// Four readable bytes open every archive, and the second set opens every attribute block; a stream
// or block that does not start with its set is rejected.
constexpr char kMagic[4] = {'.', 't', 'y', 'x'};
constexpr char kBlockMagic[4] = {'a', 't', 't', 'r'};

// The smallest an entry can be: a one-byte id length, the tag and a one-byte empty text.
constexpr int64 kMinEntrySize = 4;
// The smallest a queued object can be: its tag, a one-letter class name and an empty block.
constexpr int64 kMinQueuedObjectSize = 2 + 2 + 8;

// Packs the four characters into one 32-bit word in memory order, so that writeRaw32 on saving and
// readRaw32 on loading compare against the same value.
uint32 magicValue (const char (&bytes)[4])
{
    uint32 value = 0;
    std::memcpy (&value, bytes, 4);
    return value;
}

/// Counts nesting for as long as it lives.
class DepthGuard
{
public:
    // The count goes up on entry, before tooDeep is asked, so the root block runs at depth 1 and
    // the 129th nested block is refused when kMaxDepth is 128. The destructor undoes the count on
    // every return path, early false returns included.
    explicit DepthGuard (int32& depth) : depth (depth) { ++depth; }
    ~DepthGuard () { --depth; }
    DepthGuard (const DepthGuard&) = delete;
    DepthGuard& operator= (const DepthGuard&) = delete;

    bool tooDeep () const { return depth > BinaryArchive::kMaxDepth; }

private:
    int32& depth;
};

//------------------------------------------------------------------------------------------------------------------
// Writing
//------------------------------------------------------------------------------------------------------------------

class BinaryArchiveWriter
{
public:
    // The writer is given the in-memory document, never the archive's stream, so a failure midway
    // leaves the target untouched; archive supplies each object's state.
    BinaryArchiveWriter (IStream& stream, Archive& archive) : stream (stream), out (stream, 0), archive (archive) {}

    bool writeHeader (const CString& rootName)
    {
        // Header order is the four magic bytes, the int32 version, then the root name with its
        // length; readHeader checks the same three in the same order.
        return out.writeRaw32 (magicValue (kMagic)) && out.writeInt32 (BinaryArchive::kVersion)
               && writeText (rootName);
    }

    bool writeBlock (const Attributes& list)
    {
        DepthGuard guard (depth);
        if (guard.tooDeep ())
            return false;       // a list that holds itself would never end
        const int32 count = list.count ();
        // The count goes out before the entries so that the reader can bound it; any entry that
        // fails aborts the block and, through saveAttributes, the whole save.
        if (!out.writeRaw32 (magicValue (kBlockMagic)) || !out.writeInt32 (count))
            return false;
        for (int32 i = 0; i < count; i++)
        {
            const Attribute* entry = list.getEntryAt (i);
            if (!entry || !writeText (entry->getID ()) || !writeValue (entry->getValue ()))
                return false;
        }
        return true;
    }

private:
    IStream& stream;
    BinaryStreamer out;
    Archive& archive;
    int32 depth = 0;

    bool writeText (const CString& text)
    {
        return out.writeCStringWithLength (text.str ());
    }

    /// The whole string as UTF-8 with its length: a zero unit is a character like any other, and a lone
    /// surrogate, which UTF-8 cannot hold, becomes U+FFFD rather than ending the text.
    bool writeUTF8 (const String& text)
    {
        std::string bytes;
        Utf8Text::append (bytes, text, false);
        // The byte count is checked against the streamer's largest variable length before anything
        // is written, so an oversized string fails before its length goes out.
        if (bytes.size () > BinaryStreamer::kMaxVarLength || !out.writeVarLength (static_cast<uint32> (bytes.size ())))
            return false;
        // The text bytes go to the raw stream right after the length the streamer wrote; readUTF8
        // reads them back in the same two steps.
        return writeFully (stream, bytes.data (), static_cast<int64> (bytes.size ()));
    }

    bool writeValue (const Variant& value)
    {
        switch (value.getType ())
        {
        case Variant::kString:
            return out.writeInt16 (BinaryArchive::kTagUTF8) && writeUTF8 (String (value.getString ()));
        case Variant::kInt:
            return out.writeInt16 (BinaryArchive::kTagInt) && out.writeInt64 (value.getInt ());
        case Variant::kFloat:
            return out.writeInt16 (BinaryArchive::kTagFloat) && out.writeDouble (value.getFloat ());
        case Variant::kObject:
        {
            const Object* object = Object::unknownCast (value.getObject ());
            if (!object)
                return false;
            // A queue is itself an Object, so it must be recognised before the general object
            // case; it is written as kTagQueue followed by its objects, not as one object with a
            // state block.
            if (object->canCast (AttributeQueue::metaClass))
                return writeQueue (static_cast<const AttributeQueue&> (*object));
            return writeObject (*object);
        }
        default:
            // Any other type, such as an empty value, fails the save; the tag lands only in the
            // memory document, which is then dropped.
            out.writeInt16 (BinaryArchive::kTagEmpty);
            return false;
        }
    }

    bool writeQueue (const AttributeQueue& queue)
    {
        const int32 count = queue.count ();
        if (!out.writeInt16 (BinaryArchive::kTagQueue) || !out.writeInt32 (count))
            return false;
        for (int32 i = 0; i < count; i++)
        {
            // Each queued object carries its own kTagObject, which readQueue requires before every
            // element.
            const Object* object = Archive::getQueuedObject (queue, i);
            if (!object || !writeObject (*object))
                return false;
        }
        return true;
    }

    bool writeObject (const Object& object)
    {
        if (!out.writeInt16 (BinaryArchive::kTagObject) || !writeText (object.myClass ().getPersistentName ()))
            return false;
        // holder is handed to getObjectState so that any list it creates for the object lives
        // until writeBlock is done with state.
        AutoPtr<Attributes> holder;
        const Attributes* state = archive.getObjectState (object, holder);
        return state && writeBlock (*state);
    }
};

//------------------------------------------------------------------------------------------------------------------
// Reading
//------------------------------------------------------------------------------------------------------------------

class BinaryArchiveReader
{
public:
    BinaryArchiveReader (IStream& stream, Archive& archive) : stream (stream), in (stream, 0), archive (archive)
    {
        // Where the stream can tell its end, no length or count may promise more than what is left of it.
        if (stream.isSeekable ())
        {
            // Measures the end once and seeks back to the start. If the seek back does not land
            // exactly on start, lost is set and readHeader refuses, since parsing from the wrong
            // place would misread everything.
            const int64 start = stream.tell ();
            const int64 last = stream.seek (0, IStream::kSeekEnd);
            if (start >= 0 && last >= start && stream.seek (start, IStream::kSeekSet) == start)
                end = last;
            else
                lost = true;
        }
    }

    bool readHeader (const CString& rootName)
    {
        uint32 magic = 0;
        int32 version = 0;
        MutableCString name;
        // The checks short-circuit, so a wrong magic stops before the version is read; the root
        // name must match exactly or loading fails.
        return !lost && in.readRaw32 (magic) && magic == magicValue (kMagic) && in.readInt32 (version)
               && version == BinaryArchive::kVersion && readName (name) && name == rootName;
    }

    bool readBlock (Attributes& list)
    {
        DepthGuard guard (depth);
        if (guard.tooDeep ())
            return false;
        uint32 magic = 0;
        int32 count = 0;
        if (!in.readRaw32 (magic) || magic != magicValue (kBlockMagic) || !in.readInt32 (count))
            return false;
        if (count < 1)
            return true;
        // Every entry takes at least kMinEntrySize bytes, so with 100 bytes left a count above 25
        // cannot be real and is refused before any entry is read.
        if (count > BinaryArchive::kMaxCount || count > remaining () / kMinEntrySize)
            return false;
        for (int32 i = 0; i < count; i++)
            if (!readEntry (list))
                return false;
        return true;
    }

private:
    IStream& stream;
    BinaryStreamer in;
    Archive& archive;
    int64 end = -1;         ///< the stream's end, when it can tell
    bool lost = false;      ///< the stream could not be put back where reading starts
    int32 depth = 0;

    int64 remaining ()
    {
        // Unseekable streams get no bound here; only the fixed maxima and short reads limit them.
        if (end < 0)
            return std::numeric_limits<int64>::max ();
        const int64 position = stream.tell ();
        // A position that cannot be told, or that lies past the end, counts as nothing left, so
        // every further length check fails.
        return position < 0 || position > end ? 0 : end - position;
    }

    bool readBytes (void* bytes, int32 count)
    {
        auto* p = static_cast<uint8*> (bytes);
        while (count > 0)
        {
            // A stream may deliver fewer bytes than asked, so the loop keeps reading; zero, an
            // error, or more bytes than requested ends it as a failure.
            const int32 got = stream.read (p, count);
            if (got <= 0 || got > count)
                return false;
            p += got;
            count -= got;
        }
        return true;
    }

    /// A length in 7-bit groups that the rest of the stream can hold, in units of unitSize bytes.
    bool readLength (int32& length, int64 maximum, int64 unitSize)
    {
        // Example with 10 bytes left: a UTF-16 length of 6 units needs 12 bytes, and 6 > 10 / 2 =
        // 5 refuses it before anything is allocated.
        return in.readVarLength (length) && length >= 0 && length <= maximum && length <= remaining () / unitSize;
    }

    /// An id, class name or root name: no zero byte can stand in one.
    bool readName (MutableCString& name)
    {
        int32 length = 0;
        if (!readLength (length, BinaryArchive::kMaxNameLength, 1))
            return false;
        char block[512];
        for (int32 done = 0; done < length;)
        {
            const int32 piece = std::min<int32> (length - done, sizeof (block));
            // Reading in 512-byte pieces keeps the stack buffer fixed in size whatever the name's
            // length; a zero byte anywhere in a piece fails the read.
            if (!readBytes (block, piece) || std::memchr (block, 0, piece))
                return false;
            name.append (block, piece);
            done += piece;
        }
        return name.length () == length;    // less when memory ran out
    }

    bool readUTF8 (String& text)
    {
        int32 length = 0;
        if (!readLength (length, BinaryStreamer::kMaxVarLength, 1))
            return false;
        // Grown block by block, so that memory follows the bytes that really came.
        std::vector<char> bytes;
        char block[4096];
        for (int32 done = 0; done < length;)
        {
            const int32 piece = std::min<int32> (length - done, sizeof (block));
            if (!readBytes (block, piece))
                return false;
            bytes.insert (bytes.end (), block, block + piece);
            done += piece;
        }
        // Read with its length, so that a zero byte is a character like any other; a malformed sequence (a
        // damaged file: the writer makes none) reads as U+FFFD rather than emptying the whole text.
        return length == 0 || Utf8Text::decode (text, bytes.data (), length, false);
    }

    bool readUTF16 (String& text)
    {
        int32 length = 0;
        if (!readLength (length, BinaryStreamer::kMaxVarLength, 2))
            return false;
        uint8 block[2 * 512];
        uchar units[512];
        for (int32 done = 0; done < length;)
        {
            const int32 piece = std::min<int32> (length - done, 512);
            if (!readBytes (block, piece * 2))
                return false;
            for (int32 i = 0; i < piece; i++)
                units[i] = static_cast<uchar> (block[2 * i] | (block[2 * i + 1] << 8));
            const int32 before = text.length ();
            text.appendChars (units, piece);
            // A text that did not grow by the whole piece could not take it, and the entry is
            // refused.
            if (text.length () != before + piece)
                return false;
            done += piece;
        }
        return true;
    }

    bool readEntry (Attributes& list)
    {
        MutableCString id;
        int16 tag = 0;
        // Every entry is its id, then a 16-bit tag, then the value that tag selects; an unknown
        // tag fails the block.
        if (!readName (id) || !in.readInt16 (tag))
            return false;
        switch (tag)
        {
        case BinaryArchive::kTagObject:
        {
            Object* object = readObject ();
            if (!object)
                return false;
            // The list adopts the reference readObject returned; if the list refuses it, that
            // reference is released here instead.
            if (!list.setAttribute (id, Variant (object->asUnknown ()), IAttributeList::kAdopt))
            {
                object->release ();
                return false;
            }
            return true;
        }
        case BinaryArchive::kTagQueue:
            return readQueue (list, id);
        case BinaryArchive::kTagInt:
        {
            int64 value = 0;
            return in.readInt64 (value) && list.setAttribute (id, Variant (value), 0);
        }
        case BinaryArchive::kTagFloat:
        {
            double value = 0.0;
            return in.readDouble (value) && list.setAttribute (id, Variant (value), 0);
        }
        case BinaryArchive::kTagUTF16:
        case BinaryArchive::kTagUTF8:
        {
            String text;
            const bool read = tag == BinaryArchive::kTagUTF8 ? readUTF8 (text) : readUTF16 (text);
            return read && list.setAttribute (id, Variant (text), 0);
        }
        default:
            return false;
        }
    }

    bool readQueue (Attributes& list, const CString& id)
    {
        int32 count = 0;
        // Each queued object takes at least kMinQueuedObjectSize bytes, which bounds count by the
        // bytes left, just as readBlock does for entries.
        if (!in.readInt32 (count) || count < 0 || count > BinaryArchive::kMaxCount
            || count > remaining () / kMinQueuedObjectSize)
            return false;
        auto* queue = new AttributeQueue;
        if (!queue)
            return false;
        // The queue goes into the list before its objects are read, so an object that fails midway
        // leaves a partly filled queue in the list, as loadAttributes allows.
        if (!list.setAttribute (id, Variant (queue->asUnknown ()), IAttributeList::kAdopt))
        {
            queue->release ();
            return false;
        }
        // The list owns the queue from here on.
        for (int32 i = 0; i < count; i++)
        {
            int16 tag = 0;
            if (!in.readInt16 (tag) || tag != BinaryArchive::kTagObject)
                return false;
            Object* object = readObject ();
            if (!object)
                return false;
            auto* entry = new Attribute;
            if (!entry)
            {
                object->release ();
                return false;
            }
            // The attribute adopts the object's reference, so when add fails only entry is
            // released.
            entry->setValue (Variant (object->asUnknown ()), IAttributeList::kAdopt);
            if (!queue->add (entry))
            {
                entry->release ();
                return false;
            }
        }
        return true;
    }

    /// The object of the class named next, loaded from the block after the name; the caller's reference, or
    /// null when the name is empty, names no creatable class, or the block or the object's load fails.
    Object* readObject ()
    {
        MutableCString name;
        if (!readName (name) || name.isEmpty ())
            return nullptr;
        // A plain attribute list is read directly as its own block, with no class registry lookup
        // and no load call.
        if (name == Attributes::metaClass.getPersistentName ())
        {
            AutoPtr<Attributes> list (new Attributes);
            return list && readBlock (*list) ? list.detach () : nullptr;
        }
        // Any other name is created through the kernel's class registry; a name it cannot create
        // yields null and fails the entry.
        AutoPtr<Object> object (Kernel::instance ().getClassRegistry ().createObject (name));
        if (!object)
            return nullptr;
        AutoPtr<Attributes> state (new Attributes);
        // The state is read into a fresh list and handed to load with a Storage bound to this
        // archive; if either step fails, the AutoPtr drops the object.
        if (!state || !readBlock (*state) || !object->load (Storage (*state, &archive)))
            return nullptr;
        return object.detach ();
    }
};

} // namespace

//------------------------------------------------------------------------------------------------------------------
// BinaryArchive
//------------------------------------------------------------------------------------------------------------------

bool BinaryArchive::saveAttributes (const CString& rootName, Attributes& list)
{
    if (!stream)
        return false;
    try
    {
        // Everything is encoded into memory first, and only a complete document reaches
        // writeDocument, so a failed save writes nothing to the archive's stream.
        AutoPtr<MemoryStream> document (new MemoryStream);
        if (!document)
            return false;
        BinaryArchiveWriter writer (*document, *this);
        if (!writer.writeHeader (rootName) || !writer.writeBlock (list))
            return false;
        return writeDocument (*document);
    }
    catch (const std::bad_alloc&)
    {
        // An allocation that throws anywhere during encoding ends as a plain false, with nothing
        // written.
        return false;
    }
}

bool BinaryArchive::loadAttributes (const CString& rootName, Attributes& list)
{
    if (!stream)
        return false;
    try
    {
        // The reader works on the archive's stream from its current position; its constructor
        // measures the stream's end before any byte is read.
        BinaryArchiveReader reader (*stream, *this);
        return reader.readHeader (rootName) && reader.readBlock (list);
    }
    catch (const std::bad_alloc&)
    {
        // A throwing allocation midway through reading gives false; entries added to the list
        // before it stay there.
        return false;
    }
}

} // namespace Tyx
