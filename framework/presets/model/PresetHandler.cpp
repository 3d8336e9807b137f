/*
 * Answers IPresetFileHandler for the base handler, and gives every handler that keeps getFileType
 * one shared invalid file type.
 */
#include "presets/model/PresetHandler.h"

#include "tyx/core/filetypes/FileType.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PresetHandler, Object);

tresult PresetHandler::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IPresetFileHandler> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

const FileType& PresetHandler::getFileType ()
{
    // A function-local static, made on the first call; every call returns the same reference.
    static const FileType none;
    return none;
}

} // namespace Tyx
