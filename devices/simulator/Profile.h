#pragma once

#include "veltaron/DeviceInterface.h"

#include <cstdint>
#include <vector>

namespace Veltaron::Simulator {

/// What a simulated model reports about itself: its strip counts (which fix the strip order the program builds),
/// its names and form suffixes, and what it offers on the setup page.
struct ModelProfile
{
    int32_t model;                      ///< the model code
    const char* modelName;              ///< the device name it starts with
    int32_t analogInputs;               ///< A: also the number of computer returns
    int32_t spdifInputs;                ///< S
    int32_t adatInputs;                 ///< D
    int32_t effectsUnits;               ///< F: one effects-return strip each
    int32_t outputs;                    ///< O: stereo outputs, the main output last
    int32_t eqBands;                    ///< 3 or 4
    const char* formSuffix;             ///< byte 212 of record 117
    const char* alternateSuffix;        ///< byte 148 of record 117
    bool highRates;                     ///< offers 176.4 and 192 kHz too

    int32_t stripsBeforeReturns () const { return 2 * analogInputs + spdifInputs + adatInputs; } ///< byte 96
    int32_t totalStrips () const { return stripsBeforeReturns () + effectsUnits + outputs; }      ///< byte 120

    /// The number of strips of a channel type (the main output counts as one strip of type 8).
    int32_t countOf (int32_t channelType) const;
};

/// The profile of a model code; codes without a profile of their own get a small generic one.
ModelProfile profileFor (int32_t model);

/// An entry of a list the setup page offers: a clock source or a digital mode.
struct ListEntry
{
    int32_t id;
    const char* name;
};

/// What a model offers on the setup page (records 120-122), made once from its profile.
struct SetupLists
{
    std::vector<int32_t> sampleRates;   ///< in Hz
    std::vector<ListEntry> clockSources;
    std::vector<ListEntry> digitalModes; ///< the same both ways
};

/// The setup page's lists of a profile.
SetupLists setupListsFor (const ModelProfile& profile);

/// One entry of the channel-strip catalogue: the catalogue index is the parameter id.
struct StripParameter
{
    const char* name;
    uint8_t presence;                   ///< kOn* bits
    float initialValue;
    float maximum;
    bool stereoLinkable;
};

/// Presence bits of StripParameter, one per presence byte of record 110.
enum Presence : uint8_t
{
    kOnInputs = 1,
    kOnOutputs = 2,
    kOnComputerReturns = 4,
    kOnEffectsReturns = 8,
    kOnMain = 16
};

inline constexpr int32_t kStripParameterCount = 81;     ///< ids 0..80
inline constexpr int32_t kEffectsParameterCount = 15;   ///< ids 0..14

/// The strip catalogue entry of an id (0..80).
const StripParameter& stripParameter (int32_t id);
/// The name of an effects parameter id (0..14); its catalogue index is its id.
const char* effectsParameterName (int32_t id);
/// Fills the answer of a strip catalogue entry (its id, name and presence bytes) from the entry of an id (0..80);
/// whether it exists on a channel type is then `isPresentOn`, as the program reads it.
void describeStripParameter (int32_t id, ParamCatalogRecord& entry);

/// Writes the device's name of a strip; false when the profile has no such strip.
bool channelName (const ModelProfile& profile, int32_t channelType, int32_t number, char (&name)[256]);

} // namespace Veltaron::Simulator
