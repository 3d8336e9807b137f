#pragma once

#include "core/archives/Archive.h"

namespace Tyx {

/// The compact archive: the attribute tree as a tagged byte stream of little-endian numbers (".tyx" files,
/// the presets' content). The whole file is built in memory and handed to the stream in one piece, so a failed
/// save writes nothing. Reading trusts nothing in the file: every length and count is bounded by what is left
/// of the stream and by a fixed maximum, short reads fail, and objects nest at most kMaxDepth levels.
class BinaryArchive : public Archive
{
public:
    using Archive::Archive;

    /// Value tags of the entries.
    enum Tag : int16
    {
        kTagEmpty = 0,      ///< written before a save fails: empty values cannot be stored
        kTagInt = 1,        ///< int64
        kTagFloat = 2,      ///< IEEE 754 double
        kTagUTF16 = 3,      ///< a count of units, then the units; read only
        kTagObject = 4,     ///< persistent class name, then the object's attribute block
        kTagQueue = 16,     ///< int32 n, then n tagged objects
        kTagUTF8 = 17       ///< every string value is written this way
    };

    static constexpr int32 kVersion = 1;                ///< the only format version there is
    static constexpr int32 kMaxDepth = 128;             ///< attribute blocks nested deeper are refused
    static constexpr int32 kMaxNameLength = 65536;      ///< bytes of an id, class name or root name
    static constexpr int32 kMaxCount = 1 << 24;         ///< entries of one block, objects of one queue

    /// Writes ".tyx", the version, the root name and the list's block; false (and nothing written) when an
    /// entry cannot be stored (an empty value, a queue entry without an object, nesting past kMaxDepth) or
    /// the stream does not take every byte.
    bool saveAttributes (const CString& rootName, Attributes& list) override;
    /// Checks the header and the root name and adds the root block's entries to the list; false on any
    /// format error (what was read before it stays in the list).
    bool loadAttributes (const CString& rootName, Attributes& list) override;
};

} // namespace Tyx
