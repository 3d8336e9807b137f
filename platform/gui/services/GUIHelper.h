#pragma once

#include "tyx/gui/IGUIHelper.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// Key texts in the format of command files.
class GUIHelper : public Unknown, public IGUIHelper
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGUIHelper
    bool keyToText (String& text, const KeyEvent& key, int32 flags) override;
    bool textToKey (KeyEvent& key, const String& text) override;
};

} // namespace Tyx::Gui
