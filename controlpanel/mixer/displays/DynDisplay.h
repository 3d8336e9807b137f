#pragma once

#include "controlpanel/mixer/displays/PresetDropTarget.h"

#include "app/controls/UserControl.h"
#include "tyx/gui/Graphics.h"
#include "veltaron/DeviceInterface.h"

#include <vector>

namespace Tyx {
class IController;
class IParameter;
class IUrl;
class XmlNode;
} // namespace Tyx

namespace Veltaron {

/// The base of the gate and compressor displays: a static transfer curve (output over input level) with the
/// unity diagonal and, on a view wider than 80 pixels, a grid and draggable threshold and ratio points.
/// Parameter values are the parameters' normalised positions; a missing parameter reads 0 and is never
/// written. Subclasses name the parameters, the curve shape, the points and the range.
class DynDisplay : public Tyx::UserControl, public PresetDropTarget
{
    TYX_DECLARE_CLASS (DynDisplay, Tyx::UserControl)

public:
    static constexpr Tyx::int32 kCursorDrag = 3;    ///< the theme cursor shown while a point is held

    DynDisplay (Tyx::IController* controller = nullptr, uint64_t deviceID = 0, const Tyx::Rect& size = Tyx::Rect ());
    ~DynDisplay () override;    ///< stops observing; announces "destroyed"

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;     ///< "changed": redrawn at once
    // IUserControl
    Tyx::IUnknown* getController () override;
    Tyx::IMouseHandler* createMouseHandler (const Tyx::MouseEvent& event) override;    ///< a DynMouseHandler
    Tyx::IDragHandler* createDragHandler (const Tyx::DragEvent& event) override;       ///< a PresetDragHandler ("Kesh")
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;    ///< theme pens and brushes; starts observing
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseDown (Tyx::MouseEvent& event) override;
    bool onMouseMove (Tyx::MouseEvent& event) override;

    virtual void observeParameters (bool stop) { (void) stop; }
    virtual bool acceptsPresetParameter (Tyx::IParameter*) { return false; }
    virtual bool isEditable () { return showsPoints (); }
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
    virtual Tyx::IImage* getLitImage () { return litImage; }
    virtual Tyx::IImage* getDimImage () { return dimImage; }

    void invalidateAll ();                                  ///< the whole view
    Tyx::int32 hitTestPoint (const Tyx::Point& point);     ///< -1, 0 threshold or 1 ratio
    Tyx::Rect getPointRect (Tyx::int32 index);              ///< empty for an index outside the points
    void endDrag ();
    /// Applies a Kesh preset file's values of this section; false when the file is no preset document or
    /// cannot be opened (the highlight is cleared then too).
    bool loadPresetFile (const Tyx::IUrl& file) override;
    void applyPresetGroup (const Tyx::XmlNode& group);
    void setDropHighlight (bool state) override;          ///< redraws
    bool getDropHighlight () const { return dropHighlight; }
    Tyx::int32 getSelectedPoint () const { return selectedPoint; }
    Tyx::int32 getCursor () const { return cursor; }        ///< 0, or kCursorDrag
    uint64_t getDeviceID () const { return deviceID; }

protected:
    Tyx::IController* controller;      ///< not owned
    uint64_t deviceID;
    IDevice* device;
    Tyx::IImage* litImage = nullptr;   ///< borrowed from the theme
    Tyx::IImage* dimImage = nullptr;   ///< borrowed from the theme
    Tyx::Pen curvePen;
    Tyx::Pen diagonalPen;
    Tyx::Pen pointPen;
    Tyx::Pen gridPen;
    Tyx::SolidBrush shadeBrush;
    Tyx::SolidBrush thresholdBrush;
    Tyx::SolidBrush ratioBrush;
    Tyx::SolidBrush dropBrush;
    Tyx::int16 pointRadius = 4;
    bool dropHighlight = false;
    Tyx::Point lastPoint;
    Tyx::int32 selectedPoint = -1;
    Tyx::int32 cursor = 0;
    std::vector<Tyx::IParameter*> observed;     ///< borrowed; dropped when one announces "destroyed"

    Tyx::Rect getClient () const;                                   ///< (0, 0, w, h)
    Tyx::IParameter* findParameter (const char* name) const;       ///< through the controller; or null
    double readValue (const char* name) const;                      ///< 0 when missing
    void moveValue (const char* name, Tyx::int32 delta);            ///< += delta/255, with notification
    /// Adds or removes the display as observer of one parameter.
    void observeParameter (Tyx::IParameter* parameter, bool stop);
};

} // namespace Veltaron
