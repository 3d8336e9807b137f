#pragma once

#include "app/components/Component.h"
#include "core/messages/SignalSink.h"
#include "core/url/Url.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class IFileInfoComponent;
class IImage;
class ISubject;

/// The preview of the focused file: in its "FileInfoFrame" view it shows the "FileInfo" view of the panel the
/// registry makes for the url, reuses a panel while it takes the next url, and lets the file go when the file
/// system channel asks it to ("ReleaseFile"). GUI thread only.
class FilePreviewComponent : public Component
{
    TYX_DECLARE_CLASS (FilePreviewComponent, Component)

public:
    /// An empty prefix becomes "Tyx".
    explicit FilePreviewComponent (const String& name = String (), const CString& formPrefix = CString ());
    FilePreviewComponent (const FilePreviewComponent& other);      ///< without a frame, with a sink of its own
    ~FilePreviewComponent () override;

    Object* clone () const override { return new FilePreviewComponent (*this); }
    void notify (ISubject* subject, IMessage& message) override;
    /// "FileInfoFrame": the frame that holds the panel's view; nothing else.
    IView* createView (const CString& name, const Variant& data, const Rect& size) override;

    virtual void setFile (const IUrl& url, IImage* icon, const String& title);
    virtual IFileInfoComponent* createFileInfo ();          ///< a new panel (the caller's reference), or null
    virtual bool updateFileInfo (IFileInfoComponent& info); ///< whether the panel takes the url
    virtual void onFrameCreated () {}
    virtual void onFrameDestroyed () {}
    virtual void onFileInfoChanged (IFileInfoComponent*, bool /*initial*/) {}
    virtual void releaseFile (const IUrl& url);

    const IUrl& getUrl () const { return url; }
    IImage* getIcon () const { return icon; }
    const String& getFileTitle () const { return fileTitle; }
    const CString& getFormPrefix () const { return formPrefix; }

protected:
    MutableCString formPrefix;
    bool updating = false;
    ISubject* frame = nullptr;          ///< the "FileInfoFrame" view while it exists (observed, not retained)
    Url url;
    AutoPtr<IImage> icon;
    String fileTitle;
    SignalSink fileSystemSink;

    void update (bool initial);
    void frameDestroyed ();
};

} // namespace Tyx
