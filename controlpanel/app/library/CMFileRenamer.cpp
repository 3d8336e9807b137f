#include "controlpanel/app/library/CMFileRenamer.h"

#include "controlpanel/app/library/ILibraryBrowser.h"
#include "controlpanel/app/mixer/MixerDocuments.h"

#include "core/xml/XmlNode.h"

namespace Veltaron {

CMFileRenamer::CMFileRenamer (const Tyx::IUrl& url, ILibraryBrowser* browser)
: FileRenamer (url, true),
  browser (browser)
{
    if (browser)
        browser->retain ();
}

CMFileRenamer::~CMFileRenamer ()
{
    if (browser)
        browser->release ();
}

bool CMFileRenamer::performRename (const Tyx::String& name)
{
    // The url the rename gives: the old extension comes back only when the file had one and the name lacks it.
    Tyx::Url renamed;
    buildUrl (renamed, name);
    if (!FileRenamer::performRename (name))
        return false;
    updateDocumentName (renamed);
    return true;
}

void CMFileRenamer::updateDocumentName (const Tyx::IUrl& file)
{
    Tyx::AutoPtr<Tyx::XmlNode> root;
    if (MixerDocuments::readDocument (file, root) != MixerDocuments::kRead)
        return;
    Tyx::String title;
    file.getName (title, false);
    root->setAttribute (Tyx::String ("name"), title);
    if (MixerDocuments::writeDocument (file, *root) && browser)
        browser->refreshList ();
}

} // namespace Veltaron
