#pragma once

// The GUI module's exported functions: TyxModuleMain and the getters of its process-wide services. Getters
// hand out objects without a reference for the caller; everything else is made by class through the system
// module's plug-in manager (ViewClasses.h).

#include "tyx/base/Types.h"

#if defined(TYX_BUILDING_GUI)
#define TYX_GUI_API __attribute__ ((visibility ("default")))
#else
#define TYX_GUI_API
#endif

namespace Tyx {
class IGUI;
class IAlertService;
class ICommandTable;
class IWindowManager;
class IThemeManager;
class IClipboard;
class IDesktop;
class ISystemShell;
class IHelpManager;
class IGraphicsHelper;
class IGUIHelper;
} // namespace Tyx

extern "C" {

/// Reason 1: the module starts and registers its classes with the plug-in manager. Reason 2: it ends: its
/// classes are unregistered, windows closed, timer tasks, handlers and themes forgotten. Always 1.
TYX_GUI_API int TyxModuleMain (void* moduleHandle, int reason);

/// The framework and its event loop.
TYX_GUI_API Tyx::IGUI* GetGUI ();
/// Message boxes and questions.
TYX_GUI_API Tyx::IAlertService* GetAlertService ();
/// Commands, key bindings and their dispatch.
TYX_GUI_API Tyx::ICommandTable* GetCommandTable ();
/// The open windows.
TYX_GUI_API Tyx::IWindowManager* GetWindowManager ();
/// Theme loading.
TYX_GUI_API Tyx::IThemeManager* GetThemeManager ();
/// The clipboard.
TYX_GUI_API Tyx::IClipboard* GetClipboard ();
/// The desktop (the quit offer).
TYX_GUI_API Tyx::IDesktop* GetDesktop ();
/// Opening and revealing files with other programs.
TYX_GUI_API Tyx::ISystemShell* GetSystemShell ();
/// Help topics and key help.
TYX_GUI_API Tyx::IHelpManager* GetHelpManager ();
/// Colour names, fonts and text measuring.
TYX_GUI_API Tyx::IGraphicsHelper* GetGraphicsHelper ();
/// Key texts.
TYX_GUI_API Tyx::IGUIHelper* GetGUIHelper ();

} // extern "C"
