#pragma once

#include "tyx/app/gui/Point.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IParameter;
class ITheme;
class IView;
class String;

/// A pop-up list of a list parameter's entries (made by class, kPopupSelectorClass).
class IPopupSelector : public IUnknown
{
public:
    virtual void setTheme (ITheme* theme) = 0;      ///< retained
    /// Shows the parameter's entries at the position relative to the view, at most limit.x by limit.y pixels
    /// large, and returns when closed; the parameter then holds the chosen entry. False when nothing was chosen.
    virtual bool popup (IParameter* parameter, IView* view, const Point& position, const Point& limit) = 0;

    static constexpr UIDBytes iid = uidFromText ("{1f1b1c15-b215-4631-8f7c-5f3ae456de54}");
};

/// The columns of a list view (made by class, kColumnHeaderListClass).
class IColumnHeaderList : public IUnknown
{
public:
    virtual void addColumn (int32 width, const char* identifier, const String& title, int32 flags, int32 reserved) = 0;
    virtual int32 countColumns () = 0;
    virtual const char* getColumnID (int32 index) = 0;             ///< borrowed; null outside 0..count-1
    virtual int32 getColumnWidth (int32 index) = 0;                ///< 0 outside 0..count-1
    /// Replaces the columns with copies of the other's (how a view takes a model's columns).
    virtual void copyFrom (IColumnHeaderList& other) = 0;

    static constexpr UIDBytes iid = uidFromText ("{885b7a77-30a1-4f95-aef0-cb81862bf97e}");
};

} // namespace Tyx
