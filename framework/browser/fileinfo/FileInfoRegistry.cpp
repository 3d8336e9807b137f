/*
 * Process-wide list of panel factories asked in order for a url. Its fallbacks always produce a
 * panel: a package or volume panel for those roots, otherwise a default panel. The list owns its
 * factories.
 */
#include "browser/fileinfo/FileInfoRegistry.h"

#include "browser/fileinfo/FileInfoComponent.h"
#include "browser/fileinfo/FileInfoFactory.h"
#include "browser/fileinfo/PackageVolumeInfo.h"
#include "browser/fileinfo/StandardFileInfo.h"
#include "browser/fileinfo/VolumeInfoComponent.h"
#include "browser/files/UrlKind.h"
#include "core/containers/Iterator.h"
#include "tyx/core/url/IUrl.h"

namespace Tyx {

FileInfoRegistry::FileInfoRegistry ()
{
    // Factories added are held by the list, and removeAll in the destructor drops them.
    factories.setOwnsObjects (true);
}

FileInfoRegistry::~FileInfoRegistry ()
{
    factories.removeAll ();
}

tresult FileInfoRegistry::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileInfoFactory> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

void FileInfoRegistry::addFactory (FileInfoFactory* factory)
{
    // When the list refuses the factory, the caller's reference is dropped here, since addFactory
    // always takes it over.
    if (factory && !factories.add (factory))
        factory->release ();
}

bool FileInfoRegistry::removeFactory (FileInfoFactory* factory)
{
    if (!factory || !factories.remove (factory))
        return false;
    factory->release ();
    return true;
}

IFileInfoComponent* FileInfoRegistry::createFileInfo (const IUrl& url)
{
    // Checked once before the loop, so every local-only factory is judged against the same answer.
    const bool local = isLocalFile (url);
    {
        // A factory may remove itself (or another) while it is asked; the list's iterator moves on past it.
        AutoPtr<Iterator> iterator = adopt (factories.newIterator ());
        while (iterator && !iterator->done ())
        {
            auto* factory = static_cast<FileInfoFactory*> (iterator->next ());
            if (!factory || (factory->localOnly && !local))
                continue;
            // Holding a reference keeps the factory alive for its own call, even if it removes
            // itself from the list and the list releases it.
            AutoPtr<FileInfoFactory> keep;
            keep.share (factory);
            if (IFileInfoComponent* panel = factory->createFileInfo (url))
                return panel;
        }
    }

    const UrlKind kind = getUrlKind (url);
    if (kind == kPackageUrl || kind == kVolumeUrl)
    {
        // Either branch hands one reference to panel; detach below passes it to the caller.
        AutoPtr<VolumeInfoComponent> panel = kind == kPackageUrl ? adopt<VolumeInfoComponent> (new PackageVolumeInfo)
                                                                 : adopt (new VolumeInfoComponent);
        panel->setFile (url);
        return static_cast<IFileInfoComponent*> (panel.detach ());
    }
    // The reference from new is the caller's, as IFileInfoFactory requires.
    auto* panel = new DefaultFileInfo (String ("StandardFileInfo"), CString ("StandardFileInfo"));
    panel->setFile (url);
    return static_cast<IFileInfoComponent*> (panel);
}

} // namespace Tyx
