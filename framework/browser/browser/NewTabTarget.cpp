/*
 * Implements the tab bar's drop target. canInsertData checks the data through the virtual
 * canOpenData and, during a drag with a view, installs a DragHandlerDelegate that calls insertData
 * back after the drop. insertData opens a new root tab and roots it at the node from
 * getNodeForData. The base versions of both virtuals refuse all data, so only subclasses open
 * anything.
 */
#include "browser/browser/NewTabTarget.h"

#include "browser/browser/Browser.h"
#include "browser/browser/DragHandlerDelegate.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (NewTabTarget, Component);

namespace {
const TranslationScope newTabTargetScope ("Browser");
const TranslatedString newTabTitle ("New Tab");
const TranslationScopeEnd newTabTargetScopeEnd;

/// What a drop on the tab bar is shown as: a copy into a new tab.
constexpr int32 kNewTabDropResult = 2;
} // namespace

NewTabTarget::NewTabTarget (Browser* browser) : Component (String ("TabsDropTarget")), browser (browser) {}

tresult NewTabTarget::queryInterface (UIDRef iid, void** object)
{
    // A null out pointer skips the IDataTarget answer and goes straight to the component.
    if (object && answerInterface<IDataTarget> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

Object* NewTabTarget::clone () const
{
    // The clone has no browser and refuses every drop until setBrowser is called.
    return new NewTabTarget (nullptr);
}

bool NewTabTarget::canOpenData (Browser*, IUnknown*)
{
    return false;
}

BrowserNode* NewTabTarget::getNodeForData (Browser*, IUnknown*)
{
    return nullptr;
}

bool NewTabTarget::canInsertData (IUnknown* data, IDragSession* session, IView* view)
{
    if (!browser || !canOpenData (browser, data))
        return false;
    // Without a session the data is only checked: no handler is installed and no drop result is
    // set.
    if (!session)
        return true;
    if (view)
    {
        // This object is handed over as the data target, so the delegate's afterDrop calls
        // insertData here.
        auto handler = makeAuto<DragHandlerDelegate<DragHandler>> (view, static_cast<IDataTarget*> (this));
        handler->getSpriteBuilder ().addHeader (newTabTitle, 0);
        handler->createSprite ();
        session->setDragHandler (handler);
    }
    session->setResult (kNewTabDropResult);
    return true;
}

bool NewTabTarget::insertData (IUnknown* data, IDragSession*)
{
    if (!browser || !canOpenData (browser, data))
        return false;
    // The tab opens even when getNodeForData then finds no node for the data.
    browser->getTabs ().onNewRootTab (CommandMsg ());
    if (BrowserNode* node = getNodeForData (browser, data))
        browser->setRootNode (node, false, true);
    return true;
}

} // namespace Tyx
