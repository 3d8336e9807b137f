/*
 * Handles dragging files onto browser nodes. install tries this handler first, then an export
 * handler, and sets whichever prepares the data on the session. acceptItem admits native file urls
 * and openable package urls, and any write-protected item clears canMove. buildSprite records the
 * dragged urls and their parent folders as blocked targets, and acceptTargetNode refuses those as
 * well as folders inside a dragged one. dragOver chooses copy or move for each target node, where
 * a different volume or the flip keys swap the default, and afterDrop runs one transfer batch of
 * every item into the target url.
 */
#include "browser/dragdrop/FileDraghandler.h"

#include "browser/dragdrop/FileExportDraghandler.h"
#include "browser/fileops/FileOperations.h"
#include "browser/fileops/FileTransferOperation.h"
#include "browser/files/FileIcons.h"
#include "browser/files/UrlKind.h"
#include "browser/filenodes/FileNode.h"
#include "core/files/File.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/IImage.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx::Browsable {

MetaClass FileDraghandler::metaClass (&FileDraghandlerBase::metaClass, "FileDraghandler", nullptr, nullptr, true);

namespace {

const TranslationScope fileDraghandlerScope ("FileDraghandler");
const TranslatedString kCopyTo ("Copy to \"%(1)\"");
const TranslatedString kMoveTo ("Move to \"%(1)\"");
const TranslatedString kCopyKey ("Copy");
const TranslatedString kMoveKey ("Move");
const TranslationScopeEnd fileDraghandlerScopeEnd;

/// The modifier keys that reverse copy and move.
constexpr int32 kFlipKeys = kCommand | kOption;

/// The drop results of a file drop.
enum DropResult : int32
{
    kNoDrop = 0,
    kCopyDrop = 2,
    kMoveDrop = 4
};

/// Every url of the list is passed to the test; true when one passes.
template <class Test>
bool anyUrl (const PathList& list, Test test)
{
    for (int32 i = 0; i < list.count (); i++)
        if (const Url* url = list.at (i); url && test (*url))
            return true;
    return false;
}

} // namespace

FileDraghandler::FileDraghandler (IView* view, INodeHost* browser) : FileDraghandlerBase (view, browser) {}

bool FileDraghandler::install (IUnknown* data, IDragSession* session, IView* view, INodeHost* browser)
{
    // Without a session no handler can be installed.
    if (!session)
        return false;
    auto files = makeAuto<FileDraghandler> (view, browser);
    if (files->prepareData (data, session))
    {
        session->setDragHandler (files);
        return true;
    }
    files = nullptr;    // its sprite goes before the export handler shows one
    auto exports = makeAuto<FileExportDraghandler> (view, browser);
    // When neither handler prepares the data, the session keeps no handler and install gives
    // false.
    if (!exports->prepareData (data, session))
        return false;
    session->setDragHandler (exports);
    return true;
}

IUnknown* FileDraghandler::acceptItem (IUnknown* object, IUnknown*)
{
    UnknownPtr<IUrl> url (object);
    if (!url)
        return nullptr;
    // A url counts as native only with the "file" protocol and a native path. Anything else must
    // be an openable package url.
    const bool native = url->getProtocol () == String ("file") && url->isNativePath ();
    if (!native && !isOpenablePackageUrl (*url))
        return nullptr;
    // One write-protected item makes the whole drag copy-only, and nothing here sets canMove back.
    if (canMove && File::getFileSystem ().isWriteProtected (*url))
        canMove = false;
    // The returned url carries its own reference for the caller; the UnknownPtr releases only its
    // own.
    url->retain ();
    return url;
}

void FileDraghandler::buildSprite ()
{
    // Line 0, which dragOver fills with what a drop would do.
    spriteBuilder.addHeader (String (), 0);

    AutoPtr<IUnknownIterator> iterator = adopt (dragItems->createIterator ());
    while (iterator && !iterator->done ())
    {
        UnknownPtr<IUrl> url (iterator->nextUnknown ());
        if (!url)
            continue;
        Url parent (*url);
        // The parent is blocked only when ascend succeeds. For example, dragging /a/b.txt blocks
        // /a and /a/b.txt.
        if (parent.ascend ())
            blockedTargets.add (parent);
        blockedTargets.add (*url);
        draggedUrls.add (*url);

        String name;
        url->getName (name, true);
        AutoPtr<IImage> icon = adopt (FileIcons::instance ()->createIcon (*url, 0));
        spriteBuilder.addItem (icon, name, 1);
    }
}

BrowserNode* FileDraghandler::acceptTargetNode (BrowserNode* node)
{
    // The base chooses the node first. It must then be a file node with a url.
    BrowserNode* accepted = FileDraghandlerBase::acceptTargetNode (node);
    auto* folder = Tyx::unknownCast<FileNode> (accepted ? accepted->asUnknown () : nullptr);
    const Url* target = folder ? folder->getUrl () : nullptr;
    if (!target)
        return nullptr;
    // Not onto a dragged item or the folder one lies in already, and not into a dragged folder.
    if (anyUrl (blockedTargets, [&] (const Url& url) { return url.isEqualUrl (*target, true); }))
        return nullptr;
    // For example, dragging /a/dir refuses /a/dir/sub as a target.
    if (anyUrl (draggedUrls, [&] (const Url& url) { return url.isParentOf (*target); }))
        return nullptr;
    return accepted;
}

bool FileDraghandler::dragOver (const DragEvent& event)
{
    DragHandler::dragOver (event);

    int32 result = kNoDrop;
    String text;
    // A copy-only drag copies onto every accepted target.
    if (targetNode && !canMove)
    {
        result = kCopyDrop;
        text = formatTargetText (kCopyTo);
    }
    else if (targetNode)
    {
        // Asked once per target, not on every move over it: each answer reads both volumes' information.
        if (!targetUrl.isEqualUrl (volumeCheckedFor, true))
        {
            volumeCheckedFor.assign (targetUrl);
            UnknownPtr<IUrl> first (dragItems->getFirst ());
            // The first item's volume stands for the whole drag.
            const bool other = first && !isSameVolume (targetUrl, *first);
            if (other != crossVolume)
            {
                crossVolume = other;
                // The help is shown again only when the cross-volume state changes.
                showHelp ();
            }
        }
        const bool flip = (event.keys & kFlipKeys) != 0;
        // On the same volume with no keys, flip and crossVolume are both false, so the drop moves.
        // Across volumes the default becomes a copy, and Option or Command turns it back into a
        // move.
        const bool copy = flip != crossVolume;
        result = copy ? kCopyDrop : kMoveDrop;
        text = formatTargetText (copy ? kCopyTo : kMoveTo);
    }

    // Without a target node the result stays kNoDrop and the header line is emptied.
    if (event.session)
        event.session->setResult (result);
    DragSpriteBuilder::replaceItemText (sprite, 0, text);
    return true;
}

bool FileDraghandler::describeKeys (IHelpInfo& info)
{
    DragHandler::describeKeys (info);
    if (!canMove)
        info.addLine (0, kCopyKey);
    else
    {
        // The lines follow the same rule as dragOver: the flipped choice is shown under Option and
        // under Command.
        const String& plain = crossVolume ? kCopyKey : kMoveKey;
        const String& flipped = crossVolume ? kMoveKey : kCopyKey;
        info.addLine (0, plain);
        info.addLine (kOption, flipped);
        info.addLine (kCommand, flipped);
    }
    return true;
}

bool FileDraghandler::afterDrop (const DragEvent& event)
{
    DragHandler::afterDrop (event);
    // The result is the one dragOver last set on the session; without a session nothing is
    // dropped.
    const int32 result = event.session ? event.session->getResult () : kNoDrop;
    // Without a target the url is a former target's, or empty: nothing goes there.
    if (result == kNoDrop || !targetNode)
        return true;

    // Only kMoveDrop moves; any other result copies.
    const bool move = result == kMoveDrop;
    FileTransferOperation batch (move ? FileTransferOperation::kMove : FileTransferOperation::kCopy);
    batch.setDestinationFolder (targetUrl);
    AutoPtr<IUnknownIterator> iterator = adopt (dragItems->createIterator ());
    while (iterator && !iterator->done ())
        if (UnknownPtr<IUrl> url (iterator->nextUnknown ()); url)
            batch.addFile (*url);
    // The batch tells the user what failed or was cancelled; the drop itself is over either way.
    static_cast<void> (batch.run (move ? FileOperations::getMovingFilesText () : FileOperations::getCopyingFilesText ()));
    return true;
}

} // namespace Tyx::Browsable
