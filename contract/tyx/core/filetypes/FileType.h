#pragma once

#include "tyx/strings/String.h"

#include <cstring>

namespace Tyx {

/// A kind of file: a description for people, the extension (without the dot), the MIME type and the
/// four-character type and creator codes. Two types are the same kind when their extensions are equal
/// ignoring letter case; the other fields only describe it.
class FileType
{
public:
    FileType () = default;
    /// Each text may be null (empty); texts are UTF-8. The type code takes up to four bytes of macType as they
    /// lie in memory ("TEXT" is kept as the bytes T, E, X, T) and stops at the text's end; the creator code is 0.
    FileType (const char* description, const char* extension, const char* mimeType = nullptr,
              const char* macType = nullptr);

    /// An extension, a MIME type or a type code is known; description and creator code do not count.
    bool isValid () const { return !extension.isEmpty () || !mimeType.isEmpty () || macType != 0; }
    /// Empties the three texts and both codes.
    void clear ();

    bool operator== (const FileType& other) const;                              ///< extensions equal ignoring case
    bool operator!= (const FileType& other) const { return !(*this == other); } ///< extensions differ

    /// A hash that agrees with operator==: extensions that are equal ignoring case hash alike.
    uint32 getHashCode () const;
    /// getHashCode without its sign bit, modulo size: a bucket index in 0..size-1 (0 for size <= 0).
    int32 getHashCode (int32 size) const;

    const String& getDescription () const { return description; }          ///< e.g. "User Settings"
    const String& getExtension () const { return extension; }              ///< without the dot, e.g. "settings"
    const String& getMimeType () const { return mimeType; }                ///< e.g. "text/xml"
    int32 getMacType () const { return macType; }                          ///< four-character type code; 0 = none
    int32 getMacCreator () const { return macCreator; }                    ///< four-character creator code; 0 = none

    void setDescription (const String& text) { description = text; }
    void setExtension (const String& text) { extension = text; }
    void setMimeType (const String& text) { mimeType = text; }
    void setMacType (int32 code) { macType = code; }
    void setMacCreator (int32 code) { macCreator = code; }

private:
    static String fromUTF8 (const char* text);

    String description;
    String extension;
    String mimeType;
    int32 macType = 0;
    int32 macCreator = 0;
};

// Header-only, so that the modules which hand file types to the program compile the same record.

inline FileType::FileType (const char* description, const char* extension, const char* mimeType, const char* macType)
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

inline void FileType::clear ()
{
    description.clear ();
    extension.clear ();
    mimeType.clear ();
    macType = 0;
    macCreator = 0;
}

inline bool FileType::operator== (const FileType& other) const
{
    return extension.compare (other.extension, false) == 0;
}

inline uint32 FileType::getHashCode () const
{
    // Equality folds case fully ("ß" equals "SS"), so the hash is taken over a text in which every such pair
    // meets: upper case first (which expands "ß" to "SS"), then lower case.
    String folded (extension);
    folded.toUppercase ();
    folded.toLowercase ();
    return folded.getHashCode ();
}

inline int32 FileType::getHashCode (int32 size) const
{
    if (size <= 0)
        return 0;
    return static_cast<int32> ((getHashCode () & 0x7fffffffu) % static_cast<uint32> (size));
}

inline String FileType::fromUTF8 (const char* text)
{
    String result;
    if (text && *text && !result.appendCString (Encoding::kUTF8, text, -1))
        result.clear ();        // not UTF-8: take nothing rather than a part of it
    return result;
}

} // namespace Tyx
