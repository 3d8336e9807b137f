#pragma once

#include "app/dragdrop/AbstractDragHandler.h"
#include "app/dragdrop/DragSpriteBuilder.h"
#include "core/containers/UnknownList.h"
#include "core/objects/Object.h"

namespace Tyx {

class IContainer;
class IDragSession;
class IHelpInfo;
class IView;
class UserControl;

/// The base of every drop target: it keeps the dragged objects it accepts, shows a sprite next to the pointer
/// that a subclass fills with lines, passes every drag step on to an optional child handler and shows the key
/// help while the GUI module's help mode is on.
class DragHandler : public Object, public AbstractDragHandler
{
    TYX_DECLARE_CLASS (DragHandler, Object)

public:
    DragHandler ();                                     ///< without a view: no sprite, every step still true
    explicit DragHandler (IView* view);                 ///< the view is not retained
    explicit DragHandler (UserControl* control);        ///< on the control's view
    ~DragHandler () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IDragHandler, else the object's answer
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IDragHandler
    bool dragEnter (const DragEvent& event) override;      ///< key help (not in a child), the child, the sprite
    bool dragOver (const DragEvent& event) override;       ///< the child, the sprite
    bool dragLeave (const DragEvent& event) override;      ///< no key help, the child, the sprite hidden
    bool drop (const DragEvent& event) override;           ///< no key help, the child, the sprite hidden
    bool afterDrop (const DragEvent& event) override;      ///< the child

    /// The object to keep for a dragged one (a new reference), or null to refuse it; every object by default.
    virtual IUnknown* acceptItem (IUnknown* object, IUnknown* context);
    /// Adds the sprite's lines to the builder; nothing by default.
    virtual void buildSprite ();
    /// Adds one line per modifier key (modifier bits, text) and answers true; none by default.
    virtual bool describeKeys (IHelpInfo& info);

    /// Before the handler goes to the session: keeps the accepted items, builds and makes the sprite (even
    /// when nothing was accepted). True when something was accepted.
    bool prepare (IContainer* items, IDragSession* session);
    /// prepare with the dragged objects of the data (a session, a container or one object), or of the session
    /// when there is no data.
    bool prepareData (IUnknown* data, IDragSession* session);
    /// Offers each object of the container to acceptItem and keeps what it answers.
    void collectItems (IContainer* items, IUnknown* context);
    /// Makes the sprite from the builder's lines, once per handler, and takes its offset.
    void createSprite ();
    /// The key help of describeKeys, while help mode is on.
    void showHelp ();

    IView* getView () const { return view; }                           ///< borrowed; or null
    DragSpriteBuilder& getSpriteBuilder () { return spriteBuilder; }
    UnknownList& getDragItems () { return *dragItems; }                ///< the accepted objects
    IDragHandler* getChild () const { return child; }                  ///< borrowed; or null
    void setChild (IDragHandler* handler) { child.share (handler); }   ///< retained; every step goes on to it

protected:
    // Destroyed in the reverse order: the items, the builder (and a drawable it holds), the child; the sprite
    // goes last, with the base.
    AutoPtr<IDragHandler> child;
    IView* view = nullptr;
    DragSpriteBuilder spriteBuilder;
    AutoPtr<UnknownList> dragItems = makeAuto<UnknownList> ();
};

} // namespace Tyx
