#pragma once

#include "app/graphics/StubObject.h"
#include "browser/extensions/IBrowserExtension.h"

namespace Tyx {

struct KernelInitializer;

/// A script object as a browser extension: the script's "extendBrowserNodeMenu" method is called with the
/// node, the menu and the selection. Made by the plug-in manager's stub class for IBrowserExtension, which the
/// kernel initialiser "BrowserStubClasses" registers.
class BrowserExtensionStub : public StubObject, public IBrowserExtension
{
public:
    BrowserExtensionStub (IUnknown* inner, IUnknown* outer); ///< retains inner; outer is not held

    // IUnknown
    /// IBrowserExtension; everything else goes to the outer object (without one: IUnknown, the stub itself).
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override;  ///< the outer's; the stub's own without an outer object
    uint32 release () override; ///< the outer's; the stub's own without an outer object

    // IBrowserExtension
    /// The script's answer: an integer as it is, a real number truncated, anything else 0.
    tresult extendBrowserNodeMenu (IBrowserNode* node, IMenu& menu, IUnknownList* selectedNodes) override;

    /// Registers the stub class of IBrowserExtension ("IBrowserExtension") with the plug-in manager; true
    /// (a stub class that is there already stays).
    static bool registerStubClass ();
    /// The start-up step "BrowserStubClasses", order 100: registerStubClass.
    static const KernelInitializer& getInitializer ();
};

} // namespace Tyx
