#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IBrowserNode;
class IMenu;
class IUnknownList;

/// A plug-in or script that adds entries to the context menus of browser nodes.
class IBrowserExtension : public IUnknown
{
public:
    /// Adds entries for the node (null: the empty area of a tree) and the selected nodes (null: none given);
    /// the result is the extension's own and nobody acts on it.
    virtual tresult extendBrowserNodeMenu (IBrowserNode* node, IMenu& menu, IUnknownList* selectedNodes) = 0;

    static constexpr UIDBytes iid = uidFromText ("{388b0bd0-81c4-4389-95c8-8b1436b08254}");
};

} // namespace Tyx
