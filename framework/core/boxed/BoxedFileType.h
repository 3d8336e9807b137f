#pragma once

#include "tyx/core/filetypes/FileType.h"
#include "core/objects/Object.h"

namespace Tyx {
namespace Boxed {

/// A file type as an object, so that it can be queued in attribute lists and archived (as "FileType").
/// Two are equal when their extensions are equal ignoring case, and they hash alike then.
class FileType : public Object
{
    TYX_DECLARE_CLASS (FileType, Tyx::Object)

public:
    FileType () = default;                                          ///< an empty type
    explicit FileType (const Tyx::FileType& value) : value (value) {}

    const Tyx::FileType& getFileType () const { return value; }
    void setFileType (const Tyx::FileType& type) { value = type; }

    Object* clone () const override { return new FileType (value); }
    bool equals (const Object& other) const override;               ///< extensions equal ignoring case
    int32 getHashCode (int32 size) const override;                  ///< agrees with equals
    bool toString (Tyx::String& text, int32 flags = 0) const override;  ///< the description
    /// "description", "extension", "mimeType" when not empty, "macType", "macCreator" when not 0.
    bool save (const Storage& storage) const override;
    bool load (const Storage& storage) override;                    ///< what is missing reads as empty or 0

private:
    Tyx::FileType value;
};

} // namespace Boxed
} // namespace Tyx
