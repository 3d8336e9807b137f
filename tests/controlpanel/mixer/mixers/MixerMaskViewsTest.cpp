// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"

#include "controlpanel/mixer/mixers/DisabledMaskView.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/IUserControlHost.h"

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

class MixerMaskViewsTest : public InterfaceMixerFixture
{
};

} // namespace

TEST_F (MixerMaskViewsTest, DisabledMaskBlocksClicksAndEnabledMaskPassesThem)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ASSERT_NE (mixer, nullptr);
    struct Case
    {
        const char* name;
        bool passes;
        bool clickHandled;      // no children: only the blocking mask takes the click
    };
    for (const Case& c : {Case {"DisabledMask", false, true}, Case {"EnabledMask", true, false}})
    {
        SCOPED_TRACE (c.name);
        Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (mixer->createView (c.name, Tyx::Variant (), Tyx::Rect (0, 0, 300, 40)));
        ASSERT_TRUE (view);
        EXPECT_EQ (view->getSize (), Tyx::Rect (0, 0, 300, 40));
        Tyx::UnknownPtr<Tyx::IUserControlHost> host (view.get ());
        ASSERT_TRUE (host);
        auto* mask = Tyx::unknownCast<Devices::DisabledMaskView> (host->getUserControl ());
        ASSERT_NE (mask, nullptr);
        EXPECT_EQ (mask->passesClicks (), c.passes);
        Tyx::MouseEvent click;
        click.eventType = Tyx::kMouseDown;
        click.where = Tyx::Point (10, 10);
        EXPECT_EQ (view->handleEvent (click), c.clickHandled);
    }
}
