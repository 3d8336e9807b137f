#pragma once

// What the tests of controls, drag handlers and drawables share: the GUI module started for each test, a
// recording port, images made to measure, and plain readers of the module's records.

#include "platform/gui/GuiTestSupport.h"
#include "support/Printers.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tyx::Testing {

/// An image of a given size and name.
class TestImage : public Unknown, public IImage
{
public:
    TestImage (const char* name, int32 width, int32 height) : name (name), width (width), height (height) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IImage> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 getWidth () override { return width; }
    int32 getHeight () override { return height; }
    int32 countFrames () override { return 1; }
    IImage* getFrame (int32 index) override { return index == 0 ? this : nullptr; }
    void getName (String& text) override { text = String (name); }

private:
    const char* name;
    int32 width;
    int32 height;
};

/// An object of a class of the GUI module, asked for interface I; fails the test when there is none.
template <class I>
AutoPtr<I> makeGuiObject (UIDRef classID)
{
    void* object = nullptr;
    EXPECT_EQ (GetPlugInManager ()->createInstance (classID, I::iid, &object), kResultOk);
    return adopt (static_cast<I*> (object));
}

/// The calls a recording port took, as texts.
inline std::vector<String> callsOf (IGraphics* port)
{
    std::vector<String> calls;
    UnknownPtr<IGraphicsRecorder> recorder (port);
    EXPECT_TRUE (recorder.get ());
    for (int32 i = 0; recorder && i < recorder->countCalls (); i++)
    {
        String call;
        recorder->getCall (i, call);
        calls.push_back (call);
    }
    return calls;
}

/// The GUI module started before each test and ended after it, so its records start empty.
class GuiModuleTest : public ::testing::Test
{
protected:
    // The GUI module's own entry: the other modules linked in export one of the same name, and which one a plain
    // call reaches depends on the order the libraries were loaded in.
    void SetUp () override { ASSERT_EQ (callGuiModuleMain (1), 1); }
    void TearDown () override { callGuiModuleMain (2); }

    IHelpManager& help () { return *GetHelpManager (); }
    AutoPtr<IGraphics> newPort () { return makeGuiObject<IGraphics> (kRecordingGraphicsClass); }
};

} // namespace Tyx::Testing
