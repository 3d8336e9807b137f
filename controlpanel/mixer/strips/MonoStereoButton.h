#pragma once

#include "app/controls/UserControl.h"
#include "core/objects/ObservedPtr.h"
#include "tyx/app/params/IParameter.h"

namespace Devices {

/// A two-frame button that switches a parameter between off and on (the strips give it their "link").
class MonoStereoButton : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (MonoStereoButton, Tyx::UserControl)

public:
    explicit MonoStereoButton (const Tyx::Rect& size = Tyx::Rect (), Tyx::IParameter* parameter = nullptr);
    ~MonoStereoButton () override;                  ///< observation ends

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;  ///< "changed": redrawn
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< "buttonimage" and its size
    void draw (Tyx::ViewEvent& event) override;     ///< frame 1 on, else 0
    bool onMouseDown (Tyx::MouseEvent& event) override;

private:
    Tyx::ObservedPtr<Tyx::IParameter> parameter;    ///< not retained: the strip owns it and may go first
    Tyx::IImage* image = nullptr;           ///< borrowed from the theme
};

} // namespace Devices
