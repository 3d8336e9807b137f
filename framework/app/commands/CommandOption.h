#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class IUnknownIterator;
class IUrl;
class String;

/// The user's keyboard shortcuts outside the command table: the user key-mapping file and a readable HTML list
/// of every command with its keys.
class CommandOption
{
public:
    /// The command table writes its key mapping to "user.<its extension>" in the 'Apps' folder, replacing the file
    /// in one step; its answer.
    static bool saveUserKeyMapping ();

    /// Writes the HTML list of the categories (each element answering ICommandCategory; others are skipped) to the
    /// url. The file is replaced in one step: on any failure (no folder, a refused write, a writer error at the
    /// start or the end) it answers false and leaves no partial file.
    static bool exportShortcuts (const IUrl& url, IUnknownIterator* categories);

    /// The whole "Help" / "Keyboard Shortcuts" export: the list of the GUI module's command model goes to the
    /// document named by the export title in the user content folder, which the system shell then shows. False
    /// without the command model or when the export failed (nothing is shown then).
    static bool exportShortcutsAndShow ();

    /// The application's title, a blank and the translated "Keyboard Shortcuts".
    static String getExportTitle ();

    /// The document's style sheet.
    static const char* getStyleSheet ();
};

} // namespace Tyx
