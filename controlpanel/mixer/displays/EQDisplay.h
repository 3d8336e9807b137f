#pragma once

#include "controlpanel/mixer/displays/ProcessingDisplay.h"
#include "controlpanel/mixer/numerics/EQBandRecord.h"

#include "core/objects/ObservedPtr.h"

#include <vector>

namespace Veltaron {

/// The small EQ curve of a channel strip: the summed magnitude response of the bands over a logarithmic
/// 20 Hz .. 20 kHz axis, shaded towards the 0 dB line. It owns the bands' filter coefficients, which the strip
/// passes on to the device, reads and writes the EQ parameters by name through its controller and redraws on
/// the mixer's refresh only. A double click toggles the mixer's detail page; a dropped Kesh preset (from a
/// "/Kesh/" folder) applies its EQ values.
class EQDisplay : public ProcessingDisplay
{
    TYX_DECLARE_CLASS (EQDisplay, ProcessingDisplay)

public:
    static constexpr Tyx::int32 kSlots = 8;             ///< band slots, computed below the band count only
    static constexpr Tyx::int32 kColumns = 1026;        ///< response columns; a wider view draws over these

    /// Table rows of the EQ parameter names.
    enum Row : Tyx::int32
    {
        kOnRow,
        kGainRow,
        kFrequencyRow,
        kQRow,
        kHighQRow,
        kShelfRow,
        kRowCount
    };

    EQDisplay (Tyx::IController* controller = nullptr, uint64_t deviceID = 0, const Tyx::Rect& size = Tyx::Rect ());

    /// The name of a table cell, "dontfindme" where the column has no such control; null outside the table.
    static const char* getParameterName (Tyx::int32 row, Tyx::int32 column);

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;    ///< theme images, the band and bold grid colours, the shared theme
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseDown (Tyx::MouseEvent& event) override;
    bool onMouseMove (Tyx::MouseEvent& event) override;
    bool onMouseUp (Tyx::MouseEvent& event) override;
    bool onMouseWheel (Tyx::MouseEvent& event) override;
    // ProcessingDisplay
    void observeParameters (bool stop) override;    ///< the table's cells and "eqOn"; every band dirty
    /// A preset's parameter that this display applies: of a band below the count, or the EQ switch.
    bool acceptsPresetParameter (Tyx::IParameter* parameter) override;
    bool isEditable () override { return showsBandPoints (); }
    void releaseDrag (Tyx::MouseEvent& event) override;  ///< a mouse-up, then the end of the drag
    void endDrag () override;

    /// The refresh of the mixer's tick: recomputes dirty bands and redraws; true when the rate changed. A rate
    /// that is not finite and positive is the unknown rate, 48000 Hz.
    bool setSampleRate (float rate);
    /// Recomputes one band slot from the getters; false (the slot all zero) for a band at or above the count.
    bool computeBandCoefficients (Tyx::int32 band);
    /// A band slot (byte 40 always 0 here); slot 0 for a band outside 0..7.
    const EQBandRecord& getBandSlot (Tyx::int32 band) const;
    bool hasCoefficients () const { return coefficientsValid; }   ///< some band was computed once

    virtual void changeSampleRate (float rate);     ///< stores it; every band dirty
    virtual void invalidateBands ();                ///< every band dirty
    virtual bool shadesToBottom () { return true; }
    virtual bool switchesBandOnWhenPressed () { return true; }
    virtual bool switchesBandOffOnClick () { return true; }
    virtual bool pressTogglesEQ () { return false; }
    virtual bool doubleClickTogglesEQ () { return false; }
    virtual bool shadesToZeroLine () { return true; }
    virtual bool showsBandPoints () { return false; }
    virtual bool showsGrid () { return showsBandPoints (); }
    virtual Tyx::int32 countBands ();               ///< 3 or 4, from the device information
    virtual double getBandGain (Tyx::int32 band);             ///< dB
    virtual double getBandGainNormalized (Tyx::int32 band);   ///< the gain parameter's value
    virtual double getBandFrequency (Tyx::int32 band);        ///< Hz
    virtual double getBandPosition (Tyx::int32 band);         ///< the point's place on the axis, 0..1
    virtual double getBandQ (Tyx::int32 band);
    virtual Tyx::uint32 getBandType (Tyx::int32 band);        ///< 0 low shelf, 1 high shelf, 2 peak
    virtual float getSampleRate ();                           ///< Hz
    virtual Tyx::int32 getBandColumn (Tyx::int32 band);       ///< the parameter column of a band
    virtual bool isBandOn (Tyx::int32 band);
    virtual void switchBandOn (Tyx::int32 band);
    virtual void switchBandOff (Tyx::int32 band);
    virtual bool stepBandGain (Tyx::int32 band, Tyx::int32 direction);
    virtual bool stepBandFrequency (Tyx::int32 band, Tyx::int32 direction);
    virtual bool stepBandQ (Tyx::int32 band, Tyx::int32 direction);       ///< the high-Q switch; false without one
    virtual bool stepBandShelf (Tyx::int32 band, Tyx::int32 direction);   ///< the shelf switch; false without one
    virtual void setBandGainFromY (Tyx::int32 band, Tyx::int32 y);
    virtual void setBandFrequencyFromX (Tyx::int32 band, Tyx::int32 x);
    virtual bool isEQOn ();                                   ///< "eqOn" is not 0; true without it
    virtual double getGainRange () { return 20.0; }           ///< dB, each way
    virtual double getMaxBandGain () { return 15.0; }         ///< dB
    virtual double getMinFrequency () { return 20.0; }        ///< Hz
    virtual double getMaxFrequency () { return 20000.0; }     ///< Hz
    virtual Tyx::IParameter* getEQOnParameter ();             ///< "eqOn", or null
    virtual Tyx::IImage* getBandPointImage () { return nullptr; }

    /// The point of a band (centre ± radius); empty for a band outside the count.
    Tyx::Rect getBandPointRect (Tyx::int32 band);
    /// The band under a point: the points from the last, else equal columns; -1 for none.
    Tyx::int32 hitTestBand (const Tyx::Point& point);

    Tyx::int16 getLitState () const { return litState; }                    ///< -1, or the last EQ-on state seen
    Tyx::int32 getSelectedBand () const { return selectedBand; }
    const Tyx::int16* getCurve () const { return curve.data (); }          ///< kColumns pixel offsets
    const Tyx::int16* getResponse (Tyx::int32 band) const;                 ///< kColumns, or null outside 0..7
    bool isBandDirty (Tyx::int32 band) const { return band >= 0 && band < kSlots && dirty[band]; }

protected:
    DeviceInfoRecord deviceInfo;
    float sampleRate = 48000.f;
    Tyx::Pen boldGridPen;
    Tyx::SolidBrush pointBrushes[kSlots];
    Tyx::int16 litState = -1;
    bool dirty[kSlots] = {};
    EQBandRecord slots[kSlots];
    bool coefficientsValid = false;
    std::vector<std::vector<Tyx::int16>> responses;
    std::vector<Tyx::int16> curve;
    bool observing = false;
    /// The controller's parameters of the table and "eqOn", found by name once: the tick reads them on every
    /// refresh. Each becomes null when its parameter goes; an attached display, which hears of that, finds them
    /// by name again on its next read, so a parameter that took the name is read instead.
    Tyx::ObservedPtr<Tyx::IParameter> cells[kRowCount][4];
    Tyx::ObservedPtr<Tyx::IParameter> eqOnParameter;
    bool resolved = false;
    Tyx::Point pressPoint;
    Tyx::int32 selectedBand = -1;
    bool selectedWasOn = false;

    // ProcessingDisplay
    void parameterChanged (Tyx::IParameter& parameter) override;  ///< its band is dirty; the switch: relit
    void parameterGone () override;                                ///< a parameter of the same name may come

    /// Finds the table's parameters and "eqOn" by name (again) when they are not found yet.
    void resolveParameters ();
    /// The parameter of a table cell, found once; null outside the table or without it.
    Tyx::IParameter* cellParameter (Tyx::int32 row, Tyx::int32 column);
    void recomputeDirtyBands ();
    void computeBandResponse (Tyx::int32 band);
    void sumResponses ();
    Tyx::int32 findBandOfParameter (Tyx::IParameter* parameter);
    /// The parameter of a table cell for a band's column, or null.
    Tyx::IParameter* findBandParameter (Tyx::int32 row, Tyx::int32 band);
    const double* getColumnTable (Tyx::int32 band);
};

} // namespace Veltaron
