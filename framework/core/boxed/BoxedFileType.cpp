/*
 * Wraps a file type as a framework object so it can be compared, hashed, shown as text and
 * archived as "FileType". Equality and hashing are handed to the wrapped value, and the text form
 * is its description. Saving writes only the entries that carry something, and loading reads every
 * entry back so that any entry left out becomes empty text.
 */
#include "core/boxed/BoxedFileType.h"

#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

namespace Tyx {

TYX_DEFINE_CLASS_PERSISTENT (Boxed::FileType, Object, "FileType");

namespace Boxed {

namespace {
// Empty texts are left out of the archive; loadText turns a missing entry back into empty text.
void saveText (Attributes& list, const char* id, const Tyx::String& text)
{
    if (!text.isEmpty ())
        list.setAttribute (id, Tyx::Variant (text), 0);
}

void saveCode (Attributes& list, const char* id, int32 code)
{
    if (code != 0)
        list.setAttribute (id, Tyx::Variant (code), 0);
}

Tyx::String loadText (const Attributes& list, const char* id)
{
    Tyx::String text;
    // Clearing on failure makes a missing entry, or one that is not a string, read as empty.
    if (!list.getString (id, text))
        text.clear ();
    return text;
}

int32 loadCode (const Attributes& list, const char* id)
{
    Tyx::Variant code;
    list.getAttribute (code, id);
    // codes are four bytes; a wider number keeps its low 32 bits
    return static_cast<int32> (code.getInt ());
}
} // namespace

bool FileType::equals (const Object& other) const
{
    // A value that is not a FileType is compared by Object's own rule instead of being cast.
    if (!other.canCast (metaClass))
        return Object::equals (other);
    return value == static_cast<const FileType&> (other).value;
}

int32 FileType::getHashCode (int32 size) const
{
    return value.getHashCode (size);
}

bool FileType::toString (Tyx::String& text, int32) const
{
    text = value.getDescription ();
    return true;
}

// The two codes are written only when non-zero, so an archive of a plain extension holds just its
// texts.
bool FileType::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    saveText (list, "description", value.getDescription ());
    saveText (list, "extension", value.getExtension ());
    saveText (list, "mimeType", value.getMimeType ());
    saveCode (list, "macType", value.getMacType ());
    saveCode (list, "macCreator", value.getMacCreator ());
    return true;
}

bool FileType::load (const Storage& storage)
{
    const Attributes& list = storage.getAttributes ();
    value.setDescription (loadText (list, "description"));
    value.setExtension (loadText (list, "extension"));
    value.setMimeType (loadText (list, "mimeType"));
    value.setMacType (loadCode (list, "macType"));
    value.setMacCreator (loadCode (list, "macCreator"));
    return true;
}

} // namespace Boxed
} // namespace Tyx
