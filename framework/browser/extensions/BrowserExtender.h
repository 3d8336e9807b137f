#pragma once

#include "app/components/Component.h"

#include <vector>

namespace Tyx {

class BrowserNode;
class Container;
class IBrowserExtension;
class IMenu;

/// Each browser's child component "BrowserExtender": the browser extensions in the order they came, each asked
/// to extend a node's context menu while the browser builds it.
class BrowserExtender : public Component
{
    TYX_DECLARE_CLASS (BrowserExtender, Component)

public:
    BrowserExtender ();
    ~BrowserExtender () override; ///< lets the extensions go

    Object* clone () const override; ///< a new, empty extender: extensions are not copied

    /// Appends an extension; takes over the caller's reference.
    void addExtension (IBrowserExtension* extension);
    /// Appends an instance of every plug-in class of the category "BrowserExtension" whose sub-category is the
    /// text (case-sensitive), in the plug-in manager's order; classes that cannot be made are skipped.
    void loadExtensions (const CString& text);
    /// Lets every extension go: script stubs and framework objects are released, plug-in instances handed
    /// back to the plug-in manager. Then the children go, as from every generic.
    void removeAll () override;
    int32 countExtensions () const { return int32 (extensions.size ()); }

    /// Asks every extension, in order, to extend the node's menu (null: no node) with the selected nodes (null:
    /// none given); false, and nobody asked, without extensions. After a script extension was asked, the
    /// script hosts clean up.
    bool extendBrowserNodeMenu (BrowserNode* node, IMenu& menu, Container* selectedNodes);

    /// A script extension notes that it was asked (the stub does; read by extendBrowserNodeMenu).
    static void noteScriptExtensionCalled ();

    // IComponent
    tresult terminate () override; ///< removeAll, then the component's own

private:
    std::vector<IBrowserExtension*> extensions; ///< one reference each
};

} // namespace Tyx
