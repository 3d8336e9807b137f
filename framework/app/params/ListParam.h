#pragma once

#include "app/params/IntParam.h"
#include "core/containers/ObjectArray.h"
#include "tyx/app/params/IListParameter.h"

namespace Tyx {

namespace Boxed {
class Variant;
class VariantWithName;
} // namespace Boxed

/// A list of items whose value is the index of the selected item. The items are objects the list owns:
/// boxed texts, boxed values (with or without a title) or any framework object. An item whose text is "-"
/// is a separator, which stepping skips.
class ListParam : public IntParam, public IListParameter
{
    TYX_DECLARE_CLASS (ListParam, IntParam)

public:
    explicit ListParam (const CString& name = CString ());     ///< no items, range 0..-1
    ListParam (const ListParam& other);                         ///< the base copy, range and a clone of every item
    ~ListParam () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return IntParam::retain (); }
    uint32 release () override { return IntParam::release (); }

    Object* clone () const override;

    // IObject
    bool invokeMethod (Variant& result, Message& call) override;

    // IParameter
    int32 getType () override { return kList; }
    void increment () override { stepOverSeparators (1); }
    void decrement () override { stepOverSeparators (-1); }
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& v) override;   ///< the item's text; unchanged outside the items
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;

    // IListParameter
    void appendString (const String& text, int32 index) override;
    void appendValue (const Variant& value, int32 index) override;
    void appendItem (const Variant& value, const String& title, int32 index) override;
    int32 indexOf (const Variant& value) override;
    Variant getValueAt (int32 index) override;
    bool setValueAt (int32 index, const Variant& value) override;
    Variant getSelectedValue () override;
    bool selectValue (const Variant& value, bool update) override;
    void removeAt (int32 index) override;
    void removeAll () override;
    bool isEmpty () override { return items.isEmpty (); }
    void appendObject (IUnknown* object, int32 index) override;
    int32 indexOfObject (IUnknown* object) override;

    int32 countItems () const { return items.count (); }                ///< the number of items
    Object* getItemAt (int32 index) const { return items.at (index); }  ///< borrowed; null outside the items
    /// The item when it is a boxed value (titled or not); null outside the items or for another item.
    Boxed::Variant* getBoxedVariantAt (int32 index) const;
    /// The item when it is a boxed value with a title; null otherwise.
    Boxed::VariantWithName* getNamedVariantAt (int32 index) const;

protected:
    ObjectArray items;      ///< owns its objects

    /// Inserts an item (taking over the reference) at the index, appending when the index is refused.
    void insertItem (Object* item, int32 index);
    /// The item's text as the list shows it.
    bool itemText (String& text, int32 index);
    bool isSeparator (int32 index);
    void stepOverSeparators (int32 direction);
};

} // namespace Tyx
