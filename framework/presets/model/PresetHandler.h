/*
 * Declares a handler whose every IPresetFileHandler method answers false, zero, null or an empty
 * type, so a subclass overrides only what its file type supports.
 */
#pragma once

#include "core/objects/Object.h"
#include "presets/model/IPreset.h"

namespace Tyx {

/// A preset file handler that answers nothing: the base of real handlers.
class PresetHandler : public Object, public IPresetFileHandler
{
    TYX_DECLARE_CLASS (PresetHandler, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    // Both bases' reference counting resolves to Object's single count.
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IPresetFileHandler
    int32 getFlags () override { return 0; }
    bool canHandle (IUnknown*) override { return false; }
    [[nodiscard]] bool getWriteLocation (IUrl&, IAttributeList*) override { return false; }
    bool getReadLocation (IUrl&, IAttributeList*, int32) override { return false; }
    bool getSubFolder (String&, IAttributeList*) override { return false; }
    const FileType& getFileType () override;            ///< one shared empty (invalid) type
    IPreset* openPreset (const IUrl&) override { return nullptr; }
    IPreset* createPreset (const IUrl&, IUnknown*) override { return nullptr; }

    // A subclass that does not override clone is cloned into a plain PresetHandler.
    Object* clone () const override { return new PresetHandler; }
};

} // namespace Tyx
