/*
 * Keeps the browser's extensions, each with one reference. loadExtensions makes plug-in instances
 * by category and sub-category. extendBrowserNodeMenu asks a snapshot of the list and watches a
 * file-level flag that script stubs set; after the round, if the flag is set, it asks the
 * scripting manager to clean up. removeAll gives each extension back through the path that fits
 * its kind.
 */
#include "browser/extensions/BrowserExtender.h"

#include "app/graphics/IStubObject.h"
#include "browser/extensions/IBrowserExtension.h"
#include "browser/nodes/BrowserNode.h"
#include "core/containers/Container.h"
#include "core/containers/UnknownList.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IScriptingManager.h"
#include "tyx/system/SystemModule.h"

#include <atomic>
#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (BrowserExtender, Component);

namespace {
/// Whether a script extension was asked since the extender cleared it; scripts run on the GUI thread only, the
/// atomic keeps a stray caller harmless.
std::atomic<bool> scriptExtensionCalled {false};

constexpr char kExtensionCategory[] = "BrowserExtension";
} // namespace

BrowserExtender::BrowserExtender () : Component (String ("BrowserExtender")) {}

BrowserExtender::~BrowserExtender ()
{
    // Releases the extensions and then the children.
    removeAll ();
}

Object* BrowserExtender::clone () const
{
    return new BrowserExtender;
}

void BrowserExtender::noteScriptExtensionCalled ()
{
    scriptExtensionCalled = true;
}

void BrowserExtender::addExtension (IBrowserExtension* extension)
{
    // A null extension is dropped. There is no duplicate check: an extension added twice is asked
    // twice.
    if (extension)
        extensions.push_back (extension);
}

void BrowserExtender::loadExtensions (const CString& text)
{
    IPlugInManager* plugIns = GetPlugInManager ();
    // Without a plug-in manager nothing is loaded.
    if (!plugIns)
        return;
    AutoPtr<IPlugInClassList> classes = adopt (plugIns->getClassesOfCategory (kExtensionCategory));
    for (int32 index = 0; classes && index < classes->countClasses (); ++index)
    {
        PlugInClassInfo info;
        if (!classes->getClassInfo (index, info))
            continue;
        // A null sub-category or a null text compares as an empty string, so a class without a
        // sub-category matches an empty text.
        if (std::strcmp (info.subCategory ? info.subCategory : "", text.str () ? text.str () : "") != 0)
            continue;
        const UIDBytes classID = info.classID == UIDBytes () ? IBrowserExtension::iid : info.classID;
        void* made = nullptr;
        // The reference from createInstance goes to the list; failed or null creations are
        // skipped.
        if (plugIns->createInstance (classID, IBrowserExtension::iid, &made) == kResultOk && made)
            addExtension (static_cast<IBrowserExtension*> (made));
    }
}

void BrowserExtender::removeAll ()
{
    // an extension let go may call back into the extender: the list is empty by then
    std::vector<IBrowserExtension*> leaving;
    leaving.swap (extensions);
    IPlugInManager* plugIns = GetPlugInManager ();
    for (IBrowserExtension* extension : leaving)
    {
        // Framework objects and script stubs are released directly. Other instances go back to the
        // plug-in manager, or are released directly when there is no manager.
        const bool ours = Object::unknownCast (extension) || UnknownPtr<IStubObject> (extension);
        if (ours || !plugIns)
            extension->release ();
        else
            plugIns->releaseInstance (extension);
    }
    // The children go only after the extensions are gone.
    Component::removeAll ();
}

tresult BrowserExtender::terminate ()
{
    removeAll ();
    return Component::terminate ();
}

bool BrowserExtender::extendBrowserNodeMenu (BrowserNode* node, IMenu& menu, Container* selectedNodes)
{
    if (extensions.empty ())
        return false;
    AutoPtr<UnknownList> selection;
    if (selectedNodes)
    {
        selection = makeAuto<UnknownList> ();
        // Only browser nodes are passed on. A given container with no nodes still yields an empty
        // list, not null.
        for (int32 index = 0; index < selectedNodes->count (); ++index)
            if (auto* selected = Tyx::unknownCast<BrowserNode> (selectedNodes->at (index)->asUnknown ()))
                selection->add (static_cast<IBrowserNode*> (selected), true);
    }
    // an extension may add or remove extensions while it is asked: the walk holds its own references
    std::vector<AutoPtr<IBrowserExtension>> asked;
    for (IBrowserExtension* extension : extensions)
        asked.push_back (retained (extension));
    // Reset just before the round, so only this round's script calls lead to a cleanup.
    scriptExtensionCalled = false;
    for (const auto& extension : asked)
        extension->extendBrowserNodeMenu (node ? static_cast<IBrowserNode*> (node) : nullptr, menu, selection);
    if (scriptExtensionCalled)
        if (IScriptingManager* scripting = GetScriptingManager ())
            scripting->cleanup (String (), 1);
    // True whatever the extensions did.
    return true;
}

} // namespace Tyx
