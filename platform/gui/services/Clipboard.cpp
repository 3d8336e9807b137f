/*
 * Keeps clipboard text in memory, with a flag that tells empty text apart from none. Flushes are
 * only counted.
 */
#include "services/Clipboard.h"

namespace Tyx::Gui {

tresult Clipboard::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IClipboard> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void Clipboard::end ()
{
    clear ();
    // clear keeps the flush count; only end resets it.
    flushes = 0;
}

void Clipboard::setText (const String& newText)
{
    text = newText;
    hasText = true;
}

bool Clipboard::getText (String& out)
{
    // Empty text that was set still answers true; after clear, this answers false and leaves out
    // as it was.
    if (!hasText)
        return false;
    out = text;
    return true;
}

void Clipboard::clear ()
{
    text.clear ();
    hasText = false;
}

} // namespace Tyx::Gui
