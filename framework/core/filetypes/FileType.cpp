#include "core/filetypes/FileType.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/SystemModule.h"

#include <cstring>

namespace Tyx {

namespace {
String fromUTF8 (const char* text)
{
    String result;
    if (text && *text && !result.appendCString (Encoding::kUTF8, text, -1))
        result.clear ();        // not UTF-8: take nothing rather than a part of it
    return result;
}
} // namespace

FileType::FileType (const char* description, const char* extension, const char* mimeType, const char* macType)
: description (fromUTF8 (description)),
  extension (fromUTF8 (extension)),
  mimeType (fromUTF8 (mimeType))
{
    if (macType)
    {
        // A code shorter than four bytes is padded with zero bytes; nothing behind its end is read.
        char bytes[4] = {0, 0, 0, 0};
        for (int32 i = 0; i < 4 && macType[i]; i++)
            bytes[i] = macType[i];
        std::memcpy (&this->macType, bytes, 4);
    }
}

void FileType::clear ()
{
    description.clear ();
    extension.clear ();
    mimeType.clear ();
    macType = 0;
    macCreator = 0;
}

bool FileType::operator== (const FileType& other) const
{
    return extension.compare (other.extension, false) == 0;
}

uint32 FileType::getHashCode () const
{
    // Equality folds case fully ("ß" equals "SS"), so the hash is taken over a text in which every such pair
    // meets: upper case first (which expands "ß" to "SS"), then lower case.
    String folded (extension);
    folded.toUppercase ();
    folded.toLowercase ();
    return folded.getHashCode ();
}

int32 FileType::getHashCode (int32 size) const
{
    if (size <= 0)
        return 0;
    return static_cast<int32> ((getHashCode () & 0x7fffffffu) % static_cast<uint32> (size));
}

const FileType& getStandardFileType (int32 kind)
{
    static const FileType none;
    IFileTypeRegistry* registry = GetFileTypeRegistry ();
    const FileType* type = registry ? registry->getStandardType (kind) : nullptr;
    return type ? *type : none;
}

} // namespace Tyx
