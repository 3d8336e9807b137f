#pragma once

#include "core/objects/Object.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// One key/value pair of texts as an object: how the dictionary objects are written to archives.
class Association : public Object
{
    TYX_DECLARE_CLASS (Association, Object)

public:
    Association () = default;                                       ///< empty key and value
    Association (const String& key, const String& value) : key (key), value (value) {}

    const String& getKey () const { return key; }
    const String& getValue () const { return value; }
    void setKey (const String& text) { key = text; }
    void setValue (const String& text) { value = text; }

    Object* clone () const override { return new Association (key, value); }
    bool save (const Storage& storage) const override;              ///< "key" and "value" as strings
    bool load (const Storage& storage) override;                    ///< the text forms of "key" and "value"

private:
    String key;
    String value;
};

} // namespace Tyx
