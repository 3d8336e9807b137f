// The test mixer of TestMixer.h (named so the test executable's source pattern takes it in).
// The threaded remote-control tests drive this mixer too, so it is built for the race detector: TYX_THREADED_TEST
#include "tests/controlpanel/TestMixer.h"

#include "controlpanel/app/components/ParamDocument.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/mixer/MixerFactory.h"

#include "core/xml/XmlNode.h"
#include "tyx/app/params/IParameter.h"

namespace Veltaron::Testing {

//------------------------------------------------------------------------------------------------
// TestStrip
//------------------------------------------------------------------------------------------------

TestStrip::TestStrip (int32_t number, int32_t channelType, MixerComponent& mixer)
: ChannelComponent (number, channelType, mixer.getDeviceID (), Tyx::String ("TestStrip"), 0, &mixer)
{
}

// Each parameter is cached and marked persisted only when the container hands it back; tags 1, 2
// and 3 are what paramChanged later sends as paramID.
void TestStrip::createParameters ()
{
    Tyx::ParamContainer& list = getParameters ();
    if (Tyx::IParameter* level = cacheParam (list.addFloat ("level", 1, 0., 1.)))
        level->setState (Tyx::IParameter::kPersisted, true);
    if (Tyx::IParameter* mute = cacheParam (list.addParam ("mute", 2)))
        mute->setState (Tyx::IParameter::kPersisted, true);
    if (Tyx::IParameter* label = cacheParam (list.addString ("label", 3)))
        label->setState (Tyx::IParameter::kPersisted, true);
}

Tyx::tresult TestStrip::paramChanged (Tyx::IParameter* parameter)
{
    // Every call is counted, null and text ones included; only numeric values go to the device, so
    // a change to label answers kResultFalse and sends nothing.
    changes++;
    if (!parameter || parameter->getType () == Tyx::IParameter::kString)
        return Tyx::kResultFalse;
    ChannelParamRecord record;
    record.number = number;
    record.channelType = channelType;
    // The value travels as float, so a level of 0.25 arrives as 0.25f; the answer is kResultTrue
    // only when the device reports kStatusOk.
    record.value = float (parameter->getValue ().asDouble ());
    record.paramID = parameter->getTag ();
    return device->setProperty (&record, sizeof (record)) == kStatusOk ? Tyx::kResultTrue : Tyx::kResultFalse;
}

void TestStrip::loadParams (const Tyx::XmlNode& node, int32_t, bool)
{
    ParamDocument::readParams (node, *this);
}

void TestStrip::saveParams (Tyx::XmlNode& node)
{
    // Only persisted, named parameters are written, text values as text, so label is saved
    // alongside level and mute.
    ParamDocument::writeParams (node, *this, ParamDocument::isPersistedAndNamed, {.textForStrings = true});
}

//------------------------------------------------------------------------------------------------
// TestEffects
//------------------------------------------------------------------------------------------------

TestEffects::TestEffects (uint64_t deviceID, int32_t unit)
: DeviceComponent (deviceID, Tyx::String (unit == 0 ? "fx a" : "fx b")),
  unit (unit)
{
    // Unlike the strips, which wait for createParameters, the effects unit makes its parameters
    // here; fxtype ranges 0 to 2 under tag 1.
    Tyx::ParamContainer& list = getParameters ();
    if (Tyx::IParameter* enabled = cacheParam (list.addParam ("fxenabled", 0)))
        enabled->setState (Tyx::IParameter::kPersisted, true);
    if (Tyx::IParameter* type = cacheParam (list.addInteger (0, 2, "fxtype", 1)))
        type->setState (Tyx::IParameter::kPersisted, true);
}

Tyx::tresult TestEffects::paramChanged (Tyx::IParameter* parameter)
{
    if (!parameter)
        return Tyx::kResultFalse;
    EffectsParamRecord record;
    record.unit = unit;
    record.value = float (parameter->getValue ().asDouble ());
    record.paramID = parameter->getTag ();
    // The device's answer is not looked at: any non-null parameter yields kResultTrue.
    device->setProperty (&record, sizeof (record));
    return Tyx::kResultTrue;
}

bool TestEffects::shouldSaveParam (Tyx::IParameter* parameter)
{
    return parameter && parameter->getState (Tyx::IParameter::kPersisted);
}

//------------------------------------------------------------------------------------------------
// TestMixer
//------------------------------------------------------------------------------------------------

TestMixer::TestMixer (uint64_t deviceID)
: MixerComponent (deviceID, Tyx::String ("TestMixer"), Tyx::String ("TestMixer")),
  setup (Tyx::makeAuto<Tyx::Component> (Tyx::String ("setup")))
{
    // select (0 to 63, tag 15012) is persisted on the mixer itself, while buffersize lives on the
    // separate setup component and is saved only through the settings chain's setup step.
    setFormNames ("TestMixer", "");
    if (Tyx::IParameter* select = cacheParam (getParameters ().addInteger (0, 63, "select", 15012)))
        select->setState (Tyx::IParameter::kPersisted, true);
    if (Tyx::IParameter* buffer = setup->getParameters ().addInteger (0, 4096, "buffersize", 1))
        buffer->setState (Tyx::IParameter::kPersisted, true);
}

TestMixer::~TestMixer () = default;

void TestMixer::registerFor (int32_t modelCode)
{
    MixerFactory::registerCreator (modelCode, &TestMixer::create);
}

MixerComponent* TestMixer::create (uint64_t deviceID)
{
    return new TestMixer (deviceID);
}

void TestMixer::startup ()
{
    // Each row is a strip number and channel type; the strips and the effects unit are made before
    // the base's startup runs.
    const int32_t layout[kStripCount][2] = {{0, kChannelAnalogIn}, {1, kChannelAnalogIn}, {0, kChannelOutput}, {0, kChannelMain}};
    for (const auto& [number, type] : layout)
    {
        // Parameters are made before addStrip, so each strip enters the list with them in place.
        auto* made = new TestStrip (number, type, *this);
        made->createParameters ();
        channels->addStrip (made);
    }
    effects = Tyx::makeAuto<TestEffects> (deviceID, 0);
    MixerComponent::startup ();
}

TestStrip* TestMixer::strip (Tyx::int32 index) const
{
    // The static cast relies on startup adding nothing but TestStrip objects.
    return static_cast<TestStrip*> (getChannel (index));
}

void TestMixer::syncToDevice ()
{
    // effects stays null until startup, so before it only the strips are updated.
    syncs++;
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (ChannelComponent* channel = getChannel (i))
            channel->updateParams ();
    if (effects)
        effects->updateParams ();
}

void TestMixer::loadSettings ()
{
    settingsLoads++;
    MixerComponent::loadSettings ();
}

namespace {

MixerDocuments::SettingsChain chainOf (TestMixer& mixer)
{
    // The setup steps are always filled; the snapshot steps only when snapshotEnabled is set.
    // Every lambda captures the mixer by reference, so the chain must not outlive it.
    MixerDocuments::SettingsChain chain;
    chain.saveSetup = [&mixer] (Tyx::XmlNode& node) { ParamDocument::writeNumericParams (node, mixer.getSetup ()); };
    chain.loadSetup = [&mixer] (const Tyx::XmlNode& node) { ParamDocument::readParams (node, mixer.getSetup ()); };
    if (mixer.snapshotEnabled)
    {
        chain.saveSnapshot = [&mixer] (Tyx::XmlNode& node) {
            MixerDocuments::writeSceneBody (node, mixer);
            return true;
        };
        chain.loadSnapshot = [&mixer] (const Tyx::XmlNode& node) { MixerDocuments::readSceneBody (node, mixer); };
    }
    return chain;
}

} // namespace

// A fresh chain is built on each call, so a change to snapshotEnabled counts from the next save or
// load.
void TestMixer::saveParams (Tyx::XmlNode& node)
{
    MixerDocuments::saveSettingsChain (node, *this, chainOf (*this));
}

void TestMixer::loadParams (const Tyx::XmlNode& node)
{
    MixerDocuments::loadSettingsChain (node, *this, chainOf (*this));
}

} // namespace Veltaron::Testing
