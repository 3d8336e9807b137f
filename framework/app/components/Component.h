#pragma once

#include "app/params/ParamContainer.h"
#include "core/generic/Generic.h"
#include "core/messages/SignalSlot.h"
#include "tyx/app/commands/ICommandHandler.h"
#include "tyx/app/components/IComponent.h"
#include "tyx/app/components/IContextMenuHandler.h"
#include "tyx/app/components/IController.h"
#include "tyx/app/components/IExtensible.h"
#include "tyx/app/components/IViewFactory.h"
#include "tyx/app/params/IParamObserver.h"

#include <utility>
#include <vector>

namespace Tyx {

class ITheme;

/// A node of the component tree: a named node with a title, parameters it controls, named objects and a life
/// cycle that walks its children. Views find its parameters and objects by name; commands travel down every
/// branch that has children; a context menu opened on one of its views may take its items.
class Component : public Generic,
                  public IComponent,
                  public IExtensible,
                  public IController,
                  public IParamObserver,
                  public IViewFactory,
                  public ICommandHandler,
                  public IContextMenuHandler
{
    TYX_DECLARE_CLASS (Component, Generic)

public:
    explicit Component (const String& name = String (), const String& title = String ());
    /// The name, clones of the children, the title and the same parameters; no context, no named objects.
    Component (const Component& other);
    ~Component () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Generic::retain (); }
    uint32 release () override { return Generic::release (); }

    Object* clone () const override;
    bool load (const Storage& storage) override;            ///< the persisted parameters; true
    bool save (const Storage& storage) const override;      ///< the persisted parameters; true
    bool getProperty (Variant& value, const MemberID& id) override;     ///< "name"

    // IComponent
    tresult initialize (IUnknown* newContext) override;
    tresult terminate () override;
    bool canTerminate () override;

    // IExtensible
    IUnknown* getExtension (const CString& name) override;  ///< none by default

    // IController
    int32 countParameters () override { return parameters.count (); }
    IParameter* getParameterAt (int32 index) override { return parameters.at (index); }
    IParameter* findParameter (const CString& name) override { return parameters.lookup (name); }
    IUnknown* getObject (const CString& name) override;     ///< the first named object of that name, or null

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;  ///< kResultFalse: nothing done
    void paramEdit (IParameter* parameter, bool begin) override;

    // IViewFactory
    IView* createView (const CString&, const Variant&, const Rect&) override { return nullptr; }  ///< none

    // ICommandHandler
    bool checkCommandCategory (const CString& category) override;  ///< whether there are children
    bool interpretCommand (const CommandMsg& message) override;    ///< offered to each child in order

    // IContextMenuHandler
    tresult appendContextMenu (IMenu& menu) override;      ///< kNotImplemented: no items of its own

    virtual ITheme* getTheme ();                            ///< the current theme

    const String& getTitle () const;                        ///< the title, or the name when it is empty
    void setTitle (const String& text) { title = text; }   ///< a new title
    bool addComponent (Component* child);                   ///< takes over the caller's reference
    Component* findChildComponent (const String& name) const;   ///< a direct child of that name, or null
    IParameter* findParameterByTag (int32 tag) const { return parameters.findByTag (tag); }  ///< or null
    void addObject (const CString& name, IUnknown* object); ///< not retained
    bool saveChildren (const Storage& storage) const;       ///< each child's state under its name
    bool loadChildren (const Storage& storage);             ///< each child's state from under its name
    IUnknown* getContext () const { return context; }      ///< the object handed to initialize, or null
    ParamContainer& getParameters () { return parameters; } ///< the parameters the component owns

protected:
    AutoPtr<IUnknown> context;
    String title;
    ParamContainer parameters;
    SignalSlotList signalSlots;
    std::vector<std::pair<MutableCString, IUnknown*>> namedObjects;   ///< not retained

    /// The child components in order, each retained, so a call out may change the children.
    std::vector<AutoPtr<Component>> childComponents () const;
};

} // namespace Tyx
