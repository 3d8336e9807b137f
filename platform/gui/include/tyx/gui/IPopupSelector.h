#pragma once

#include "tyx/app/gui/Point.h"
#include "tyx/base/IUnknown.h"
#include "tyx/strings/CString.h"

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

/// What one pop-up selector was asked to show.
struct PopupRecord
{
    MutableCString parameter;       ///< the parameter's name
    Point position;                 ///< relative to the view
    Point limit;                    ///< the largest size
    bool hadView = false;           ///< a view was given
    bool hadTheme = false;          ///< a theme was given
    int32 answer = -1;              ///< the entry chosen, -1 none
};

/// The headless pop-up selectors' record and the answers tests queue for them (asked of any selector object).
class IPopupSelectorRecorder : public IUnknown
{
public:
    /// The next pop-up chooses the entry at the index (the parameter's value is set with update); -1 closes it
    /// without a choice. Without a queued answer a pop-up closes without a choice.
    virtual void queueAnswer (int32 index) = 0;
    virtual int32 countPopups () = 0;                               ///< shown since the last clear
    virtual bool getPopup (int32 index, PopupRecord& record) = 0;   ///< false outside 0..count-1
    virtual void clearPopups () = 0;                                ///< forgets the record and the queue

    static constexpr UIDBytes iid = uidFromText ("{6f0d2a8e-93b1-4c57-a2e4-8b1c5d7f3e09}");
};

/// The columns of a list view (made by class, kColumnHeaderListClass).
class IColumnHeaderList : public IUnknown
{
public:
    virtual void addColumn (int32 width, const char* identifier, const String& title, int32 flags, int32 reserved) = 0;
    virtual int32 countColumns () = 0;
    virtual const char* getColumnID (int32 index) = 0;             ///< borrowed; null outside 0..count-1
    virtual int32 getColumnWidth (int32 index) = 0;                ///< 0 outside 0..count-1
    virtual void getColumnTitle (String& title, int32 index) = 0;  ///< empty outside 0..count-1
    /// Replaces the columns with copies of the other's (how a view takes a model's columns).
    virtual void copyFrom (IColumnHeaderList& other) = 0;

    static constexpr UIDBytes iid = uidFromText ("{885b7a77-30a1-4f95-aef0-cb81862bf97e}");
};

} // namespace Tyx
