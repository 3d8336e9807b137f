#pragma once

namespace Tyx {
class IUrl;
}

namespace Veltaron {

class DropPanel;

/// Whoever takes the files dropped on a drop panel; the panel does not own it.
class IDropPanelOwner
{
public:
    /// A file was dropped on the panel; the answer is the drop's.
    virtual bool onPanelDrop (DropPanel* panel, const Tyx::IUrl& url) = 0;

protected:
    ~IDropPanelOwner () = default;
};

} // namespace Veltaron
