/*
 * Keeps convert, import and export filters in three retained lists and answers each filter
 * interface by first trying its own cases, then the registered filters in order. Every walk over a
 * list goes through FilterWalk, which holds the current filter for the length of its call. Import
 * calls put a seekable stream back to its starting position before each filter is asked and again
 * before returning. importFromMemory tries the framework's XML archive format first and falls back
 * to the text import through the same walk.
 */
#include "core/converters/ObjectConverter.h"

#include "core/containers/UnknownList.h"
#include "core/converters/IFilePromise.h"
#include "core/attributes/Attributes.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"
#include "tyx/base/Debug.h"

namespace Tyx {

// The converter is a singleton: nothing may make a second one by name.
MetaClass ObjectConverter::metaClass (&Object::metaClass, "ObjectConverter", nullptr, nullptr, true);
TYX_DEFINE_CLASS_HIDDEN (ConvertFilter, Object);
TYX_DEFINE_CLASS_HIDDEN (ImportFilter, Object);
TYX_DEFINE_CLASS_HIDDEN (ExportFilter, Object);

namespace {

/// Walks a filter list for calls out: a filter is retained while it is asked, so it may unregister itself, and
/// one that another unregistered before its turn is not asked.
template <class I>
class FilterWalk
{
public:
    explicit FilterWalk (const LinkedList<I*>& list) : walk (list) {}

    /// The next filter (retained until the following call), or null at the end.
    I* next ()
    {
        auto* node = walk.next ();
        // The previous filter stays held until this call replaces it with the next node's filter,
        // or with null at the end of the list.
        current.share (node ? node->item : nullptr);
        return current;
    }

private:
    typename LinkedList<I*>::Walk walk;
    AutoPtr<I> current;
};

template <class I>
void registerFilter (LinkedList<I*>& list, I* filter)
{
    // The reference is taken only when the append succeeded, so a failed append leaves the
    // filter's count as it was.
    if (filter && list.append (filter))
        filter->retain ();
}

template <class I>
bool unregisterFilter (LinkedList<I*>& list, I* filter)
{
    if (!filter || !list.remove (filter))
        return false;
    // Released only after removal, so the list never holds a filter whose reference was given
    // back.
    filter->release ();
    return true;
}

template <class I>
void releaseAll (LinkedList<I*>& list)
{
    while (!list.isEmpty ())
    {
        I* filter = list.getFirst ();
        // The node goes before the release: a release that destroys the filter leaves no list
        // entry pointing at it.
        list.removeNode (list.getHead ());
        filter->release ();
    }
}

/// Puts a seekable stream back to a position read before, so the next reader sees the same data.
void rewind (IStream* stream, int64 position)
{
    if (stream && position >= 0 && stream->isSeekable ())
        stream->seek (position, IStream::kSeekSet);
}

int64 positionOf (IStream* stream)
{
    // -1 marks a null or unseekable stream; rewind then does nothing, so each filter reads on from
    // where the last one stopped.
    return stream && stream->isSeekable () ? stream->tell () : -1;
}

} // namespace

ObjectConverter::~ObjectConverter ()
{
    // Each list gives back the one reference that registration took for each entry.
    releaseAll (convertFilters);
    releaseAll (importFilters);
    releaseAll (exportFilters);
}

tresult ObjectConverter::queryInterface (UIDRef iid, void** object)
{
    if (object
        && (answerInterface<IObjectConverter> (this, iid, object) || answerInterface<IImportFilter> (this, iid, object)
            || answerInterface<IExportFilter> (this, iid, object)))
        return kResultOk;
    // IConvertFilter is a base of IObjectConverter only, so its ID is answered here through that
    // part, retained for the caller.
    if (object && iid == IConvertFilter::iid)
    {
        IObjectConverter* part = this;
        part->retain ();
        *object = static_cast<IConvertFilter*> (part);
        return kResultOk;
    }
    return Object::queryInterface (iid, object);
}

bool ObjectConverter::canConvert (IUnknown* object, UIDRef type)
{
    // Every class without a class ID has the null UID: a null type would match them all.
    if (!object || UID (type).isNull ())
        return false;
    void* answered = nullptr;
    // An interface answer is a new reference; it is released at once because only the yes or no is
    // wanted.
    if (object->queryInterface (type, &answered) == kResultOk && answered)
    {
        static_cast<IUnknown*> (answered)->release ();
        return true;
    }
    UnknownPtr<IObject> typed (object);
    // A class ID match counts even when the object does not answer that ID as an interface.
    if (typed && typed->getTypeInfo ().getClassID () == type)
        return true;
    for (FilterWalk<IConvertFilter> walk (convertFilters); IConvertFilter* filter = walk.next ();)
        if (filter->canConvert (object, type))
            return true;
    return false;
}

IUnknown* ObjectConverter::convert (IUnknown* object, UIDRef type)
{
    if (!object || UID (type).isNull ())
        return nullptr;
    void* answered = nullptr;
    if (object->queryInterface (type, &answered) == kResultOk && answered)
        return static_cast<IUnknown*> (answered);
    UnknownPtr<IObject> typed (object);
    if (typed && typed->getTypeInfo ().getClassID () == type)
    {
        // Retained so the caller gets a new reference, as from the queryInterface branch above.
        object->retain ();
        return object;
    }
    // Only filters that say they can convert are asked to; a null result moves on to the next
    // filter.
    for (FilterWalk<IConvertFilter> walk (convertFilters); IConvertFilter* filter = walk.next ();)
        if (filter->canConvert (object, type))
            if (IUnknown* result = filter->convert (object, type))
                return result;
    return nullptr;
}

void ObjectConverter::registerConvertFilter (IConvertFilter* filter)
{
    // The converter asks its filters in turn: as its own filter it would ask itself without end.
    if (filter != static_cast<IConvertFilter*> (this))
        registerFilter (convertFilters, filter);
}

bool ObjectConverter::unregisterConvertFilter (IConvertFilter* filter)
{
    return unregisterFilter (convertFilters, filter);
}

void ObjectConverter::registerImportFilter (IImportFilter* filter)
{
    if (filter != static_cast<IImportFilter*> (this))
        registerFilter (importFilters, filter);
}

bool ObjectConverter::unregisterImportFilter (IImportFilter* filter)
{
    return unregisterFilter (importFilters, filter);
}

void ObjectConverter::registerExportFilter (IExportFilter* filter)
{
    if (filter != static_cast<IExportFilter*> (this))
        registerFilter (exportFilters, filter);
}

bool ObjectConverter::unregisterExportFilter (IExportFilter* filter)
{
    return unregisterFilter (exportFilters, filter);
}

bool ObjectConverter::canImport (IStream* stream, const char* format, UIDRef type)
{
    // Read once: every filter, and the caller afterwards, gets the stream back at this position.
    const int64 start = positionOf (stream);
    for (FilterWalk<IImportFilter> walk (importFilters); IImportFilter* filter = walk.next ();)
    {
        rewind (stream, start);
        if (filter->canImport (stream, format, type))
        {
            rewind (stream, start);
            return true;
        }
    }
    // Also on failure, so an unanswered query leaves the stream where it began.
    rewind (stream, start);
    return false;
}

IUnknown* ObjectConverter::import (IStream* stream, const char* format, UIDRef type)
{
    const int64 start = positionOf (stream);
    for (FilterWalk<IImportFilter> walk (importFilters); IImportFilter* filter = walk.next ();)
    {
        rewind (stream, start);
        if (!filter->canImport (stream, format, type))
            continue;
        // canImport may have read, so the stream is put back again; a successful import leaves the
        // stream where that filter stopped.
        rewind (stream, start);
        if (IUnknown* result = filter->import (stream, format, type))
            return result;
    }
    return nullptr;
}

bool ObjectConverter::collectFilePromises (IUnknownList& promises, IUnknown* object, IUnknown* context)
{
    if (!object)
        return false;
    UnknownPtr<IFilePromise> promise (object);
    // A promise is added as it stands, and no export filter is asked.
    if (promise)
        return promises.add (promise, true);
    bool collected = false;
    // No early exit: every filter may add promises, and one that adds none does not hide the
    // others.
    for (FilterWalk<IExportFilter> walk (exportFilters); IExportFilter* filter = walk.next ();)
        if (filter->collectFilePromises (promises, object, context))
            collected = true;
    return collected;
}

Object* ObjectConverter::importFromMemory (const void* bytes, int32 length, bool unicode)
{
    // Zero bytes with a null pointer pass as an empty stream; negative lengths and a null pointer
    // with a positive length are refused.
    if (length < 0 || (length > 0 && !bytes))
        return nullptr;
    // Read only: the stream never writes into the caller's bytes.
    AutoPtr<MemoryStream> stream (new MemoryStream (const_cast<void*> (bytes), static_cast<uint32> (length)));
    if (!stream)
        return nullptr;

    {
        // The block ends the archive, and on failure the unused list, before the stream is read
        // again.
        AutoPtr<Attributes> list (new Attributes);
        XmlArchive archive (stream.get ());
        if (list && archive.loadAttributes (kClipboardRootName, *list))
            return list.detach ();
    }

    // The archive attempt may have moved the position; the import filters must start at the first
    // byte.
    stream->seek (0, IStream::kSeekSet);
    // The null type lets any kind of result through.
    AutoPtr<IUnknown> result (import (stream.get (), unicode ? "UNICODE" : "TEXT", UID ()));
    Object* object = Object::unknownCast (result);
    // A result that is no Object is released by the AutoPtr on return.
    if (!object)
        return nullptr;
    // The import's reference is the object's: hand it over as the object.
    IUnknown* handedOver = result.detach ();
    TYX_ASSERT (Object::unknownCast (handedOver) == object);
    return object;
}

//------------------------------------------------------------------------------------------------------------------
// filter bases
//------------------------------------------------------------------------------------------------------------------

tresult ConvertFilter::queryInterface (UIDRef iid, void** object)
{
    // Each filter base answers only its own interface and leaves every other ID to Object.
    if (object && answerInterface<IConvertFilter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

tresult ImportFilter::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IImportFilter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

tresult ExportFilter::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IExportFilter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

} // namespace Tyx
