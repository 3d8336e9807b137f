/*
 * Matches a file node against the url it was made with. Parameters count in the comparison.
 */
#include "browser/filenodes/FileNodeRecognizer.h"

#include "browser/filenodes/FileNode.h"

namespace Tyx::Browsable {

tresult FileNodeRecognizer::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IRecognizer> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool FileNodeRecognizer::recognize (IUnknown* object)
{
    auto* node = Tyx::unknownCast<FileNode> (object);
    // False for a null object, for an object that is not a file node and for a node without a url.
    return node && node->getUrl () && url.isEqualUrl (*node->getUrl (), true);
}

} // namespace Tyx::Browsable
