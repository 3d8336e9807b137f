#pragma once

#include "app/components/Component.h"
#include "browser/fileinfo/IFileInfoComponent.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class IImageProvider;

/// The file system's answer whether the url is a local file.
bool isLocalFile (const IUrl& url);

/// The base of information panels: a component whose "FileInfo" view is the theme form prefix + "/" + form
/// name, with the image parameter "fileIcon".
class FileInfoComponent : public Component, public IFileInfoComponent
{
    TYX_DECLARE_CLASS (FileInfoComponent, Component)

public:
    enum Tags : int32 { kFileIcon = 1 };

    explicit FileInfoComponent (const String& name = String (), const CString& formName = CString ());
    FileInfoComponent (const FileInfoComponent& other);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    Object* clone () const override;

    // IViewFactory
    /// "FileInfo" only: the form from the current theme with this panel as controller; none without a theme.
    IView* createView (const CString& name, const Variant& data, const Rect& size) override;

    /// An empty prefix stays empty, so such a panel keeps its bare form name whatever a preview hands it.
    virtual void setFormPrefix (const CString& prefix);
    bool setFile (const IUrl& url) override;                                  ///< false: takes nothing
    bool isDefault () override;                                               ///< false
    bool setIconAndTitle (IImage* icon, const String& title) override;        ///< false

    const CString& getFormName () const { return formName; }
    const CString& getFormPrefix () const { return formPrefix; }
    /// The form the "FileInfo" view is made from.
    MutableCString getFullFormName () const;

protected:
    MutableCString formName;
    MutableCString formPrefix;
    IImageProvider* icon = nullptr;     ///< the "fileIcon" parameter, owned by the parameter list
};

} // namespace Tyx
