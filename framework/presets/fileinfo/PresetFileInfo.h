#pragma once

#include "browser/fileinfo/FileInfoFactory.h"
#include "browser/fileinfo/StandardFileInfo.h"

namespace Tyx {

class IPreset;
class PresetFileRegistry;

/// The information panel of a preset file: the standard entries (name, path, type, size, date) and the preset's
/// name, description, plug-in class name and creator, each text with a "has..." switch the form can show or hide
/// by. Its form is the product theme's "PresetFileInfo". Opening the preset goes through the registry, so a file
/// of a preset folder that the preset store does not know yet becomes known.
class PresetFileInfo : public StandardFileInfo
{
    TYX_DECLARE_CLASS (PresetFileInfo, StandardFileInfo)

public:
    enum Tags : int32
    {
        kPresetName = 100,
        kDescription = 101,
        kHasDescription = 102,
        kClassName = 103,
        kHasClassName = 104,
        kCreator = 105,
        kHasCreator = 106
    };

    /// Opens presets through the registry (borrowed; the process-wide one when null).
    explicit PresetFileInfo (PresetFileRegistry* registry = nullptr);
    PresetFileInfo (const PresetFileInfo& other) = default;

    Object* clone () const override { return new PresetFileInfo (*this); }

    /// False for a url that is no local file or that no handler opens (nothing set then); else every entry; true.
    bool setFile (const IUrl& url) override;

    /// A panel is made for a url: a file (not a folder) whose type a handler of the registry knows.
    static bool handles (const IUrl& url, PresetFileRegistry* registry);

private:
    PresetFileRegistry* registry;

    PresetFileRegistry& getRegistry () const;
};

/// The information panels of one class T: a T, given the registry, for each url that T::handles and whose file
/// the T could be set to; asked only for local files.
template <class T>
class TFileInfoFactory : public FileInfoFactory
{
public:
    /// The registry is borrowed; the process-wide one when null.
    explicit TFileInfoFactory (PresetFileRegistry* registry = nullptr) : registry (registry) { localOnly = true; }

    IFileInfoComponent* createFileInfo (const IUrl& url) override
    {
        if (!T::handles (url, registry))
            return nullptr;
        // A file its handler cannot open gets no panel of T: the registry's standard panel shows it instead.
        auto panel = makeAuto<T> (registry);
        if (!panel->setFile (url))
            return nullptr;
        IFileInfoComponent* answer = panel;
        answer->retain ();
        return answer;
    }

private:
    PresetFileRegistry* registry;
};

} // namespace Tyx
