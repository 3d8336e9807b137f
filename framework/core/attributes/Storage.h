#pragma once

#include "core/objects/Object.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class Archive;
class Attributes;

/// What Object::save and Object::load receive: the attribute list to write or read and, when the save or load
/// takes place in an archive, that archive (through which objects reach shared context). Made on the stack by
/// the archives and by callers; it owns neither.
class Storage : public Object
{
    TYX_DECLARE_CLASS (Storage, Object)

public:
    /// A storage on the list, in the archive (null: no archive).
    explicit Storage (Attributes& list, Archive* archive = nullptr) : list (list), archive (archive) {}
    /// A storage for a nested object: the list, in the parent's archive.
    Storage (Attributes& list, const Storage& parent) : list (list), archive (parent.archive) {}
    Storage (const Storage&) = delete;
    Storage& operator= (const Storage&) = delete;

    Attributes& getAttributes () const { return list; }         ///< the list to write or read
    Archive* getArchive () const { return archive; }            ///< the archive, or null

    // The two reads of the archive are defined with it (archives/Archive.cpp): this layer sits below the archives.

    /// The archive's name; empty without an archive.
    CString getArchiveName () const;
    /// The object that the archive's context holds under the id; null without an archive or context, or when
    /// the entry is absent or holds no object. No reference is added.
    IUnknown* getContextObject (const CString& id) const;

private:
    Attributes& list;
    Archive* archive;
};

} // namespace Tyx
