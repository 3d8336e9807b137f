/*
 * A folder node with a translatable title. It sets the url only when one is given, and sets the
 * url filter in every case.
 */
#include "browser/filenodes/TranslatedDirectoryNode.h"

namespace Tyx::Browsable {

TranslatedDirectoryNode::TranslatedDirectoryNode (Url* url, IUrlFilter* filter)
{
    if (url)
        setUrl (url);
    setUrlFilter (filter);
}

} // namespace Tyx::Browsable
