#pragma once

#include "app/commands/CommandDispatcher.h"
#include "app/components/Component.h"
#include "tyx/app/application/IApplication.h"
#include "tyx/app/params/IMenuExtension.h"

namespace Tyx {

class ApplicationSpecifics;
class ArgumentList;
class DebugMenuComponent;
class IUrl;
class IWindow;

/// The running program: the first child of the root component. It gives the root its identity, makes the root
/// the command table's handler, loads settings, strings and commands before start-up, registers the commands at
/// start-up and answers the built-in commands of "File", "Help" and "Application". It decides whether a quit may
/// proceed. Exactly one exists; the program's own application class derives from it.
class Application : public Component, public IApplication, public IMenuExtension, public CommandDispatcher<Application>
{
    TYX_DECLARE_CLASS (Application, Component)

public:
    /// Becomes the current application and a child of the root (which then holds a reference of its own), fills
    /// the root's identity, registers the root's command handler and publishes the root under the ID, tells the
    /// system module the company and title, and makes its children "ApplicationSpecifics" and "DebugMenu".
    explicit Application (const CString& applicationID = CString (), const String& company = String (),
                          const String& title = String (), int32 settingsVersion = 1,
                          const String& version = String ());
    ~Application () override;

    /// The current application, or null.
    static Application* getInstance ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // IComponent
    tresult initialize (IUnknown* newContext) override; ///< startup, then the children; 1 when startup failed
    tresult terminate () override;                      ///< the children (last first), then shutdown

    // ICommandHandler
    bool checkCommandCategory (const CString& category) override;
    bool interpretCommand (const CommandMsg& message) override;

    // IViewFactory
    IView* createView (const CString& name, const Variant& data, const Rect& bounds) override;

    bool getProperty (Variant& value, const MemberID& id) override; ///< "Configuration", else the component's

    // The application's own operations
    /// Restores the settings, loads the string table with "APPNAME" and "APPCOMPANY" and the command descriptions.
    virtual void startupPrepare ();
    /// Logs the welcome line and registers every collected command; true.
    virtual bool startup ();
    virtual void started () {}  ///< the command line was handled; the loop comes next
    virtual void quitting () {} ///< a quit was accepted; the loop ends next
    /// Flushes the settings and the clipboard; true.
    virtual bool shutdown ();
    /// Runs the "AboutApplication" view in a modal dialog, unless skip.
    virtual void showAbout (bool skip);
    /// Warns that another instance runs.
    virtual void alertAlreadyRunning ();

    // IApplication
    CString getApplicationID () override;
    String getTitle () override;
    ITheme* getApplicationTheme () override;
    IMenuBar* createMenuBar () override;
    void processCommandLine (const ArgumentList&) override {}
    IUnknown* getApplicationObject1 () override { return nullptr; }
    IUnknown* getApplicationObject2 () override { return nullptr; }
    bool requestQuit () override;
    void activate () override {}

    // Handlers of the built-in commands
    virtual bool onQuitCommand (const CommandMsg& message);
    virtual bool onAboutCommand (const CommandMsg& message);
    virtual bool onOptionsCommand (const CommandMsg& message);
    virtual bool onShortcutsOptionCommand (const CommandMsg& message);
    virtual bool onSettingsFolderCommand (const CommandMsg& message);
    virtual bool onShortcutsHelpCommand (const CommandMsg& message);
    virtual bool onWebsiteCommand (const CommandMsg& message);
    virtual bool onHelpCommand (const CommandMsg& message);

    // IMenuExtension
    void extendMenu (IUnknown*) override {}

    /// Loads the application's theme; on failure shows "Failed to load Application Theme!" and answers false.
    bool loadTheme (const IUrl& url);
    /// Asks the window manager to open the application's window.
    IWindow* openMainWindow (int32 mode, bool flag);

    void setWebsite (const String& address) { website = address; } ///< the "Help" / "Website" address
    const String& getWebsite () const { return website; }
    int32 getSettingsVersion () const { return settingsVersion; }
    ApplicationSpecifics* getApplicationSpecifics () const { return applicationSpecifics; } ///< borrowed
    DebugMenuComponent* getDebugMenu () const { return debugMenu; }                         ///< borrowed

    static const Row commandTable[]; ///< the built-in commands, ended by a row without category

protected:
    int32 settingsVersion;
    String website;
    ApplicationSpecifics* applicationSpecifics = nullptr; ///< a child; not retained beyond the child list
    DebugMenuComponent* debugMenu = nullptr;              ///< a child; not retained beyond the child list
};

} // namespace Tyx
