#pragma once

#include "browser/fileops/Renamer.h"
#include "core/url/Url.h"

namespace Tyx {

/// Renames a file or folder in its own folder: the "Show Extension" switch (when offered) shows or hides the
/// extension in the field, the entered name is made a legal file name, and the file system renames without
/// ever replacing. The control application's preset renamer derives from it.
class FileRenamer : public Renamer
{
public:
    FileRenamer (const IUrl& url, bool offerShowExtension);

    /// A new URL of the entered name (the caller releases it), after a successful dialog.
    Url* createNewUrl () const;
    /// The URL the name gives: a sibling of the renamer's URL of its kind, with the old extension when hidden.
    void buildUrl (Url& out, const String& name) const;

    const Url& getUrl () const { return url; }

    // Renamer
    bool nameExists (const String& name) override;
    bool performRename (const String& name) override;

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;

protected:
    Url url;
    bool offerShowExtension;
    bool showExtension = false;
};

} // namespace Tyx
