#include "browser/fileinfo/FileInfoFactory.h"

namespace Tyx {

// Answers IFileInfoFactory for the factory itself and passes any other interface to Object.
tresult FileInfoFactory::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileInfoFactory> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

} // namespace Tyx
