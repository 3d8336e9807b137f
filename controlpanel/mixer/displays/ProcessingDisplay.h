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

/// The base of the EQ and dynamics displays: a control a strip or the Kesh page makes with itself as
/// controller. It reads and observes the controller's parameters by name, draws with the theme's shared pens,
/// tracks a press with one mouse handler, and takes Kesh preset files dropped on it, applying the part of the
/// file that belongs to the display. A double click on a display that cannot be edited toggles the mixer's
/// detail page.
class ProcessingDisplay : public Tyx::UserControl, public PresetDropTarget
{
    TYX_DECLARE_CLASS (ProcessingDisplay, Tyx::UserControl)

public:
    static constexpr Tyx::int32 kCursorDrag = 3; ///< the theme cursor shown while a point is held

    /// The path word is what a dropped file's path must hold, a literal (not copied).
    ProcessingDisplay (Tyx::IController* controller, uint64_t deviceID, const Tyx::Rect& size,
                       const char* presetPathWord);
    ~ProcessingDisplay () override; ///< stops observing; announces "destroyed"

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override; ///< "changed", "destroyed" of parameters
    // IUserControl
    Tyx::IUnknown* getController () override;
    Tyx::IMouseHandler* createMouseHandler (const Tyx::MouseEvent& event) override; ///< a DisplayMouseHandler
    Tyx::IDragHandler* createDragHandler (const Tyx::DragEvent& event) override;    ///< a PresetDragHandler
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override; ///< the shared pens and brushes; starts observing

    /// Starts or stops observing the display's parameters; nothing by default.
    virtual void observeParameters (bool stop) { (void)stop; }
    /// A preset's parameter (never null) that this display applies; none by default.
    virtual bool acceptsPresetParameter (Tyx::IParameter* parameter) { return ((void)parameter, false); }
    /// The display takes presses on its points; otherwise a double click opens the detail page.
    virtual bool isEditable () { return false; }
    virtual Tyx::IImage* getLitImage () { return litImage; }
    virtual Tyx::IImage* getDimImage () { return dimImage; }
    /// After the mouse handler's release: ends the drag; the EQ displays take the release as a mouse-up first.
    virtual void releaseDrag (Tyx::MouseEvent& event) { ((void)event, endDrag ()); }
    virtual void endDrag () {}

    void invalidateAll (); ///< the whole view
    /// Applies a Kesh preset file's values of this display; false when the file is no preset document or
    /// cannot be opened. The highlight is cleared unless the file was no preset at all.
    bool loadPresetFile (const Tyx::IUrl& file) override;
    /// The group's values that acceptsPresetParameter takes, set with notification.
    void applyPresetGroup (const Tyx::XmlNode& group);
    void setDropHighlight (bool state) override; ///< redraws
    bool getDropHighlight () const { return dropHighlight; }
    Tyx::int32 getCursor () const { return cursor; } ///< 0, or kCursorDrag
    uint64_t getDeviceID () const { return deviceID; }

protected:
    Tyx::IController* controller; ///< not owned
    uint64_t deviceID;
    IDevice* device;
    Tyx::IImage* litImage = nullptr; ///< borrowed from the theme
    Tyx::IImage* dimImage = nullptr; ///< borrowed from the theme
    Tyx::Pen curvePen;
    Tyx::Pen shadePen; ///< the EQ's shade lines, the dynamics' diagonal
    Tyx::Pen pointPen;
    Tyx::Pen gridPen;
    Tyx::SolidBrush shadeBrush;
    Tyx::SolidBrush dropBrush;
    Tyx::int16 pointRadius = 4;
    bool dropHighlight = false;
    Tyx::Point lastPoint;
    Tyx::int32 cursor = 0;
    std::vector<Tyx::IParameter*> observed; ///< borrowed; dropped when one announces "destroyed"

    /// A parameter the display observes changed.
    virtual void parameterChanged (Tyx::IParameter& parameter) { (void)parameter; }
    /// A parameter the display observed went (it is no longer in `observed`).
    virtual void parameterGone () {}

    Tyx::Rect getClient () const;                                             ///< (0, 0, w, h)
    Tyx::IParameter* findParameter (const char* name) const;                  ///< through the controller; or null
    static double valueOf (Tyx::IParameter* parameter);                       ///< 0 for null
    static void setParameterValue (Tyx::IParameter* parameter, double value); ///< with notification; null: nothing
    /// Adds or removes the display as observer of one parameter (null: nothing), once each.
    void observeParameter (Tyx::IParameter* parameter, bool stop);
    void stopObserving (); ///< every parameter observed
    /// A press on a display that cannot be edited: a double click toggles the mixer's detail page. True when
    /// the press ends here (the display is not editable).
    bool pressWithoutEditing (Tyx::MouseEvent& event);
    /// The point within 5 pixels of a point's rectangle.
    static bool isNearPoint (const Tyx::Rect& point, const Tyx::Point& where);

private:
    const char* presetPathWord;
};

} // namespace Veltaron
