/*
 * Base information panel: a component with an image parameter "fileIcon", answering
 * IFileInfoComponent, whose only view, "FileInfo", is made by the current theme from the prefixed
 * form name with the panel as its controller. Its IFileInfoComponent methods take nothing and
 * return false, so a preview never keeps one for a new url. The file-system check isLocalFile
 * decides which registry factories are asked.
 */
#include "browser/fileinfo/FileInfoComponent.h"

#include "tyx/app/params/IImageProvider.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/ITheme.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (FileInfoComponent, Component);

bool isLocalFile (const IUrl& url)
{
    // Without a file system every url counts as non-local, so the registry skips local-only
    // factories.
    IFileSystem* fileSystem = GetFileSystem ();
    return fileSystem && fileSystem->isLocal (url);
}

FileInfoComponent::FileInfoComponent (const String& name, const CString& formName)
    : Component (name), formName (formName), formPrefix ("Tyx")
{
    // The parameter list owns the provider; the pointer kept here only reaches into it.
    icon = parameters.addImage (CString ("fileIcon"), kFileIcon);
}

FileInfoComponent::FileInfoComponent (const FileInfoComponent& other)
    : Component (other), formName (other.formName), formPrefix (other.formPrefix)
{
    // The component copy shares the parameters, the "fileIcon" one with them.
    IParameter* shared = parameters.findByTag (kFileIcon);
    icon = shared ? UnknownPtr<IImageProvider> (shared).get () : nullptr;
}

tresult FileInfoComponent::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileInfoComponent> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

Object* FileInfoComponent::clone () const
{
    return new FileInfoComponent (*this);
}

MutableCString FileInfoComponent::getFullFormName () const
{
    // With prefix "Tyx" and form "StandardFileInfo" the result is "Tyx/StandardFileInfo"; with an
    // empty prefix it is just "StandardFileInfo".
    if (formPrefix.isEmpty ())
        return formName;
    MutableCString name (formPrefix);
    name.append ("/");
    name.append (formName);
    return name;
}

IView* FileInfoComponent::createView (const CString& name, const Variant&, const Rect&)
{
    if (name != "FileInfo")
        return nullptr;
    ITheme* theme = getTheme ();
    if (!theme)
        return nullptr;
    // The panel is the view's controller, which is how a preview later finds the shown panel again
    // from its container view.
    return theme->createView (getFullFormName ().str (), static_cast<IController*> (this), 0);
}

void FileInfoComponent::setFormPrefix (const CString& prefix)
{
    if (!formPrefix.isEmpty ())
        formPrefix = prefix;
}

// Returning false makes a preview replace this panel on every new url instead of reusing it.
bool FileInfoComponent::setFile (const IUrl&)
{
    return false;
}

bool FileInfoComponent::isDefault ()
{
    return false;
}

bool FileInfoComponent::setIconAndTitle (IImage*, const String&)
{
    return false;
}

} // namespace Tyx
