#pragma once

#include "tyx/strings/String.h"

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
    String description;
    String extension;
    String mimeType;
    int32 macType = 0;
    int32 macCreator = 0;
};

/// The file-type registry's built-in type of a kind (IFileTypeRegistry::StandardType: 2 is the XML archive
/// format), or an empty type for a kind it does not know. The registry keeps what it answers.
const FileType& getStandardFileType (int32 kind);

} // namespace Tyx
