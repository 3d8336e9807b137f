// The mixer numerics as the program computes them, one answer line per request line on standard input, for the
// independent model in mixer_model.py to check. Requests (numbers in any form strtod reads):
//   biquad TYPE GAIN FREQ Q RATE      -> the six normalised coefficients as 48 hex digits, little-endian
//   fmt NAME VALUE                    -> "ok TEXT" or "fail"; NAME as in makeFormatter
//   samplerate RATE                   -> the sample-rate text
//   hpftable 14|18                    -> 256 float bit patterns (hex)
//   eqtable INDEX                     -> 256 doubles (%.17g)
//   fader n|p X / fader d FROM TO X   -> positionToValue, valueToPosition, applyDelta (%.17g)
//   scale MODE db|amp|pos|curve X     -> toDb, toAmplitude, toPosition (float bits), positionToValue (%.17g)
//   ticks MODE LEVEL                  -> the tick count, then every tick position 0..count (float bits)
//   metertable                        -> the 512 entries of the meter byte table (float bits)
//   meterbyte X                       -> the remote meter byte of a linear level
//   meter CH REV DECAY PEAK POST GAIN HEIGHT LEVELS...
//                                     -> per tick "shown hold bar holdpixel" of each channel (float bits for
//                                        levels) and the view's invalidations so far, ticks joined by ";".
//                                        DECAY, PEAK, POST, GAIN below 0: no option / no gain source.
//   eqdraw small|big BANDS W H RATE DROP NAME=VALUE...
//                                     -> the recorded draw calls of an EQ display of W x H on a BANDS-band device
//                                        after one refresh at RATE, joined by "|"; every parameter named is a
//                                        float 0..1, the others are missing. DROP 1 sets the drop highlight.
//   dyndraw gate|comp W H DROP NAME=VALUE...
//                                     -> the recorded draw calls of a gate or compressor display, as eqdraw.
// The displays draw with the pens and brushes of kPalette (no theme is loaded), so the calls name what drew them.

#include "app/components/Component.h"
#include "app/params/FloatParam.h"
#include "app/params/IntParam.h"
#include "app/params/ParamList.h"
#include "controlpanel/app/shared/DeviceMeter.h"
#include "controlpanel/app/shared/MediaFormatters.h"
#include "controlpanel/app/shared/MeterOptions.h"
#include "controlpanel/app/shared/MeterScale.h"
#include "controlpanel/mixer/displays/CompDisplay.h"
#include "controlpanel/mixer/displays/EQDisplayBig.h"
#include "controlpanel/mixer/displays/GateDisplay.h"
#include "controlpanel/mixer/meters/MeterTick.h"
#include "controlpanel/mixer/numerics/EQBandRecord.h"
#include "controlpanel/mixer/numerics/FaderCurve.h"
#include "controlpanel/mixer/numerics/FrequencyTables.h"
#include "controlpanel/mixer/numerics/MeterCurve.h"
#include "controlpanel/mixer/numerics/MeterFormatters.h"
#include "controlpanel/mixer/numerics/StripFormatters.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Tyx;

namespace {

std::string hexFloat (float value)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%08x", std::bit_cast<uint32> (value));
    return text;
}

std::string decimal (double value)
{
    char text[40];
    std::snprintf (text, sizeof (text), "%.17g", value);
    return text;
}

std::string ascii (const String& text)
{
    char buffer[512] = {};
    text.toASCII (buffer, sizeof (buffer));
    return buffer;
}

AutoPtr<IFormatter> makeFormatter (const std::string& name, Devices::MeterScale& scale)
{
    using namespace Veltaron;
    if (name == "FaderGain") return makeAuto<Media::Format::FaderGain> ();
    if (name == "Gain") return makeAuto<Media::Format::Gain> ();
    if (name == "StereoPan") return makeAuto<Media::Format::StereoPan> ();
    if (name == "EQGain") return makeAuto<EQGainFormatter> ();
    if (name == "HPF") return makeAuto<HPFFormatter> ();
    if (name == "HPF16M") return makeAuto<HPFFormatter16M> ();
    if (name == "EQQ") return makeAuto<EQQFormatter> ();
    if (name == "CompThresh") return makeAuto<CompThreshFormatter> ();
    if (name == "CompRatio") return makeAuto<CompRatioFormatter> ();
    if (name == "CompAttack") return makeAuto<CompAttackFormatter> ();
    if (name == "CompRelease16") return makeAuto<CompReleaseFormatter16> ();
    if (name == "CompRelease24") return makeAuto<CompReleaseFormatter24> ();
    if (name == "CompGain") return makeAuto<CompGainFormatter> ();
    if (name == "LimThresh") return makeAuto<LimThreshFormatter> ();
    if (name == "GateKeyFltr") return makeAuto<GateKeyFltrFormatter> ();
    if (name == "GateThresh") return makeAuto<GateThreshFormatter> ();
    if (name == "GateRange") return makeAuto<GateRangeFormatter> ();
    if (name == "GateAttack") return makeAuto<GateAttackFormatter> ();
    if (name == "GateRelease") return makeAuto<GateReleaseFormatter> ();
    if (name == "LevelHold") return makeAuto<Devices::LevelHoldFormatter> ();
    int column = 0, bands = 0, mode = 0;
    if (std::sscanf (name.c_str (), "EQFreq:%d:%d", &column, &bands) == 2)
        return makeAuto<EQFreqFormatter> (column, bands);
    if (std::sscanf (name.c_str (), "LevelMeter:%d", &mode) == 1)
    {
        scale.init (Devices::MeterScale::kFullRange, 0);
        scale.setMode (mode);
        return makeAuto<Devices::LevelMeterFormatter> (&scale);
    }
    return {};
}

std::string runMeter (std::istringstream& in)
{
    int channels = 1, reverse = 0;
    double decay = -1, peak = -1, post = -1, gain = -1, height = 100;
    in >> channels >> reverse >> decay >> peak >> post >> gain >> height;
    std::vector<double> levels;
    for (double level; in >> level;)
        levels.push_back (level);

    auto decayOption = makeAuto<IntParam> (0, 3, CString ("meterdecaymenu"));
    auto peakOption = makeAuto<IntParam> (0, 1, CString ("MeterPeakHold"));
    auto postOption = makeAuto<IntParam> (0, 1, CString ("MeterPostFader"));
    auto fader = makeAuto<FloatParam> (0.0, 2.0, CString ("fader"));
    decayOption->setValue (Variant (static_cast<int64> (decay)), false);
    peakOption->setValue (Variant (static_cast<int64> (peak)), false);
    postOption->setValue (Variant (static_cast<int64> (post)), false);
    fader->setValue (Variant (gain), false);
    Devices::MeterOptions::publish (decay >= 0 ? decayOption.get () : nullptr, peak >= 0 ? peakOption.get () : nullptr,
                                    post >= 0 ? postOption.get () : nullptr);

    auto* meter = new Devices::DeviceMeter (channels, Rect (0, 0, 10, static_cast<int32> (height)));
    AutoPtr<IView> view = adopt (meter->getView ());
    if (gain >= 0)
        meter->setGainSource (fader, Devices::DeviceMeter::kStripGainFactor);
    meter->setReverse (reverse);
    std::string out;
    for (size_t i = 0; i + 1 < levels.size (); i += 2)
    {
        meter->setLevels (static_cast<float> (levels[i]), static_cast<float> (levels[i + 1]));
        for (int32 c = 0; c < meter->getChannelCount (); c++)
            out += hexFloat (meter->getShown (c)) + " " + hexFloat (meter->getHold (c)) + " "
                   + std::to_string (meter->getBarPixel (c)) + " " + std::to_string (meter->getHoldPixel (c)) + " ";
        out += std::to_string (view ? view->countInvalidations () : -1) + ";";
    }
    Devices::MeterOptions::clear (decayOption, peakOption, postOption);
    return out;
}

// The colours the displays draw with, one per pen or brush, so a recorded call says which one drew it.
const Color kGrid (1, 0, 0), kBoldGrid (2, 0, 0), kCurve (3, 0, 0), kShade (4, 0, 0), kPointPen (5, 0, 0);
const Color kShadeBrush (6, 0, 0), kDrop (7, 0, 0), kDiagonal (8, 0, 0), kThreshold (9, 0, 0), kRatio (10, 0, 0);
Color pointColor (int32 band)
{
    return Color (uint8 (20 + band), 0, 0, 200);
}

/// The parameters a display finds by name: floats 0..1 with the names the displays ask for.
class NamedParameters : public Component
{
public:
    NamedParameters () : Component (String ("numerics")) {}

    /// Adds or sets the parameter of a known name; false for a name no display asks for.
    bool put (const std::string& name, double value)
    {
        const char* known = knownName (name);
        if (!known)
            return false;
        IParameter* parameter = findParameter (CString (known));
        if (!parameter)
            parameter = getParameters ().addFloat (CString (known), nextTag++, 0., 1.);
        parameter->setValue (Variant (value), false);
        return true;
    }
    IController* controller () { return static_cast<IController*> (this); }

private:
    int32 nextTag = 1;

    static const char* knownName (const std::string& name)
    {
        for (int32 row = 0; row < Veltaron::EQDisplay::kRowCount; row++)
            for (int32 column = 0; column < 4; column++)
                if (name == Veltaron::EQDisplay::getParameterName (row, column))
                    return Veltaron::EQDisplay::getParameterName (row, column);
        static const char* const kOthers[] = {"eqOn", "gthresh", "gOn", "cthresh", "cratio", "cOn", "csoft"};
        for (const char* other : kOthers)
            if (name == other)
                return other;
        return nullptr;
    }
};

template <class Base>
class PaletteEQ : public Base
{
public:
    PaletteEQ (IController* controller, const Rect& size, int32 bands) : Base (controller, 0, size), bands (bands) {}

    int32 countBands () override { return bands; }
    void onAttached (int64 value) override
    {
        Base::onAttached (value);
        this->gridPen.color = kGrid;
        this->boldGridPen.color = kBoldGrid;
        this->curvePen.color = kCurve;
        this->shadePen.color = kShade;
        this->pointPen.color = kPointPen;
        this->shadeBrush.color = kShadeBrush;
        this->dropBrush.color = kDrop;
        for (int32 band = 0; band < Veltaron::EQDisplay::kSlots; band++)
            this->pointBrushes[band].color = pointColor (band);
    }

private:
    int32 bands;
};

template <class Base>
class PaletteDyn : public Base
{
public:
    PaletteDyn (IController* controller, const Rect& size) : Base (controller, 0, size) {}

    void onAttached (int64 value) override
    {
        Base::onAttached (value);
        this->curvePen.color = kCurve;
        this->shadePen.color = kDiagonal;     // the diagonal
        this->pointPen.color = kPointPen;
        this->gridPen.color = kGrid;
        this->shadeBrush.color = kShadeBrush;
        this->thresholdBrush.color = kThreshold;
        this->ratioBrush.color = kRatio;
        this->dropBrush.color = kDrop;
    }
};

/// Reads NAME=VALUE words into the parameters; the first word that is neither gives an error text.
std::string readParameters (std::istringstream& in, NamedParameters& parameters)
{
    for (std::string word; in >> word;)
    {
        const size_t equals = word.find ('=');
        if (equals == std::string::npos
            || !parameters.put (word.substr (0, equals), std::strtod (word.c_str () + equals + 1, nullptr)))
            return "unknown parameter " + word;
    }
    return {};
}

/// The calls of one draw of the view into a recording port, joined by "|".
std::string drawCalls (IView* view)
{
    void* object = nullptr;
    if (GetPlugInManager ()->createInstance (kRecordingGraphicsClass, IGraphics::iid, &object) != kResultOk)
        return "no recording port";
    AutoPtr<IGraphics> port = adopt (static_cast<IGraphics*> (object));
    ViewEvent draw;
    draw.eventType = kViewDraw;
    draw.graphics = port;
    view->handleEvent (draw);
    UnknownPtr<IGraphicsRecorder> recorder (port);
    std::string out;
    for (int32 i = 0; recorder && i < recorder->countCalls (); i++)
    {
        String call;
        recorder->getCall (i, call);
        out += (i ? "|" : "") + ascii (call);
    }
    return out;
}

void attachView (IView* view)
{
    ViewEvent attached;
    attached.eventType = kViewAttached;
    view->handleEvent (attached);
}

std::string runEQDraw (std::istringstream& in)
{
    std::string kind;
    int32 bands = 4, w = 0, h = 0, drop = 0;
    double rate = 48000;
    in >> kind >> bands >> w >> h >> rate >> drop;
    auto parameters = makeAuto<NamedParameters> ();
    if (std::string error = readParameters (in, *parameters); !error.empty ())
        return error;
    const Rect size (0, 0, w, h);
    Veltaron::EQDisplay* display = nullptr;
    if (kind == "big")
        display = new PaletteEQ<Veltaron::EQDisplayBig> (parameters->controller (), size, bands);
    else
        display = new PaletteEQ<Veltaron::EQDisplay> (parameters->controller (), size, bands);
    AutoPtr<IView> view = adopt (display->getView ());
    if (!view)
        return "no view";
    attachView (view);
    display->setSampleRate (static_cast<float> (rate));
    display->setDropHighlight (drop != 0);
    return drawCalls (view);
}

std::string runDynDraw (std::istringstream& in)
{
    std::string kind;
    int32 w = 0, h = 0, drop = 0;
    in >> kind >> w >> h >> drop;
    auto parameters = makeAuto<NamedParameters> ();
    if (std::string error = readParameters (in, *parameters); !error.empty ())
        return error;
    const Rect size (0, 0, w, h);
    Veltaron::DynDisplay* display = nullptr;
    if (kind == "gate")
        display = new PaletteDyn<Veltaron::GateDisplay> (parameters->controller (), size);
    else
        display = new PaletteDyn<Veltaron::CompDisplay> (parameters->controller (), size);
    AutoPtr<IView> view = adopt (display->getView ());
    if (!view)
        return "no view";
    attachView (view);
    display->setDropHighlight (drop != 0);
    return drawCalls (view);
}

std::string answer (const std::string& line)
{
    std::istringstream in (line);
    std::string command;
    in >> command;
    if (command == "biquad")
    {
        double type = 0, gain = 0, frequency = 0, q = 0, rate = 0;
        in >> type >> gain >> frequency >> q >> rate;
        Veltaron::EQBandRecord record;
        Veltaron::computeBiquad (record, static_cast<uint32> (type), static_cast<float> (gain),
                                 static_cast<float> (frequency), static_cast<float> (q), static_cast<float> (rate));
        Veltaron::normalizeBiquad (record);
        std::string hex;
        const auto* bytes = reinterpret_cast<const unsigned char*> (&record);
        for (int i = 0; i < 24; i++)
        {
            char pair[4];
            std::snprintf (pair, sizeof (pair), "%02x", bytes[i]);
            hex += pair;
        }
        return hex;
    }
    if (command == "fmt")
    {
        std::string name;
        double value = 0;
        in >> name >> value;
        Devices::MeterScale scale;
        AutoPtr<IFormatter> formatter = makeFormatter (name, scale);
        if (!formatter)
            return "unknown formatter " + name;
        String text;
        if (!formatter->print (text, Variant (value)))
            return "fail";
        return "ok " + ascii (text);
    }
    if (command == "samplerate")
    {
        double rate = 0;
        in >> rate;
        return ascii (Media::Format::SampleRate::toString (rate));
    }
    if (command == "hpftable" || command == "eqtable")
    {
        int which = 0;
        in >> which;
        std::string out;
        for (int32 i = 0; i < Veltaron::FrequencyTables::kSize; i++)
        {
            if (command == "eqtable")
                out += decimal (Veltaron::FrequencyTables::getEQTable (which)[i]) + " ";
            else
                out += hexFloat ((which == 14 ? Veltaron::FrequencyTables::getHighPass14 ()
                                              : Veltaron::FrequencyTables::getHighPass18 ())[i]) + " ";
        }
        return out;
    }
    if (command == "fader")
    {
        std::string what;
        double a = 0, b = 0, c = 0;
        in >> what >> a;
        auto curve = makeAuto<Devices::FaderCurve> ();
        if (what == "n")
            return decimal (curve->positionToValue (a));
        if (what == "p")
            return decimal (curve->valueToPosition (a));
        in >> b >> c;
        return decimal (curve->applyDelta (a, b, c));
    }
    if (command == "scale" || command == "ticks")
    {
        int mode = 0;
        in >> mode;
        Devices::MeterScale scale (Devices::MeterScale::kFullRange, 0);
        scale.setMode (mode);
        auto curve = makeAuto<Devices::MeterCurve> (&scale);
        if (command == "ticks")
        {
            int level = 0;
            in >> level;
            const int32 count = curve->countTicks (level);
            std::string out = std::to_string (count);
            for (int32 i = 0; i <= count; i++)
                out += " " + hexFloat (curve->getTickPosition (level, i));
            return out;
        }
        std::string what;
        double x = 0;
        in >> what >> x;
        if (what == "db")
            return hexFloat (scale.toDb (static_cast<float> (x)));
        if (what == "amp")
            return hexFloat (scale.toAmplitude (static_cast<float> (x)));
        if (what == "pos")
            return hexFloat (static_cast<float> (curve->valueToPosition (x)));
        return decimal (curve->positionToValue (x));
    }
    if (command == "metertable")
    {
        std::string out;
        const float* table = Veltaron::MeterTick::getTable ();
        for (int32 i = 0; i < Veltaron::MeterTick::kTableSize; i++)
            out += (i ? " " : "") + hexFloat (table[i]);
        return out;
    }
    if (command == "meterbyte")
    {
        double x = 0;
        in >> x;
        return std::to_string (int (Veltaron::MeterTick::meterByte (static_cast<float> (x))));
    }
    if (command == "meter")
        return runMeter (in);
    if (command == "eqdraw")
        return runEQDraw (in);
    if (command == "dyndraw")
        return runDynDraw (in);
    return "unknown request " + command;
}

} // namespace

int main ()
{
    if (TyxModuleMain (nullptr, 1) != 1)
    {
        std::fprintf (stderr, "the GUI module did not start\n");
        return 1;
    }
    std::string line;
    while (std::getline (std::cin, line))
        std::cout << answer (line) << '\n';
    std::cout.flush ();
    TyxModuleMain (nullptr, 2);
    return 0;
}
