#include "browser/filenodes/PackageNode.h"

#include "app/models/ItemModelPainter.h"
#include "browser/nodes/INodeHost.h"
#include "browser/files/FileIcons.h"
#include "browser/filenodes/FileNodeFactory.h"
#include "browser/filenodes/PackageNodeConstructor.h"
#include "core/attributes/Attributes.h"
#include "core/containers/ObjectList.h"
#include "core/files/File.h"
#include "core/messages/SignalSink.h"
#include "core/settings/Settings.h"
#include "core/uid/UID.h"
#include "tyx/base/Variant.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IMenu.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx::Browsable {

// made by its constructor only: a package node without its file means nothing
MetaClass PackageNode::metaClass (&DirectoryNode::metaClass, "PackageNode", nullptr, nullptr, true);

PackageNode::PackageNode (Url* url, BrowserNode* parent, IUrlFilter* filter) : DirectoryNode (url, parent, filter)
{
    // The url is compared with the stored urls by equality, not by identity.
    if (url && getShownPaths ().indexOfEqual (*url) >= 0)
        contentShown = true;
}

PackageNode::~PackageNode ()
{
    // Does nothing when the package was never mounted.
    unmount ();
}

void PackageNode::registerFileType (const FileType& type)
{
    if (FileNodeFactory* factory = FileNodeFactory::instance ())
        factory->addConstructor (new PackageNodeConstructor (type));
}

ObjectList& PackageNode::getShownPaths ()
{
    // The section is made when it is missing.
    Settings::Section* section = Settings::instance ().getSection (String ("PackageNode"), true);
    Attributes& attributes = section->getOrCreateAttributes ();
    if (auto* paths = attributes.getObject<ObjectList> (CString ("paths")))
        return *paths;
    auto* paths = new ObjectList;
    paths->setOwnsObjects (true);
    // The attributes take over the new list's reference (kAdopt), so the list lives in the
    // settings from then on.
    attributes.setAttribute (CString ("paths"), Variant (paths->asUnknown ()), IAttributeList::kAdopt);
    return *paths;
}

void PackageNode::mount ()
{
    // The mount name is made once and kept for the node's life, even across an unmount, so the
    // content url stays the same.
    if (mountName.isEmpty ())
        mountName = newUIDString ();
    // Already mounted, or nothing to open.
    if (package || !url)
        return;
    IPackageHandler* handler = GetPackageHandler ();
    AutoPtr<IPackageFile> opened = handler ? adopt (handler->openPackage (*url)) : AutoPtr<IPackageFile> ();
    if (!opened)
        return;
    // A package that opens but fails to mount is closed at once and not kept, so isMounted stays
    // false.
    if (handler->mountPackage (opened, mountName, IPackageHandler::kMountReadOnly) != kResultOk)
    {
        opened->close ();
        return;
    }
    package = std::move (opened);
    // The file system's signals reach notify only while the package is mounted.
    fileSystemSink = std::make_unique<SignalSink> (CString ("Tyx.FileSystem"));
    fileSystemSink->setObserver (this);
    fileSystemSink->enable (true);
}

void PackageNode::unmount ()
{
    if (!package)
        return;
    // The handler unmounts the package before the file is closed.
    if (IPackageHandler* handler = GetPackageHandler ())
        handler->unmountPackage (package);
    package->close ();
    package = nullptr;
    if (fileSystemSink)
        fileSystemSink->enable (false);
    fileSystemSink.reset ();
}

void PackageNode::getContentUrl (Url& out)
{
    // The url is built even when mounting failed. The caller must check isMounted, as
    // createIterator does.
    mount ();
    out = Url ();
    out.setProtocol (String ("package"));
    out.setHostName (mountName);
    out.setPath (String (), IUrl::kFolder);
}

IFileIterator* PackageNode::createIterator (int32 mode)
{
    if (!contentShown)
        return nullptr;
    Url contents;
    getContentUrl (contents);
    // Opening or mounting failed: there is nothing to list.
    if (!package)
        return nullptr;
    return File::getFileSystem ().newIterator (contents, mode);
}

void PackageNode::setContentShown (bool state)
{
    // a broadcast ("ReleaseFile") may get here while views hold the node's last references
    retain ();
    // The AutoPtr takes over the reference retained just above. This keeps the node alive until
    // the method returns, even if refreshing the host drops every other reference.
    AutoPtr<PackageNode> self (this);
    contentShown = state;
    if (!state)
        unmount ();
    if (url)
    {
        ObjectList& paths = getShownPaths ();
        const int32 index = paths.indexOfEqual (*url);
        if (state && index < 0)
        {
            // The settings list owns its entries while the node keeps its own reference to the
            // url, so the url is retained before it is added. If the list refuses it, that extra
            // reference is given back.
            url->retain ();
            if (!paths.add (url))
                url->release ();
        }
        else if (!state && index >= 0)
        {
            Object* stored = paths.at (index);
            paths.remove (stored);
            // Only a stored Url gets the release here.
            if (Tyx::unknownCast<Url> (stored->asUnknown ()))
                stored->release ();
        }
    }
    // With no host, only the state and the settings change.
    if (INodeHost* browser = getHost ())
        browser->refreshNode (this, false);
}

IImage* PackageNode::getIcon () const
{
    // Returning no icon while open leaves the drawing to drawIcon.
    return contentShown ? nullptr : DirectoryNode::getIcon ();
}

bool PackageNode::drawIcon (const ItemDrawInfo& info)
{
    // Returning true in every case keeps the default icon drawing from running.
    if (!contentShown || !url)
        return true;
    FileIcons* icons = FileIcons::instance ();
    AutoPtr<IImage> icon = icons ? adopt (icons->createIcon (*url, 0)) : AutoPtr<IImage> ();
    ItemModelPainter::drawIcon (info, icon, true);
    return true;
}

tresult PackageNode::appendContextMenu (IMenu& menu, Container* selectedNodes)
{
    // the package's own entry and its separator go to the top
    menu.setInsertPosition (0);
    // The menu item's title comes from getShowPackageContentsText.
    menu.addCommandItem (getShowPackageContentsText (), CString ("Browser"), CString ("Show Package Contents"));
    menu.addSeparator ();
    menu.setInsertPosition (-1);
    DirectoryNode::appendContextMenu (menu, selectedNodes);
    return kResultFalse;
}

bool PackageNode::handleCommand (const CommandMsg& message, Container* selectedNodes)
{
    // Any other command goes to the directory node.
    if (message.category != "Browser" || message.name != "Show Package Contents")
        return DirectoryNode::handleCommand (message, selectedNodes);
    if (message.isCheckOnly ())
    {
        // A check-only call only marks the menu item with the node's current state. It never
        // toggles anything.
        if (UnknownPtr<IMenuItem> item (message.invoker); item)
            item->setChecked (contentShown);
        return true;
    }
    // a mixed selection follows the node that handles the command
    const bool state = !contentShown;
    ObjectList packages;
    packages.setOwnsObjects (true);
    // The list owns its entries, so each node is retained before it is added and released again
    // when the add fails. A null selection leaves only this node in the list.
    for (int32 index = 0; selectedNodes && index < selectedNodes->count (); ++index)
        if (auto* node = Tyx::unknownCast<PackageNode> (selectedNodes->at (index)->asUnknown ()))
        {
            node->retain ();
            if (!packages.add (node))
                node->release ();
        }
    if (packages.indexOf (this) < 0)
    {
        retain ();
        if (!packages.add (this))
            release ();
    }
    // The nodes are kept in the list, so each one stays alive while the others change.
    for (int32 index = 0; index < packages.count (); ++index)
        static_cast<PackageNode*> (packages.at (index))->setContentShown (state);
    return true;
}

void PackageNode::notify (ISubject* subject, IMessage& message)
{
    // Only the first argument is compared with the node's url, parameters included. The message
    // still goes on to the directory node afterwards.
    if (message.getID () == CString ("ReleaseFile") && url && message.getArgCount () > 0)
        if (UnknownPtr<IUrl> released (message.getArg (0).getObject ()); released && released->isEqualUrl (*url, true))
            setContentShown (false);
    DirectoryNode::notify (subject, message);
}

} // namespace Tyx::Browsable
