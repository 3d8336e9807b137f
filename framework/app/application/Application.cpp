/*
 * An application component that adds itself to the RuntimeEnvironment root and registers that root
 * with the command table, object table, alert service and system identity; the destructor undoes
 * these. Start-up runs in stages: startupPrepare names and restores the settings and loads the
 * string table and commands, initialize calls startup before the base Component initialization,
 * and terminate runs the base before shutdown flushes state. Menu commands go through the static
 * commandTable via dispatchCommand. Every handler shown answers true for a check-only message
 * without acting, except onShortcutsOptionCommand, which can answer false. A file-level pointer
 * holds the most recently constructed instance for getInstance.
 */
#include "app/application/Application.h"

#include "app/application/ApplicationSpecifics.h"
#include "app/application/DebugMenuComponent.h"
#include "app/application/InstanceLock.h"
#include "app/commands/CommandOption.h"
#include "app/commands/CommandRegistry.h"
#include "app/components/RuntimeEnvironment.h"
#include "app/gui/Alert.h"
#include "app/gui/DialogBox.h"
#include "app/options/UserOptionManager.h"
#include "core/attributes/Attributes.h"
#include "core/configuration/Registry.h"
#include "core/settings/Settings.h"
#include "core/settings/XmlSettings.h"
#include "core/url/Url.h"
#include "tyx/gui/DialogStyles.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IClipboard.h"
#include "tyx/gui/ICommandEditor.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IObjectTable.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IScriptingManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

#include <string_view>

namespace Tyx {

TYX_DEFINE_CLASS (Application, Component);

namespace {

const TranslationScope applicationScope ("Application");
// The %(1) in these texts is filled with the application's title by appendFormat.
const TranslatedString kWelcome ("Welcome to %(1)!");
const TranslatedString kThemeFailed ("Failed to load Application Theme!");
const TranslatedString kAlreadyRunning ("An instance of %(1) is already running!");
const TranslationScopeEnd applicationScopeEnd;

// Set by each constructor and cleared only by the destructor of the same instance.
Application* currentApplication = nullptr;

const bool commandsRegistered = CommandDispatcher<Application>::registerCommands ();

/// An object the plug-in manager makes, as its interface; null when the class is missing.
template <class I>
AutoPtr<I> createGuiObject (UIDRef classID)
{
    void* object = nullptr;
    IPlugInManager* plugIns = GetPlugInManager ();
    // Null when there is no plug-in manager, when creation fails, or when it yields no object.
    if (!plugIns || plugIns->createInstance (classID, I::iid, &object) != kResultOk || !object)
        return nullptr;
    return adopt (static_cast<I*> (object));
}

Url resourceUrl (const char* text)
{
    Url url;
    url.setUrl (String (text), IUrl::kFile);
    return url;
}

} // namespace

// Each row pairs a category and command name with its handler. Both Help rows for onHelpCommand
// share it, and it tells them apart by message.name. The all-null row ends the table.
const Application::Row Application::commandTable[] = {
    {"File", "Quit", &Application::onQuitCommand, 0},
    {"Help", "About", &Application::onAboutCommand, 0},
    {"Help", "Contents", &Application::onHelpCommand, 1},
    {"Help", "Context Help", &Application::onHelpCommand, 1},
    {"Help", "Keyboard Shortcuts", &Application::onShortcutsHelpCommand, 0},
    {"Help", "Website", &Application::onWebsiteCommand, 0},
    {"Application", "Open Settings Folder", &Application::onSettingsFolderCommand, 0},
    {"Application", "Options", &Application::onOptionsCommand, 0},
    {"Application", "Keyboard Shortcuts", &Application::onShortcutsOptionCommand, 0},
    {nullptr, nullptr, nullptr, 0}};

Application::Application (const CString& applicationID, const String& company, const String& title,
                          int32 settingsVersion, const String& version)
: Component (String ("Application"), title), settingsVersion (settingsVersion)
{
    (void)commandsRegistered;
    currentApplication = this;

    RuntimeEnvironment& root = RuntimeEnvironment::root ();
    root.setApplicationID (applicationID);
    // The root holds a reference of its own: the creator keeps the one it made.
    retain ();
    // If the root refuses the component, the extra reference is dropped again and only the
    // creator's remains.
    if (!root.addComponent (this))
        release ();
    root.setTitle (title);
    root.setCompany (company);
    root.setVersion (version);

    if (IAlertService* alerts = GetAlertService ())
        alerts->setTitle (title);
    // The root, not the application, is registered as the handler; the destructor unregisters the
    // same pointer.
    if (ICommandTable* table = GetCommandTable ())
        table->registerHandler (static_cast<ICommandHandler*> (&root));
    if (IObjectTable* objects = GetObjectTable ())
        objects->registerObject (root.asUnknown (), UIDBytes {}, applicationID.str (), 1);
    if (ISystem* system = GetSystem ())
        system->setIdentity (company, title);

    // Children are added last, after the root and the services know the application.
    applicationSpecifics = ApplicationSpecifics::create ();
    addComponent (applicationSpecifics);
    debugMenu = new DebugMenuComponent;
    addComponent (debugMenu);
}

Application::~Application ()
{
    // Only cleared while it still points here, so a newer instance is not forgotten.
    if (currentApplication == this)
        currentApplication = nullptr;
    RuntimeEnvironment& root = RuntimeEnvironment::root ();
    if (ICommandTable* table = GetCommandTable ())
        table->unregisterHandler (static_cast<ICommandHandler*> (&root));
    // Unloads the theme and the string table loaded during start-up.
    root.unloadTheme ();
    root.unloadStringTable ();
    if (IObjectTable* objects = GetObjectTable ())
        objects->unregisterObject (root.asUnknown ());
}

Application* Application::getInstance ()
{
    return currentApplication;
}

tresult Application::queryInterface (UIDRef iid, void** object)
{
    // A null out-pointer skips this class's own interfaces and goes straight to the base.
    if (object
        && (answerInterface<IApplication> (this, iid, object) || answerInterface<IMenuExtension> (this, iid, object)))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

//------------------------------------------------------------------------------------------------------------------
// Start-up and shut-down
//------------------------------------------------------------------------------------------------------------------

void Application::startupPrepare ()
{
    RuntimeEnvironment& root = RuntimeEnvironment::root ();
    Settings& settings = Settings::instance ();
    // The name and version are set before the restore, so the settings are read under this title.
    settings.setName (root.getTitle (), settingsVersion);
    // The file keeps the location worked out first; whatever touched the settings before this must not leave
    // them reading and writing a file of another name.
    if (auto* xml = Tyx::unknownCast<XmlSettings> (settings.asUnknown ()))
        xml->setFileLocation (xml->makeFileLocation (String ()));
    settings.restore ();

    String info[4];
    root.getApplicationInfo (info);
    auto variables = makeAuto<Attributes> ();
    // These two entries of the application info become the APPNAME and APPCOMPANY variables of the
    // string table.
    variables->setAttribute (CString ("APPNAME"), Variant (info[1], true), 0);
    variables->setAttribute (CString ("APPCOMPANY"), Variant (info[3], true), 0);
    root.loadStringTable (variables.get ());

    if (ICommandTable* table = GetCommandTable ())
        table->loadCommands (resourceUrl ("resource:///commands.xml"), ICommandTable::kLoadKeyBindings);
}

bool Application::startup ()
{
    String welcome;
    welcome.appendFormat (kWelcome.getText (), Variant (getTitle (), true));
    if (ILogger* logger = GetLogger ())
        logger->log (kLogInfo, welcome);
    CommandRegistry::registerAll ();
    return true;
}

tresult Application::initialize (IUnknown* newContext)
{
    // initialize stops before the base initialization when startup answers false; here it always
    // answers true.
    if (!startup ())
        return kResultFalse;
    return Component::initialize (newContext);
}

tresult Application::terminate ()
{
    Component::terminate ();
    // The answer follows shutdown's result only.
    return shutdown () ? kResultOk : kResultFalse;
}

bool Application::shutdown ()
{
    Settings::instance ().flush ();
    if (IClipboard* clipboard = GetClipboard ())
        clipboard->flush ();
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// IApplication
//------------------------------------------------------------------------------------------------------------------

CString Application::getApplicationID ()
{
    return RuntimeEnvironment::root ().getApplicationID ();
}

String Application::getTitle ()
{
    return Component::getTitle ();
}

ITheme* Application::getApplicationTheme ()
{
    return getTheme ();
}

IMenuBar* Application::createMenuBar ()
{
    AutoPtr<IMenuBar> menuBar = createGuiObject<IMenuBar> (kMenuBarClass);
    if (!menuBar)
        return nullptr;
    // The application is the menu extension and supplies the translation table. detach hands the
    // new reference to the caller, and a missing class gives null.
    menuBar->loadMenus (resourceUrl ("resource:///menubar.xml"), static_cast<IMenuExtension*> (this),
                        getTranslationTable ());
    return menuBar.detach ();
}

bool Application::requestQuit ()
{
    // Once quitting has begun, further requests succeed without repeating the steps below.
    if (RuntimeEnvironment::root ().isQuitting ())
        return true;
    IGUI* gui = GetGUI ();
    // Any component of the root can veto here; nothing has been changed yet when it does.
    if (!RuntimeEnvironment::root ().canTerminate ())
        return false;
    quitting ();
    // From here a start on the same folders waits for this run's end instead of giving up.
    InstanceLock::quitting ();
    if (IScriptingManager* scripting = GetScriptingManager ())
        scripting->cleanup (String (), 1);
    // Without a GUI the steps above still run, but no loop is asked to end.
    if (gui)
        gui->quitLoop (0);
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// Commands
//------------------------------------------------------------------------------------------------------------------

bool Application::checkCommandCategory (const CString& category)
{
    // The three categories used in commandTable; others go to the base.
    if (category == "File" || category == "Help" || category == "Application")
        return true;
    return Component::checkCommandCategory (category);
}

bool Application::interpretCommand (const CommandMsg& message)
{
    // The table is tried first; unmatched commands reach the base component.
    if (dispatchCommand (message))
        return true;
    return Component::interpretCommand (message);
}

bool Application::onQuitCommand (const CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    IDesktop* desktop = GetDesktop ();
    // A desktop may take over the quit by accepting offerQuit; without one, or when it declines,
    // the application quits directly.
    if (!desktop || !desktop->offerQuit (static_cast<ICommandHandler*> (this)))
        requestQuit ();
    return true;
}

bool Application::onAboutCommand (const CommandMsg& message)
{
    if (!message.isCheckOnly ())
        showAbout (false);
    return true;
}

bool Application::onHelpCommand (const CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    IHelpManager* help = GetHelpManager ();
    // Without a help manager the command still counts as handled.
    if (!help)
        return true;
    if (message.name == "Context Help")
        help->showContextHelp ();
    else if (message.name == "Contents")
        help->showTopic (String ("Contents"));
    return true;
}

bool Application::onShortcutsHelpCommand (const CommandMsg& message)
{
    // With a CommandSchemeOption registered, the shortcuts are a help topic; otherwise they are
    // exported and shown.
    if (UserOptionManager::instance ()->findOption (String ("CommandSchemeOption")))
    {
        if (!message.isCheckOnly ())
            if (IHelpManager* help = GetHelpManager ())
                help->showTopic (String ("Keyboard Shortcuts"));
        return true;
    }
    if (!message.isCheckOnly ())
        CommandOption::exportShortcutsAndShow ();
    return true;
}

bool Application::onWebsiteCommand (const CommandMsg& message)
{
    // Without an address there is nothing to open.
    if (message.isCheckOnly () || website.isEmpty ())
        return true;
    Url url;
    // The stored website text is used as given.
    url.setUrl (website, IUrl::kFile);
    if (ISystemShell* shell = GetSystemShell ())
        shell->openUrl (url, 0);
    return true;
}

bool Application::onSettingsFolderCommand (const CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    Url url;
    ISystem* system = GetSystem ();
    // Nothing opens unless the system supplies the application support folder.
    if (system && system->getFolder (url, ISystem::kAppSupportFolder))
        if (ISystemShell* shell = GetSystemShell ())
            shell->openUrl (url, 0);
    return true;
}

bool Application::onOptionsCommand (const CommandMsg& message)
{
    if (!message.isCheckOnly ())
        UserOptionManager::instance ()->runDialog (nullptr, nullptr);
    return true;
}

bool Application::onShortcutsOptionCommand (const CommandMsg& message)
{
    UserOptionManager& options = *UserOptionManager::instance ();
    // With a CommandSchemeOption registered, this command answers false, check-only messages
    // included.
    if (options.findOption (String ("CommandSchemeOption")))
        return false;
    if (message.isCheckOnly ())
        return true;
    UserOptionList* list = nullptr;
    // The options dialog is opened on the editor's page when that option exists, together with the
    // list it belongs to.
    if (IUserOption* page = options.findOption (String ("CommandEditorOption"), &list))
    {
        options.runDialog (list, page);
        return true;
    }
    AutoPtr<ICommandEditor> editor = createGuiObject<ICommandEditor> (kCommandEditorClass);
    // The standalone editor is the fallback, and the key mapping is saved only when run answers 0.
    if (editor && editor->run () == 0)
        CommandOption::saveUserKeyMapping ();
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// Views, dialogs and the rest
//------------------------------------------------------------------------------------------------------------------

void Application::showAbout (bool skip)
{
    if (skip)
        return;
    // The view comes from the theme under the name "AboutApplication", and nothing is shown
    // without it.
    IView* made = createView (CString ("AboutApplication"), Variant (), Rect ());
    if (!made)
        return;
    AutoPtr<IView> view = adopt (made);
    DialogBox ().runWithView (view.get (), kDialogOkCancel | kDialogCentered, 0, 0);
}

IView* Application::createView (const CString& name, const Variant&, const Rect&)
{
    ITheme* theme = getTheme ();
    // The variant and rectangle are not used. The application is the view's controller, and there
    // is no view without a theme.
    return theme ? theme->createView (name.str (), static_cast<IController*> (this), 0) : nullptr;
}

void Application::alertAlreadyRunning ()
{
    String text;
    text.appendFormat (kAlreadyRunning.getText (), Variant (getTitle (), true));
    Alert::showWarning (text);
}

bool Application::getProperty (Variant& value, const MemberID& id)
{
    if (std::string_view (id.name) == "Configuration")
    {
        Configuration::Registry* registry = Configuration::Registry::instance ();
        // With no registry the value is still set, holding null, and the call answers false.
        value = Variant (registry ? registry->asUnknown () : nullptr, true);
        return registry != nullptr;
    }
    return Component::getProperty (value, id);
}

bool Application::loadTheme (const IUrl& url)
{
    if (RuntimeEnvironment::root ().loadTheme (url))
        return true;
    // A failed theme load is also shown to the user as an error alert.
    Alert::showError (kThemeFailed.getText ());
    return false;
}

IWindow* Application::openMainWindow (int32 mode, bool flag)
{
    IWindowManager* windows = GetWindowManager ();
    // Null when there is no window manager.
    return windows ? windows->openApplicationWindow (this, mode, flag) : nullptr;
}

} // namespace Tyx
