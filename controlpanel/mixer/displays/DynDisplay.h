#pragma once

#include "controlpanel/mixer/displays/ProcessingDisplay.h"

#include <initializer_list>

namespace Veltaron {

/// The base of the gate and compressor displays: a static transfer curve (output over input level) with the
/// unity diagonal and, on a view wider than 80 pixels, a grid and draggable threshold and ratio points.
/// Parameter values are the parameters' normalised positions; a missing parameter reads 0 and is never
/// written. Subclasses name the parameters, the curve shape, the points and the range; a change of any
/// observed parameter redraws at once. Kesh preset files dropped on it need "Kesh" in their path.
class DynDisplay : public ProcessingDisplay
{
    TYX_DECLARE_CLASS (DynDisplay, ProcessingDisplay)

public:
    DynDisplay (Tyx::IController* controller = nullptr, uint64_t deviceID = 0, const Tyx::Rect& size = Tyx::Rect ());

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;    ///< the point brushes, then the shared theme
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseDown (Tyx::MouseEvent& event) override;
    bool onMouseMove (Tyx::MouseEvent& event) override;
    // ProcessingDisplay
    bool isEditable () override { return showsPoints (); }
    void endDrag () override;

    virtual bool showsPoints ();                    ///< the view is wider than 80 pixels
    virtual Tyx::int32 countPoints () { return 1; }
    virtual bool usesGateCurve () { return true; }
    virtual bool showsGrid () { return showsPoints (); }
    virtual double getRange () { return 56.0; }     ///< dB across the view
    virtual double getRatioPosition () { return 0.; }
    virtual double getThresholdPosition () { return 1.0; }
    virtual double getSoftKnee () { return 0.; }
    virtual void moveRatio (Tyx::int32 delta) { (void) delta; }
    virtual void moveThreshold (Tyx::int32 delta) { (void) delta; }
    virtual Tyx::IParameter* getOnParameter () { return nullptr; }

    Tyx::int32 hitTestPoint (const Tyx::Point& point);     ///< -1, 0 threshold or 1 ratio
    Tyx::Rect getPointRect (Tyx::int32 index);              ///< empty for an index outside the points
    Tyx::int32 getSelectedPoint () const { return selectedPoint; }

protected:
    Tyx::SolidBrush thresholdBrush;
    Tyx::SolidBrush ratioBrush;
    Tyx::int32 selectedPoint = -1;

    // ProcessingDisplay
    void parameterChanged (Tyx::IParameter& parameter) override;  ///< redrawn at once

    double readValue (const char* name) const;                      ///< 0 when missing
    void moveValue (const char* name, Tyx::int32 delta);            ///< += delta/255, with notification
    /// Adds or removes the display as observer of the controller's parameters of the names.
    void observeNamed (std::initializer_list<const char*> names, bool stop);
};

} // namespace Veltaron
