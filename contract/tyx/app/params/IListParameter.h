#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/base/Variant.h"

namespace Tyx {

class String;

/// The items of a list parameter, whose value is the index of the selected item. Inserting at a negative
/// index or past the end appends; the parameter's maximum follows the item count.
class IListParameter : public IUnknown
{
public:
    virtual void appendString (const String& text, int32 index) = 0;                        ///< a text item
    virtual void appendValue (const Variant& value, int32 index) = 0;                       ///< a value item
    virtual void appendItem (const Variant& value, const String& title, int32 index) = 0;   ///< a value shown as a title
    virtual int32 indexOf (const Variant& value) = 0;              ///< the first value item equal to it, or -1
    virtual Variant getValueAt (int32 index) = 0;                   ///< empty outside the items
    virtual bool setValueAt (int32 index, const Variant& value) = 0;   ///< false for a bad index or a foreign item
    virtual Variant getSelectedValue () = 0;                        ///< empty for an empty list
    virtual bool selectValue (const Variant& value, bool update) = 0;  ///< false when no item holds the value
    virtual void removeAt (int32 index) = 0;                        ///< nothing outside the items
    virtual void removeAll () = 0;
    virtual bool isEmpty () = 0;
    virtual void appendObject (IUnknown* object, int32 index) = 0;  ///< the object itself becomes the item (retained)
    virtual int32 indexOfObject (IUnknown* object) = 0;             ///< the first item that equals it, or -1

    static constexpr UIDBytes iid = uidFromText ("{143641b5-92a0-4a2e-b70c-84c57e8fbdb3}");
};

} // namespace Tyx
