/*
 * Lets a script object serve as an IBrowserExtension. At kernel start-up the stub class is
 * registered for the interface, and the plug-in manager uses makeBrowserExtensionStub to wrap
 * script objects. Interface queries and reference counts follow the outer object when there is
 * one, else the stub's own count. A menu call flags the extender and then invokes the script's
 * method by name, turning a numeric result into the tresult.
 */
#include "browser/extensions/BrowserExtensionStub.h"

#include "browser/extensions/BrowserExtender.h"
#include "browser/nodes/IBrowserNode.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/IMenu.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

namespace {
IUnknown* makeBrowserExtensionStub (IUnknown* inner, IUnknown* outer)
{
    auto* stub = new BrowserExtensionStub (inner, outer);
    // the stub's own interface: its lifetime is its own count, whatever the outer object does
    IUnknown* own = nullptr;
    // The query's reference is kept and the creation's reference is dropped. The caller gets the
    // stub with one own reference, whatever the outer object holds.
    stub->queryOwnInterface (IUnknown::iid, reinterpret_cast<void**> (&own));
    stub->releaseOwn ();
    return own;
}

bool startBrowserStubClasses ()
{
    return BrowserExtensionStub::registerStubClass ();
}

// before every other start-up step of the program, so that scripts loaded later find the stub class
const KernelInitializer browserStubClassesInitializer (&startBrowserStubClasses, 100, "BrowserStubClasses");
} // namespace

BrowserExtensionStub::BrowserExtensionStub (IUnknown* inner, IUnknown* outer) : StubObject (inner, outer) {}

tresult BrowserExtensionStub::queryInterface (UIDRef iid, void** object)
{
    // A null out pointer is refused before anything is retained.
    if (!object)
        return kInvalidArgument;
    // Answered by the stub itself even when it has an outer object.
    if (iid == IBrowserExtension::iid)
    {
        retain ();
        *object = static_cast<IBrowserExtension*> (this);
        return kResultOk;
    }
    // Other interfaces come from the outer object when the stub has one.
    if (getOuterObject ())
        return StubObject::queryInterface (iid, object);
    // Without an outer object, IUnknown is the same pointer as the IBrowserExtension, so both
    // queries give one identity.
    if (iid == IUnknown::iid)
    {
        retain ();
        *object = static_cast<IBrowserExtension*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

uint32 BrowserExtensionStub::retain ()
{
    return getOuterObject () ? StubObject::retain () : retainOwn ();
}

uint32 BrowserExtensionStub::release ()
{
    return getOuterObject () ? StubObject::release () : releaseOwn ();
}

tresult BrowserExtensionStub::extendBrowserNodeMenu (IBrowserNode* node, IMenu& menu, IUnknownList* selectedNodes)
{
    // Noted before the call, so the extender cleans up even when the script method fails.
    BrowserExtender::noteScriptExtensionCalled ();
    Message call (CString ("extendBrowserNodeMenu"), Variant (static_cast<IUnknown*> (node)),
                  Variant (static_cast<IUnknown*> (&menu)), Variant (static_cast<IUnknown*> (selectedNodes)));
    Variant result;
    // When the inner object is no IObject, nothing is called, the result stays empty and 0 is
    // returned.
    if (UnknownPtr<IObject> script (getInnerObject ()); script)
        script->invokeMethod (result, call);
    // A float result is truncated: 1.0 gives 1.
    if (result.isFloat ())
        return static_cast<tresult> (result.getFloat ());
    if (result.isInt ())
        return static_cast<tresult> (result.getInt ());
    return 0;
}

bool BrowserExtensionStub::registerStubClass ()
{
    if (IPlugInManager* plugIns = GetPlugInManager ())
        plugIns->registerStubClass (IBrowserExtension::iid, "IBrowserExtension", &makeBrowserExtensionStub);
    // True even without a plug-in manager, so start-up goes on.
    return true;
}

const KernelInitializer& BrowserExtensionStub::getInitializer ()
{
    return browserStubClassesInitializer;
}

} // namespace Tyx
