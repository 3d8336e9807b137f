/*
 * Counts begin, end and update calls and keeps every text it is given, so tests can inspect them.
 * It draws a one-line percentage display on stderr only when stderr is a terminal. Each
 * sub-progress is a separate dialog linked to its parent through `parent`. Sub-progresses never
 * draw. They add their texts to the outermost dialog's list and report cancelled when they or any
 * ancestor are. A shown line is ended with a newline by endProgress or the destructor, so later
 * output starts on a fresh line.
 */
#include "application/ProgressDialog.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Tyx::Gui {

// Whether stderr is a terminal is decided once, here; isatty answers 1 only for a terminal.
ProgressDialog::ProgressDialog () : onTerminal (isatty (STDERR_FILENO) == 1) {}

ProgressDialog::~ProgressDialog ()
{
    // The cursor still sits at the end of the progress line; without the newline the next output
    // would continue on it.
    if (lineShown)
        std::fputs ("\n", stderr);
}

tresult ProgressDialog::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IProgressNotify> (this, iid, object) || answerInterface<IProgressDialog> (this, iid, object)
        || answerInterface<IProgressRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ProgressDialog::beginProgress ()
{
    begins++;
    showLine ();
}

void ProgressDialog::endProgress ()
{
    ends++;
    if (lineShown)
    {
        std::fputs ("\n", stderr);
        lineShown = false;
    }
}

IProgressNotify* ProgressDialog::createSubProgress ()
{
    auto* sub = new ProgressDialog;
    // isCanceled and setProgressText follow this link up to the outermost dialog.
    sub->parent.share (this);
    // Only the outermost dialog draws: two lines rewriting one place would garble each other.
    sub->onTerminal = false;
    subProgresses++;
    return sub;
}

void ProgressDialog::setProgressText (const String& text)
{
    progressText = text;
    // What a part of the work shows appears in the outermost dialog's window.
    ProgressDialog* outermost = this;
    while (outermost->parent)
        outermost = outermost->parent;
    outermost->texts.push_back (text);
    showLine ();
}

void ProgressDialog::updateProgress (const ProgressState& state)
{
    flags = state.flags;
    updates++;
    // With kNoValue the flags are still replaced, but the value from the previous update stays.
    if ((state.flags & ProgressState::kNoValue) == 0)
        value = state.value;
    showLine ();
}

bool ProgressDialog::isCanceled ()
{
    // A sub-progress counts no queries itself, but its call reaches the outermost dialog, which
    // counts it. So setCanceledFromQuery on the outermost dialog also covers queries made through
    // sub-progresses.
    if (parent)
        return canceled || parent->isCanceled ();
    queries++;
    // Example: with queries at 2, setCanceledFromQuery (3) stores 5, so the third query after that
    // one returns true.
    if (cancelFromQuery > 0 && queries >= cancelFromQuery)
        canceled = true;
    return canceled;
}

void ProgressDialog::getTextAt (int32 index, String& text)
{
    text = index >= 0 && index < countTexts () ? texts[static_cast<size_t> (index)] : String ();
}

void ProgressDialog::showLine ()
{
    if (!onTerminal)
        return;
    std::string text;
    for (int32 i = 0; i < progressText.length (); i++)
    {
        const uchar unit = progressText.at (i);
        // Control characters and units outside printable ASCII become '?', so a tab or newline
        // cannot break the in-place rewrite.
        text += unit >= 0x20 && unit < 0x7f ? static_cast<char> (unit) : '?';
    }
    // Out-of-range values are clamped; for example, 0.456 gives 45.6 + 0.5, which is truncated to
    // 46%.
    double shown = value < 0. ? 0. : (value > 1. ? 1. : value);
    // The carriage return goes back to the line start, and ESC [K erases what a longer previous
    // text left after the new one.
    std::fprintf (stderr, "\r%3d%% %s\033[K", static_cast<int> (shown * 100. + 0.5), text.c_str ());
    std::fflush (stderr);
    lineShown = true;
}

} // namespace Tyx::Gui
