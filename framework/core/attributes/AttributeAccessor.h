#pragma once

#include "core/attributes/IAttributeList.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// Typed reading and writing of the keys of an attribute list it borrows; the base of accessors that give
/// names to a list's keys.
class AttributeAccessor
{
public:
    explicit AttributeAccessor (IAttributeList& list) : list (list) {}

    IAttributeList& getList () const { return list; }

    /// The text under the key; empty when the key is missing or holds no string.
    String getString (const CString& key) const;
    /// Sets a text under the key (the list keeps its own copy).
    void setString (const CString& key, const String& text);
    /// Sets any value under the key; an object is retained by the list.
    void set (const CString& key, const Variant& value);

protected:
    IAttributeList& list;
};

} // namespace Tyx
