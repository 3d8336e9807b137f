#pragma once

#include "app/controls/ViewBox.h"
#include "tyx/app/gui/IUserControl.h"

namespace Tyx {

struct KeyEvent;
struct ViewEvent;

/// The base of every control the program draws itself: it makes its host view, keeps a handle on it and
/// hands each event of the view to one overridable hook by event class and code. queryInterface, retain and
/// release are the embedding class's (UserControl).
///
/// The host view holds the control: once attached, the control lives as long as its view, and whoever made
/// the control owns the view's first reference (getView) and ends both by releasing it.
class AbstractUserControl : public IUserControl, public ViewBox
{
public:
    // IUserControl
    bool handleEvent (GUIEvent& event) override;
    IMouseHandler* createMouseHandler (const MouseEvent& event) override;    ///< none by default
    IDragHandler* createDragHandler (const DragEvent& event) override;       ///< none by default
    IUnknown* getController () override;                                      ///< none by default

    virtual ~AbstractUserControl () = default;

    // The hooks, by the event that calls them, with their defaults.
    virtual void onChildrenChanged ();                                  ///< view code 1: nothing
    virtual void onAttached (int64 value);                              ///< view code 4 (the new parent): nothing
    virtual void onRemoved (int64 value);                               ///< view code 5 (the old parent): nothing
    virtual void onActivate (bool active);                              ///< view codes 2 and 3: nothing
    virtual void onSize (const Rect& size);                             ///< view code 6: the child views hear of it
    virtual void onMove (const Rect& size);                             ///< view code 7: nothing
    virtual void onChildSized (int64 value, const Rect& size);          ///< view code 8: nothing
    virtual void draw (ViewEvent& event);                               ///< view code 0: the child views draw
    virtual bool onMouseDown (MouseEvent& event);                       ///< to the child views
    virtual bool onMouseUp (MouseEvent& event);                         ///< false
    virtual bool onMouseEnter (MouseEvent& event);                      ///< false
    virtual bool onMouseMove (MouseEvent& event);                       ///< true
    virtual bool onMouseLeave (MouseEvent& event);                      ///< true
    virtual bool onMouseWheel (MouseEvent& event);                      ///< to the child views
    virtual bool handleEventClass7 (GUIEvent& event);                   ///< false
    virtual bool handleEventClass8 (GUIEvent& event);                   ///< false
    virtual bool handleEventClass4 (GUIEvent& event);                   ///< to the child views
    virtual bool handleEventClass5 (GUIEvent& event);                   ///< true
    virtual bool onKeyDown (KeyEvent& event);                           ///< false
    virtual bool onKeyUp (KeyEvent& event);                             ///< false
    virtual bool onDragEnter (DragEvent& event);                        ///< false
    virtual bool onDragOver (DragEvent& event);                         ///< true
    virtual bool onDragLeave (DragEvent& event);                        ///< true
    virtual bool onDrop (DragEvent& event);                             ///< false

protected:
    AbstractUserControl () = default;

    /// Makes the host view, hands it this control and sets it up (theme, size, style, title). Called by the
    /// embedding class's constructor, once its IUnknown answers; without the GUI module there is no view.
    void attachView (const Rect& bounds, const StyleFlags& style, const String& title);

    /// The view's standard handling: the event goes to the child views; true when one took it.
    bool dispatchToChildren (GUIEvent& event);
};

} // namespace Tyx
