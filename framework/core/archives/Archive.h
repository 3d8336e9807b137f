#pragma once

#include "core/attributes/Attributes.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class AttributeQueue;
class IStream;
class MemoryStream;
class Object;

/// A file format for one attribute list: writes the list under a root name into a stream and reads it back.
/// An archive lives on the caller's stack for one save or load; it borrows the stream (never closing it) and
/// holds a reference to its context, a list of named objects that the objects being archived may look up.
class Archive
{
public:
    /// An archive over the stream (borrowed; the caller keeps it alive), with the context (retained; may be
    /// null) and the name (copied; empty for archives that no handler made).
    Archive (IStream* stream, Attributes* context = nullptr, const CString& name = CString ());
    Archive (const Archive&) = delete;
    Archive& operator= (const Archive&) = delete;
    virtual ~Archive ();                                                ///< releases the context

    /// Writes the list as the archive's content under the root name; false when any write fails (what was
    /// written stays in the stream).
    virtual bool saveAttributes (const CString& rootName, Attributes& list) = 0;
    /// Reads the archive's content under the root name into the list; false on a format error or when the
    /// stream holds another root name.
    virtual bool loadAttributes (const CString& rootName, Attributes& list) = 0;

    /// Holds the new context (retained; may be null) in place of the old one (released).
    void setContext (Attributes* context);
    IStream* getStream () const { return stream; }                      ///< the stream, borrowed
    Attributes* getContext () const { return context; }                 ///< the context, or null; no reference added
    const CString& getName () const { return name; }                    ///< the archive's name, maybe empty

    /// Lets the object save into a fresh list (in this archive), then writes that list under the root name;
    /// nothing is written when the object's save fails.
    bool saveObject (const CString& rootName, const Object& object);
    /// Reads a fresh list under the root name, then lets the object load from it (in this archive); the object
    /// is not touched when reading fails.
    bool loadObject (const CString& rootName, Object& object);

    /// What an object is archived as: the object itself when it is an attribute list, else a fresh list (kept
    /// alive by holder) that the object saved into with this archive as context; null when that save fails.
    const Attributes* getObjectState (const Object& object, AutoPtr<Attributes>& holder);
    /// The object held by the queue's entry at the index; null when the entry is no attribute or holds no object,
    /// which no archive can store.
    static const Object* getQueuedObject (const AttributeQueue& queue, int32 index);

protected:
    /// Hands the whole of a document built in memory to the stream, so that a format's save either writes it
    /// all or stops where the stream refused; false when the stream does not take every byte.
    bool writeDocument (MemoryStream& document);

    IStream* stream;                                                    ///< borrowed
    AutoPtr<Attributes> context;                                        ///< one reference, or null
    MutableCString name;
};

} // namespace Tyx
