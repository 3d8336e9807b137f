/*
 * Shows the focused file's panel inside a "FileInfoFrame" view. createView makes the frame and
 * observes it for its destruction. setFile stores url, icon and title and refills the frame
 * through update. update reuses the shown panel when it takes the new url, else asks the registry
 * for a new panel and puts that panel's "FileInfo" view into the frame. A file-system signal sink
 * lets a "ReleaseFile" message for the current url clear everything.
 */
#include "browser/fileinfo/FilePreviewComponent.h"

#include "app/controls/CreateInstance.h"
#include "browser/fileinfo/FileInfoComponent.h"
#include "browser/fileinfo/FileInfoRegistry.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (FilePreviewComponent, Component);

FilePreviewComponent::FilePreviewComponent (const String& name, const CString& prefix)
    : Component (name), formPrefix (prefix.isEmpty () ? CString ("Tyx") : prefix), fileSystemSink (Signals::kFileSystem)
{
    // The sink delivers file-system channel messages to notify, where "ReleaseFile" is handled.
    fileSystemSink.setObserver (this);
    fileSystemSink.enable (true);
}

FilePreviewComponent::FilePreviewComponent (const FilePreviewComponent& other)
    : Component (other), formPrefix (other.formPrefix), url (other.url), icon (other.icon),
      fileTitle (other.fileTitle), fileSystemSink (Signals::kFileSystem)
{
    // The copy gets a sink of its own and no frame, but keeps the file so a later frame shows it.
    fileSystemSink.setObserver (this);
    fileSystemSink.enable (true);
}

FilePreviewComponent::~FilePreviewComponent ()
{
    // Disabled first, so no channel message reaches this object while it is torn down.
    fileSystemSink.enable (false);
    if (frame)
        frameDestroyed ();
}

void FilePreviewComponent::frameDestroyed ()
{
    // The observer is removed before the pointer is cleared; onFrameDestroyed then runs with frame
    // already null.
    if (frame)
        frame->removeObserver (this);
    frame = nullptr;
    onFrameDestroyed ();
}

void FilePreviewComponent::notify (ISubject* subject, IMessage& message)
{
    if (subject && subject == frame && message.getID () == kDestroyed)
        frameDestroyed ();
    else if (message.getID () == Signals::kReleaseFile)
    {
        UnknownPtr<IUrl> released (message.getArg (0).getObject ());
        if (released)
            releaseFile (*released.get ());
    }
}

IView* FilePreviewComponent::createView (const CString& name, const Variant& data, const Rect& size)
{
    if (name != "FileInfoFrame")
        return Component::createView (name, data, size);
    // The hook runs before the frame exists, even when creating the frame then fails.
    onFrameCreated ();
    AutoPtr<IView> view = createInstance<IView> (kFrameContainerClass);
    if (!view)
        return nullptr;
    view->setSize (size, 0);
    UnknownPtr<ISubject> subject (view.get ());
    // A second frame replaces the first: only one is filled and observed.
    if (frame && subject.get () != frame)
        frame->removeObserver (this);
    frame = subject.get ();
    if (frame)
        frame->addObserver (this);
    updating = true;
    // Fills the new frame at once with the current url's panel.
    update (true);
    updating = false;
    return view.detach ();
}

void FilePreviewComponent::setFile (const IUrl& newUrl, IImage* newIcon, const String& title)
{
    // The values are stored even without a frame; update then returns early and a later createView
    // shows them.
    url.assign (newUrl);
    icon.share (newIcon);
    fileTitle = title;
    update (true);
}

void FilePreviewComponent::update (bool initial)
{
    if (!frame)
        return;
    // The frame tells of its end through "destroyed"; hold it while its children change.
    UnknownPtr<IView> frameView (frame);
    if (!frameView)
        return;

    AutoPtr<IFileInfoComponent> panel;
    // Only the first child is inspected: the frame holds a single panel view.
    if (IView* child = frameView->getChildren ().getAt (0))
    {
        UnknownPtr<IContainerView> container (child);
        UnknownPtr<IFileInfoComponent> shown (container ? container->getController () : nullptr);
        // A default panel is never reused, and a panel whose setFile refuses the url is replaced.
        if (shown && !shown->isDefault () && updateFileInfo (*shown.get ()))
            panel.share (shown.get ());
    }

    if (!panel)
    {
        // With an empty url createFileInfo answers null, so the frame is left empty and the hook
        // gets a null panel.
        frameView->getChildren ().removeAll ();
        panel = adopt (createFileInfo ());
        UnknownPtr<IViewFactory> factory (panel.get ());
        AutoPtr<IView> view;
        if (factory)
            view = adopt (factory->createView (CString ("FileInfo"), Variant (int32 (0)), Rect ()));
        if (view)
        {
            const Rect frameSize = frameView->getSize ();
            // The view fills the frame from its own origin: a frame at (50,40) sized 300 by 200
            // gives the child (0,0,300,200).
            view->setSize (Rect (0, 0, frameSize.getWidth (), frameSize.getHeight ()), 0);
            frameView->getChildren ().add (view);
        }
    }
    onFileInfoChanged (panel, initial);
}

IFileInfoComponent* FilePreviewComponent::createFileInfo ()
{
    if (url.isEmpty ())
        return nullptr;
    FileInfoRegistry* registry = FileInfoRegistry::instance ();
    IFileInfoComponent* panel = registry ? registry->createFileInfo (url) : nullptr;
    if (!panel)
        return nullptr;
    panel->setIconAndTitle (icon, fileTitle);
    // The prefix is passed only to FileInfoComponent panels; one with an empty prefix ignores it
    // and keeps its bare form name.
    if (auto* component = dynamic_cast<FileInfoComponent*> (panel))
        component->setFormPrefix (formPrefix);
    return panel;
}

bool FilePreviewComponent::updateFileInfo (IFileInfoComponent& info)
{
    if (!info.setFile (url))
        return false;
    info.setIconAndTitle (icon, fileTitle);
    return true;
}

void FilePreviewComponent::releaseFile (const IUrl& released)
{
    // Clearing the url empties the frame through update, which lets the panel drop the file.
    if (released.isEqualUrl (url, true))
        setFile (Url (), nullptr, String ());
}

} // namespace Tyx
