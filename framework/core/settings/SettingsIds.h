#pragma once

#include "tyx/strings/CString.h"

namespace Tyx {

class Attributes;

/// How the ids of setting values are stored. A settings file is an XML archive, which writes a plain value's
/// id as an XML attribute name; an id that is no such name ("my key", "1abc", an empty one) could not be
/// written, and "x:id" is the archive's own. Such ids are stored encoded: "_." followed by the id's bytes,
/// letters and digits as they are and every other byte as "_" and two upper-case hexadecimal digits ("my key"
/// is "_.my_20key"). Ids that are names are stored exactly as they are, unless they begin with "_.". A stored
/// id is read as encoded only when it is the exact form that `encode` gives for an id that needs it, so a
/// name that an older file holds literally reads back as it is.
class SettingsIds
{
public:
    /// True when the id is stored as it stands. The empty id of an object value is (objects queued without
    /// an id are written without one).
    static bool isStoredAsIs (const CString& id, bool objectValue);
    /// The stored form of an id that is not stored as it stands.
    static MutableCString encode (const CString& id);
    /// The id of a stored id in the encoded form; false (and `id` untouched) for any other text.
    static bool decode (MutableCString& id, const CString& stored, bool objectValue);

    /// A list to store in place of `list` when any of its ids, or of the lists among its values (directly or
    /// queued), is not stored as it stands: the same values under stored ids, sharing what needs no change.
    /// Null when the list can be stored as it is. The caller receives the reference.
    [[nodiscard]] static Attributes* encodedCopy (const Attributes& list);
    /// Turns the stored ids of a list read back (and of the lists among its values) into the ids again.
    static void decodeAll (Attributes& list);
};

} // namespace Tyx
