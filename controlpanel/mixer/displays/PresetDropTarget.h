#pragma once

namespace Tyx {
class IUrl;
}

namespace Veltaron {

/// A display that takes Kesh preset files dropped on it: it lights up while one is over it and applies its own
/// part of the file on the drop.
class PresetDropTarget
{
public:
    /// Applies the file's values that belong to the display; false when it is no preset document.
    virtual bool loadPresetFile (const Tyx::IUrl& file) = 0;
    virtual void setDropHighlight (bool state) = 0;    ///< redraws

protected:
    ~PresetDropTarget () = default;     // never deleted through this side
};

} // namespace Veltaron
