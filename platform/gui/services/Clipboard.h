#pragma once

#include "tyx/gui/IClipboard.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

namespace Tyx::Gui {

/// The headless clipboard: a text in memory.
class Clipboard : public Unknown, public IClipboard
{
public:
    /// The module ends: the contents and the count are forgotten.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IClipboard
    void setText (const String& newText) override;
    bool getText (String& out) override;
    void clear () override;
    void flush () override { flushes++; }
    int32 countFlushes () override { return flushes; }

private:
    String text;
    bool hasText = false;
    int32 flushes = 0;
};

} // namespace Tyx::Gui
