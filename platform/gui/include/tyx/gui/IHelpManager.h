#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// The lines of a key help: what each modifier does during a mouse or drag gesture.
class IHelpInfo : public IUnknown
{
public:
    virtual void addLine (int32 modifiers, const String& text) = 0;    ///< KeyState bits and what they do
    virtual int32 countLines () = 0;
    virtual bool getLine (int32 index, int32& modifiers, String& text) = 0;

    static constexpr UIDBytes iid = uidFromText ("{77a6074a-86b6-43a4-9152-37e0df1162c7}");
};

/// Help: topics, context help and the key help shown during gestures.
class IHelpManager : public IUnknown
{
public:
    virtual bool showTopic (const String& name) = 0;
    virtual bool showContextHelp () = 0;
    /// Whether key help is shown (set by the user; headless: by setKeyHelpActive).
    virtual bool isKeyHelpActive () = 0;
    /// Shows the lines of a help object while key help is active; null clears what is shown.
    virtual void showHelpInfo (IHelpInfo* info) = 0;

    // The headless record
    virtual void setKeyHelpActive (bool state) = 0;
    virtual int32 countTopicsShown () = 0;
    virtual bool getTopicShown (int32 index, String& name) = 0;   ///< "" for context help
    virtual int32 countHelpInfosShown () = 0;
    virtual int32 countHelpInfosCleared () = 0;                 ///< showHelpInfo calls with null
    virtual IHelpInfo* getShownHelpInfo () = 0;                 ///< what is shown now (borrowed), or null

    static constexpr UIDBytes iid = uidFromText ("{54c7d4fb-051f-4b52-a00a-4734ce322fe6}");
};

} // namespace Tyx
