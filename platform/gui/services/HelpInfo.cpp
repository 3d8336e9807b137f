/*
 * Keeps the key-help lines in the order they were added, each a modifiers value with its text, and
 * hands them back by index.
 */
#include "services/HelpInfo.h"

namespace Tyx::Gui {

tresult HelpInfo::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IHelpInfo> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void HelpInfo::addLine (int32 modifiers, const String& text)
{
    lines.push_back ({modifiers, text});
}

bool HelpInfo::getLine (int32 index, int32& modifiers, String& text)
{
    // An index outside the lines answers false and leaves both outputs untouched.
    if (index < 0 || index >= countLines ())
        return false;
    const Line& line = lines[static_cast<size_t> (index)];
    modifiers = line.modifiers;
    text = line.text;
    return true;
}

} // namespace Tyx::Gui
