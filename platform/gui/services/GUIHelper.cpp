/*
 * Converts key events to text and back, passing each direction straight to KeyText and answering
 * its result; no state is kept here.
 */
#include "services/GUIHelper.h"

#include "commands/KeyText.h"

namespace Tyx::Gui {

tresult GUIHelper::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IGUIHelper> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool GUIHelper::keyToText (String& text, const KeyEvent& key, int32)
{
    return KeyText::format (text, key);
}

bool GUIHelper::textToKey (KeyEvent& key, const String& text)
{
    return KeyText::parse (key, text);
}

} // namespace Tyx::Gui
