#pragma once

// Library-internal: the general entities a document declares, so that the parser can refuse a reference to
// an undeclared one inside an attribute value. Expat reports such a reference in text (as a skipped entity)
// but drops it from an attribute value without a word once a DTD is in play, and ours always is.

#include "tyx/base/Types.h"

#include <string>
#include <unordered_map>

namespace Tyx {

/// The general entities declared so far in one document, with the replacement texts of the internal ones.
class DeclaredEntities
{
public:
    /// Forgets every declaration (a new document).
    void clear () { entities.clear (); }

    /// Notes a declaration; the first one of a name counts, as in XML. An external entity has no text.
    void declare (const char16_t* name, const char16_t* value, int32 valueLength);

    /// False when an attribute value of the start tag refers to an entity that is neither predefined nor
    /// declared, directly or through the text of a declared one. The tag is given as the document's bytes
    /// (one-byte encodings, or UTF-16 in either byte order, told apart by its opening "<"); bytes that are
    /// not a start tag are not judged.
    bool resolvesStartTag (const uint8* bytes, int32 count) const;

private:
    struct Entity
    {
        std::u16string text;
        bool external = false;
    };

    std::unordered_map<std::u16string, Entity> entities;

    /// Whether every reference in the text (references end at ";") resolves; `depth` bounds nesting.
    bool resolvesText (const std::u16string& text, int32 depth) const;
    bool resolvesName (const std::u16string& name, int32 depth) const;
};

} // namespace Tyx
