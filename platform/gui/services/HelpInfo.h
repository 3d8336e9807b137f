#pragma once

#include "tyx/gui/IHelpManager.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx::Gui {

/// The lines of one key help, as the program fills them during a gesture (class kHelpInfoClass).
class HelpInfo : public Unknown, public IHelpInfo
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IHelpInfo
    void addLine (int32 modifiers, const String& text) override;
    int32 countLines () override { return static_cast<int32> (lines.size ()); }
    bool getLine (int32 index, int32& modifiers, String& text) override;

private:
    struct Line
    {
        int32 modifiers = 0;
        String text;
    };

    std::vector<Line> lines;
};

} // namespace Tyx::Gui
