// TYX_THREADED_TEST: the listener's thread accepts the clients, and the simulator's manager runs its own.
#include "tests/controlpanel/app/remote/RemoteFixture.h"

#include "controlpanel/mixer/mixers/OX2Component.h"
#include "controlpanel/mixer/mixers/OrvantixFXComponent.h"

#include "app/params/ParameterPosition.h"
#include "tyx/app/params/IParameter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Veltaron::Testing {
namespace {

constexpr uint64_t kRefusingDevice = 0x1001;

/// An OX 2 over the simulator, its strips and effects units as the program makes them, followed by remote
/// clients on loopback.
class RefusedSetTest : public RemoteFixture
{
protected:
    void SetUp () override
    {
        RemoteFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        if (HasFatalFailure ())
            return;
        MixerFactory::registerCreator (kModelOX2, &OX2Component::create);   // other tests may have taken it
        mixer = addMixer<OrvantixComponent> (MixerFactory::createMixer (kModelOX2, kRefusingDevice));
        ASSERT_NE (mixer, nullptr);
        mixer->startup ();
    }

    /// A client after its hello, the full state read off.
    std::unique_ptr<LoopbackSocket> follower ()
    {
        auto client = connect ();
        hello (*client, kRefusingDevice);
        receiveFrames (*client, 50);
        return client;
    }

    /// The value of the last parameter-value message with the tag and address the client got, if any.
    std::optional<double> lastValue (LoopbackSocket& client, Tyx::uint16 tag, const char* address)
    {
        std::optional<double> found;
        for (const ReceivedFrame& frame : receiveFrames (client))
            if (frame.type () == ZELPA::kParamValue)
            {
                const ZELPAParamValue message = frame.as<ZELPAParamValue> ();
                const double value = message.value;     // a packed field: copied before it is bound
                if (message.tag == tag && ZELPA::readText (message.address, 31) == address)
                    found = value;
            }
        return found;
    }

    OrvantixComponent* mixer = nullptr;
};

TEST_F (RefusedSetTest, ARefusedSetComesBackToEveryClientAsTheValueTheDeviceHolds)
{
    struct Case
    {
        const char* name;
        int32_t record;             ///< the record the device refuses
        const char* address;
        Tyx::uint16 tag;
        double sent;                ///< a position for a strip, a plain value for an effects unit
    };
    const Case cases[] = {
        {"a strip's fader", kRecordChannelParam, "in1,0,2", 0, 0.25},
        {"an effects parameter", kRecordEffectsParam, "fx a", 2, 0.9},
    };
    auto sender = follower ();
    auto other = follower ();
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tyx::IParameter* parameter = c.record == kRecordEffectsParam
                                         ? mixer->getFXComponent (0)->findParameterByTag (c.tag)
                                         : mixer->getChannel (1)->findParameterByTag (c.tag);
        ASSERT_NE (parameter, nullptr);
        const double before = parameter->getValue ().asDouble ();
        ASSERT_NE (before, c.sent);

        control ("status 1001 " + std::to_string (c.record) + " -1 set");
        clearLog ();
        ASSERT_TRUE (sender->send (frameOf (ZELPA::makeParamValue (kRefusingDevice, c.tag, c.sent, c.address))));
        settle ();
        control ("status 1001 " + std::to_string (c.record) + " 0 set");

        EXPECT_EQ (setsOf (c.record).size (), 1u) << "asked once, and nothing written back";
        EXPECT_EQ (parameter->getValue ().asDouble (), before);
        const double position = Tyx::getParameterPosition (parameter);
        for (LoopbackSocket* client : {sender.get (), other.get ()})
        {
            const std::optional<double> echoed = lastValue (*client, c.tag, c.address);
            ASSERT_TRUE (echoed.has_value ());
            EXPECT_FLOAT_EQ (float (*echoed), float (position)) << "the last word is what the device holds";
        }
    }
}

} // namespace
} // namespace Veltaron::Testing
