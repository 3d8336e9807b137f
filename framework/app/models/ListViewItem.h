#pragma once

#include "core/objects/Object.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class Attributes;
class IImage;
struct ItemDrawInfo;

/// A row of a ListViewModel: a title, an icon, an enabled flag, a check mark and free attributes that
/// columns other than "icon", "title" and "check" show.
class ListViewItem : public Object
{
    TYX_DECLARE_CLASS (ListViewItem, Object)

public:
    explicit ListViewItem (const String& title = String ());
    ListViewItem (const ListViewItem& other); ///< the same title, flags and icon; shares the attributes
    ~ListViewItem () override;

    const String& getTitle () const { return title; }    ///< the row's title
    void setTitle (const String& text) { title = text; } ///< not announced
    bool isEnabled () const { return enabled; }          ///< disabled rows are dimmed and not selectable
    void setEnabled (bool state) { enabled = state; }    ///< not announced
    bool isChecked () const { return checked; }          ///< the check column's mark
    void setChecked (bool state) { checked = state; }    ///< not announced

    /// Retains the new icon before it releases the old one (null clears it).
    void setIcon (IImage* image);
    /// The attributes, made empty on the first call.
    Attributes& getAttributes ();

    virtual IImage* getIcon () const; ///< borrowed; null when none
    /// The attribute of that id; false when there are no attributes or none of that id.
    virtual bool getDetail (Variant& value, const CString& id);
    /// The attribute of that id as an icon (an image) or as truncated text; false when it is missing.
    virtual bool drawDetail (const ItemDrawInfo& info, const CString& id);
    /// A value a column shows that the row computes; none here.
    virtual bool getColumnDetail (Variant& value, const CString& id);
    /// The row itself, retained for the caller.
    virtual IUnknown* getItemObject ();

    int32 compare (const Object& other) const override;           ///< titles, letter case significant
    bool toString (String& text, int32 flags = 0) const override; ///< the title
    Object* clone () const override;

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;       ///< "title", "icon"
    bool setProperty (const MemberID& id, const Variant& value) override; ///< "title", "icon"

private:
    String title;
    bool enabled = true;
    bool checked = false;
    IImage* icon = nullptr;           ///< retained
    Attributes* attributes = nullptr; ///< made on first use; shared by clones
};

} // namespace Tyx
