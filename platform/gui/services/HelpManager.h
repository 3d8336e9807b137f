#pragma once

#include "tyx/gui/IHelpManager.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx::Gui {

/// The headless help: records the topics asked for and the key help shown; key help is on when a test turns
/// it on.
class HelpManager : public Unknown, public IHelpManager
{
public:
    /// The module ends: the flag and the record go back to their start.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IHelpManager
    bool showTopic (const String& name) override;
    bool showContextHelp () override;
    bool isKeyHelpActive () override { return keyHelp; }
    void showHelpInfo (IHelpInfo* info) override;
    void setKeyHelpActive (bool state) override { keyHelp = state; }
    int32 countTopicsShown () override { return static_cast<int32> (topics.size ()); }
    bool getTopicShown (int32 index, String& name) override;
    int32 countHelpInfosShown () override { return helpInfos; }
    int32 countHelpInfosCleared () override { return cleared; }
    IHelpInfo* getShownHelpInfo () override { return shown; }

private:
    bool keyHelp = false;
    std::vector<String> topics;
    int32 helpInfos = 0;
    int32 cleared = 0;
    AutoPtr<IHelpInfo> shown;
};

} // namespace Tyx::Gui
