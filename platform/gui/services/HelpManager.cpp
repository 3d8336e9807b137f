/*
 * Records instead of showing: the topics asked for, in order, with an empty name for context help,
 * plus how many key-help infos were shown or cleared and the one shown last.
 */
#include "services/HelpManager.h"

namespace Tyx::Gui {

tresult HelpManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IHelpManager> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void HelpManager::end ()
{
    keyHelp = false;
    topics.clear ();
    helpInfos = 0;
    cleared = 0;
    shown.release ();
}

bool HelpManager::showTopic (const String& name)
{
    topics.push_back (name);
    return true;
}

bool HelpManager::showContextHelp ()
{
    topics.push_back (String ());
    return true;
}

void HelpManager::showHelpInfo (IHelpInfo* info)
{
    if (!info)
    {
        // A null info always counts as a clear and drops the shown info, even while key help is
        // off.
        cleared++;
        shown.release ();
        return;
    }
    // With key help off, an info is neither counted nor kept.
    if (!keyHelp)
        return;
    helpInfos++;
    shown.share (info);
}

bool HelpManager::getTopicShown (int32 index, String& name)
{
    if (index < 0 || index >= countTopicsShown ())
        return false;
    name = topics[static_cast<size_t> (index)];
    return true;
}

} // namespace Tyx::Gui
