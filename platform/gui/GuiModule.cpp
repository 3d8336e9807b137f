/*
 * Starts and ends the module's GUI side and answers its services. One Services object, made on
 * first use, holds every service the Get functions answer, so each returns a pointer into that
 * same object, valid for the rest of the program. TyxModuleMain registers every class of kClasses
 * with the plug-in manager when reason is 1. When reason is 2 it ends the services, drops the
 * registrations and clears the state that some classes share across their instances, in a fixed
 * order.
 */
#include "tyx/gui/GuiModule.h"

#include "alerts/AlertService.h"
#include "application/CommandEditor.h"
#include "application/CommandEditorModel.h"
#include "application/MenuBar.h"
#include "application/OptionsDialog.h"
#include "application/ProgressDialog.h"
#include "commands/CommandTable.h"
#include "graphics/GraphicsHelper.h"
#include "graphics/GraphicsPath.h"
#include "graphics/OffscreenImage.h"
#include "graphics/RecordingGraphics.h"
#include "layout/BoxLayout.h"
#include "layout/Divider.h"
#include "layout/FrameContainerView.h"
#include "layout/ScrollView.h"
#include "loop/EventLoop.h"
#include "services/Clipboard.h"
#include "services/Desktop.h"
#include "services/DragOperation.h"
#include "services/DialogService.h"
#include "services/GUIHelper.h"
#include "services/HelpInfo.h"
#include "services/HelpManager.h"
#include "services/SystemShell.h"
#include "theme/ThemeManager.h"
#include "trees/ItemTree.h"
#include "views/ColumnHeaderList.h"
#include "views/ContainerView.h"
#include "views/FormControlView.h"
#include "views/ListView.h"
#include "views/FolderSelector.h"
#include "views/PopupSelector.h"
#include "views/Sprite.h"
#include "views/TreeView.h"
#include "views/UserControlView.h"
#include "views/WindowManager.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace {

/// The module's services, made together on first use and never freed: the program's static destructors may
/// still call in after the module has ended. The module's end empties them instead.
struct Services
{
    Tyx::Gui::WindowManager windowManager;
    // The event loop is made with the window manager, so windowManager must stay declared above
    // it: members are built in declaration order.
    Tyx::Gui::EventLoop eventLoop {windowManager};
    Tyx::Gui::AlertService alertService;
    Tyx::Gui::CommandTable commandTable;
    Tyx::Gui::ThemeManager themeManager;
    Tyx::Gui::Clipboard clipboard;
    Tyx::Gui::Desktop desktop;
    Tyx::Gui::SystemShell systemShell;
    Tyx::Gui::HelpManager helpManager;
    Tyx::Gui::GraphicsHelper graphicsHelper;
    Tyx::Gui::GUIHelper guiHelper;

    static Services& get ()
    {
        // A function-local static is set up once even when several threads ask at the same time;
        // the object is never deleted, so none of its destructors run at program exit.
        static Services* services = new Services;
        return *services;
    }
};

/// Makes an object of class T and answers it as its interface I.
template <class T, class I>
Tyx::IUnknown* create (Tyx::UIDRef, void*)
{
    I* object = new T;
    return object;
}

// One row of kClasses: the ID a class is created by, the name it is registered under, and its
// factory.
struct ClassEntry
{
    Tyx::UIDBytes classID;
    const char* name;
    Tyx::PlugInCreateFunction create;
};

// Every class here is registered under the category "GUI" and removed again by its class ID, so a
// row added here is handled both ways with no other change.
const ClassEntry kClasses[] = {
    {Tyx::kUserControlViewClass, "Tyx:UserControlView", create<Tyx::Gui::UserControlView, Tyx::IView>},
    {Tyx::kContainerViewClass, "Tyx:ContainerView", create<Tyx::Gui::ContainerView, Tyx::IView>},
    {Tyx::kFormControlViewClass, "Tyx:FormControlView", create<Tyx::Gui::FormControlView, Tyx::IView>},
    {Tyx::kRecordingGraphicsClass, "Tyx:RecordingGraphics", create<Tyx::Gui::RecordingGraphics, Tyx::IGraphics>},
    {Tyx::kGraphicsPathClass, "Tyx:GraphicsPath", create<Tyx::Gui::GraphicsPath, Tyx::IGraphicsPath>},
    {Tyx::kDialogServiceClass, "Tyx:DialogService", create<Tyx::Gui::DialogService, Tyx::IDialogService>},
    {Tyx::kListViewClass, "Tyx:ListView", create<Tyx::Gui::ListView, Tyx::IView>},
    {Tyx::kTreeViewClass, "Tyx:TreeView", create<Tyx::Gui::TreeView, Tyx::IView>},
    {Tyx::kBoxLayoutClass, "Tyx:BoxLayout", create<Tyx::Gui::BoxLayout, Tyx::IView>},
    {Tyx::kDividerClass, "Tyx:Divider", create<Tyx::Gui::Divider, Tyx::IView>},
    {Tyx::kScrollViewClass, "Tyx:ScrollView", create<Tyx::Gui::ScrollView, Tyx::IView>},
    {Tyx::kFrameContainerClass, "Tyx:FrameContainer", create<Tyx::Gui::FrameContainerView, Tyx::IView>},
    {Tyx::kItemTreeClass, "Tyx:ItemTree", create<Tyx::Gui::ItemTree, Tyx::IItemTree>},
    {Tyx::kPopupSelectorClass, "Tyx:PopupSelector", create<Tyx::Gui::PopupSelector, Tyx::IPopupSelector>},
    {Tyx::kFolderSelectorClass, "Tyx:FolderSelector", create<Tyx::Gui::FolderSelector, Tyx::IFolderSelector>},
    {Tyx::kColumnHeaderListClass, "Tyx:ColumnHeaderList", create<Tyx::Gui::ColumnHeaderList, Tyx::IColumnHeaderList>},
    {Tyx::kOffscreenImageClass, "Tyx:OffscreenImage", create<Tyx::Gui::OffscreenImage, Tyx::IOffscreenImage>},
    {Tyx::kSpriteClass, "Tyx:Sprite", create<Tyx::Gui::Sprite, Tyx::ISprite>},
    {Tyx::kDragOperationClass, "Tyx:DragOperation", create<Tyx::Gui::DragOperation, Tyx::IDragOperation>},
    {Tyx::kHelpInfoClass, "Tyx:HelpInfo", create<Tyx::Gui::HelpInfo, Tyx::IHelpInfo>},
    {Tyx::kOptionsDialogClass, "Tyx:OptionsDialog", create<Tyx::Gui::OptionsDialog, Tyx::IOptionsDialog>},
    {Tyx::kCommandEditorClass, "Tyx:CommandEditor", create<Tyx::Gui::CommandEditor, Tyx::ICommandEditor>},
    {Tyx::kCommandEditorModelClass, "Tyx:CommandEditorModel", create<Tyx::Gui::CommandEditorModel, Tyx::ICommandEditorModel>},
    {Tyx::kMenuBarClass, "Tyx:MenuBar", create<Tyx::Gui::MenuBar, Tyx::IMenuBar>},
    {Tyx::kProgressDialogClass, Tyx::kProgressDialogName, create<Tyx::Gui::ProgressDialog, Tyx::IProgressNotify>},
};

void registerClasses ()
{
    Tyx::IPlugInManager* plugIns = GetPlugInManager ();
    for (const auto& entry : kClasses)
    {
        Tyx::PlugInClassInfo info;
        info.classID = entry.classID;
        info.name = entry.name;
        // Every class gets the same category; the info is built anew for each entry.
        info.category = "GUI";
        // A class still registered from an earlier start stays as it is.
        plugIns->registerClass (info, entry.create, nullptr);
    }
}

void unregisterClasses ()
{
    Tyx::IPlugInManager* plugIns = GetPlugInManager ();
    for (const auto& entry : kClasses)
        plugIns->unregisterClass (entry.classID);
}

} // namespace

// Answers 1 for every reason; reasons other than 1 and 2 do nothing, and the first argument is not
// used.
int TyxModuleMain (void*, int reason)
{
    if (reason == 1)
        registerClasses ();
    else if (reason == 2)
    {
        // Windows first (their views may hold controls that still call out), then what refers to the program's
        // objects without holding them, then the records.
        Services& services = Services::get ();
        services.eventLoop.shutdown ();
        services.eventLoop.end ();
        services.commandTable.end ();
        // Only the handlers go; the window manager object stays, as every service does.
        services.windowManager.clearHandlers ();
        unregisterClasses ();
        services.alertService.end ();
        services.clipboard.end ();
        services.desktop.end ();
        services.systemShell.end ();
        services.helpManager.end ();
        // These classes keep state shared by all their instances; CommandEditor and OptionsDialog,
        // for example, empty their shared logs of queued answers and runs, so a later start begins
        // with none.
        Tyx::Gui::DialogService::end ();
        Tyx::Gui::PopupSelector::end ();
        Tyx::Gui::FolderSelector::end ();
        Tyx::Gui::OptionsDialog::end ();
        Tyx::Gui::CommandEditor::end ();
    }
    return 1;
}

// Each Get function makes the services on its first call, whoever calls first, so a service can be
// asked for before the module is started; after the module's end the same emptied object is
// answered.
Tyx::IGUI* GetGUI ()
{
    // The event loop is what the program sees as its GUI interface.
    return &Services::get ().eventLoop;
}

Tyx::IAlertService* GetAlertService ()
{
    return &Services::get ().alertService;
}

Tyx::ICommandTable* GetCommandTable ()
{
    return &Services::get ().commandTable;
}

Tyx::IWindowManager* GetWindowManager ()
{
    return &Services::get ().windowManager;
}

Tyx::IThemeManager* GetThemeManager ()
{
    return &Services::get ().themeManager;
}

Tyx::IClipboard* GetClipboard ()
{
    return &Services::get ().clipboard;
}

Tyx::IDesktop* GetDesktop ()
{
    return &Services::get ().desktop;
}

Tyx::ISystemShell* GetSystemShell ()
{
    return &Services::get ().systemShell;
}

Tyx::IHelpManager* GetHelpManager ()
{
    return &Services::get ().helpManager;
}

Tyx::IGraphicsHelper* GetGraphicsHelper ()
{
    return &Services::get ().graphicsHelper;
}

Tyx::IGUIHelper* GetGUIHelper ()
{
    return &Services::get ().guiHelper;
}
