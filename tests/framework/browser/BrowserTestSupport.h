/*
 * Shared gtest fixture for the browser tests. BrowserTest builds on FileTestFolder, starts the
 * module, empties the alert, pending-error and dialog records, and subscribes a FileSystemRecorder
 * to the "Tyx.FileSystem" channel so a test can check which announcements arrived and for which
 * paths. TearDown undoes this in reverse: it drops any theme installed by useTheme, unsubscribes
 * the recorder, clears the records again, and lets FileTestFolder finish last. Helpers build file
 * URLs from POSIX paths and read recorded alerts by index.
 */
#pragma once

// What the browser's tests share: the temporary-folder fixture with the modules started, recorded alerts and
// dialogs, the "Tyx.FileSystem" channel recorded, and file URLs of paths.

#include "app/components/CurrentTheme.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "support/FileTestFolder.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/DialogStyles.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Tyx::Testing {

/// Records the file-system announcements in order, each with the POSIX path of its URL.
class FileSystemRecorder : public Object
{
public:
    std::vector<std::pair<std::string, std::string>> messages;     ///< id, path

    void notify (ISubject*, IMessage& message) override
    {
        UnknownPtr<IUrl> url (message.getArg (0).getObject ());
        // Zeroed so that a message whose first argument is no URL is still recorded, with an empty
        // path.
        char path[4096] = {};
        if (url)
            url->toPOSIXPath (path, sizeof (path));
        messages.emplace_back (message.getID ().str (), path);
    }

    // Each comparison adds 0 or 1, so the recorded ids {"a", "b", "a"} with id "a" give 2.
    int count (const std::string& id) const
    {
        int n = 0;
        for (auto& [messageId, _] : messages)
            n += messageId == id;
        return n;
    }
};

class BrowserTest : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // A failed ASSERT in SetUp stops SetUp early, but gtest still runs TearDown, which is why
        // TearDown tests channel and dialogs before touching them.
        ASSERT_EQ (TyxModuleMain (nullptr, 1), 1);
        GetAlertService ()->clearAlerts ();
        GetErrorHandler ()->clearPending ();
        void* object = nullptr;
        // createInstance hands back a reference that adopt takes over, so the service is released
        // when the fixture drops it.
        ASSERT_EQ (GetPlugInManager ()->createInstance (kDialogServiceClass, IDialogRecorder::iid, &object), kResultOk);
        dialogs = adopt (static_cast<IDialogRecorder*> (object));
        dialogs->clearDialogs ();
        channel = adopt (lookupChannel ("Tyx.FileSystem"));
        ASSERT_TRUE (channel);
        announcements = makeAuto<FileSystemRecorder> ();
        // Subscribed last, so announcements made while the fixture starts up are not recorded.
        channel->addObserver (announcements);
    }

    void TearDown () override
    {
        // The theme stops being current before it is unloaded, so the current theme never refers
        // to an unloaded one.
        if (theme)
        {
            setCurrentTheme (nullptr);
            GetThemeManager ()->unloadTheme (theme);
            theme = nullptr;
        }
        if (channel)
            channel->removeObserver (announcements);
        if (dialogs)
            dialogs->clearDialogs ();
        GetAlertService ()->clearAlerts ();
        GetErrorHandler ()->clearPending ();
        FileTestFolder::TearDown ();
    }

    /// A "file" URL of a path, a folder or a file.
    static Url fileUrl (const std::string& path, int32 type = IUrl::kFile)
    {
        Url url;
        url.fromPOSIXPath (path.c_str (), type);
        return url;
    }

    /// Writes a theme of the description's body (sections inside <Theme>) and makes it current until the end.
    void useTheme (const std::string& body)
    {
        // A second call replaces the first theme in the same order TearDown uses.
        if (theme)
        {
            setCurrentTheme (nullptr);
            GetThemeManager ()->unloadTheme (theme);
            theme = nullptr;
        }
        // The same folder is reused on every call, and writeFile overwrites theme.xml with the new
        // body.
        const std::string folder = root + "/tmp/Test.tyxtheme";
        std::filesystem::create_directories (folder);
        writeFile (folder + "/theme.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Test\">" + body + "</Theme>\n");
        Url location = fileUrl (folder, IUrl::kFolder);
        ITheme* loaded = nullptr;
        // If loading fails, the ASSERT returns at once, leaving theme null and the current theme
        // unchanged.
        ASSERT_EQ (GetThemeManager ()->loadTheme (loaded, location, CString ("Test"), nullptr, nullptr), kResultOk);
        theme = adopt (loaded);
        setCurrentTheme (theme);
    }

    static AlertRecord alert (int32 index)
    {
        AlertRecord record;
        GetAlertService ()->getAlert (index, record);
        return record;
    }

    AutoPtr<IDialogRecorder> dialogs;
    AutoPtr<ITheme> theme;
    AutoPtr<ISubject> channel;
    AutoPtr<FileSystemRecorder> announcements;
};

} // namespace Tyx::Testing
