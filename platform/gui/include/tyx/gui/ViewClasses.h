#pragma once

// Class IDs of the objects the program makes through the plug-in manager. The headless module registers
// the classes it implements at its start (TyxModuleMain reason 1) and removes them at its end; the program
// finds an unregistered class missing and carries on without it.

#include "tyx/base/Types.h"

namespace Tyx {

/// The view that hosts a program-drawn control (IView, IUserControlHost).
inline constexpr UIDBytes kUserControlViewClass = uidFromText ("{6C6A508A-4629-4DCE-B4B4-1398DFB0D612}");
/// The standard container view (IView, IContainerView); forms are made of it.
inline constexpr UIDBytes kContainerViewClass = uidFromText ("{1528B171-CD36-44D3-81D7-EB5FCDA8621B}");
/// A control of a form (IView, IFormControl).
inline constexpr UIDBytes kFormControlViewClass = uidFromText ("{4a4cd3f4-b698-4a90-b9da-9522aca53e02}");
/// A graphics port that records every call (IGraphics, IGraphicsRecorder).
inline constexpr UIDBytes kRecordingGraphicsClass = uidFromText ("{bb5c443b-b795-48c4-9f86-440f7b56301a}");
/// A figure of lines for the graphics port (IGraphicsPath).
inline constexpr UIDBytes kGraphicsPathClass = uidFromText ("{c3a81f52-7e09-4b6d-a2f4-59e1d0b7c386}");
/// Modal dialogs, one object per dialog (IDialogService, IDialogRecorder).
inline constexpr UIDBytes kDialogServiceClass = uidFromText ("{352f4422-89bc-437c-9977-82f9fcb06305}");
/// An offscreen image with its own recording port (IOffscreenImage, IImage).
inline constexpr UIDBytes kOffscreenImageClass = uidFromText ("{2b6e9d13-7f40-4a8c-b5e1-93c07a6d4f28}");
/// A drawing floating over a view (ISprite).
inline constexpr UIDBytes kSpriteClass = uidFromText ("{f52d6352-af38-4b82-a97c-34711922abed}");
/// A drag started by the program (IDragOperation, IDragSession).
inline constexpr UIDBytes kDragOperationClass = uidFromText ("{1f509a13-67f7-4d66-82da-8fd6e80d2f0e}");
/// The lines of a key help (IHelpInfo).
inline constexpr UIDBytes kHelpInfoClass = uidFromText ("{6e0f2c4b-3a7d-4f18-b9c5-d2e81a07f394}");

/// The options dialog (IOptionsDialog, IOptionsDialogRecorder).
inline constexpr UIDBytes kOptionsDialogClass = uidFromText ("{06E0C7B4-073E-4187-A530-A0DF8DF60526}");
/// The command editor (ICommandEditor, ICommandEditorRecorder).
inline constexpr UIDBytes kCommandEditorClass = uidFromText ("{211BB2F0-AD36-44A8-9FF1-42F22E06BCCB}");
/// The command editor's model of the command table (ICommandEditorModel).
inline constexpr UIDBytes kCommandEditorModelClass = uidFromText ("{7d2e9b14-5c03-4a6f-8e1b-c4a05f3d92e6}");
/// The menu bar (IMenuBar).
inline constexpr UIDBytes kMenuBarClass = uidFromText ("{32AC7729-5EE3-4273-AF9D-AF501E7CE5B0}");
/// The progress dialog, made by its name (IProgressNotify, IProgressRecorder).
inline constexpr UIDBytes kProgressDialogClass = uidFromText ("{f0a6c2d8-4b19-4e57-a3d0-8c7e5b1f6a94}");
inline constexpr char kProgressDialogName[] = "Tyx:ProgressDialog";

/// A tree view (IView, IItemView, IItemViewRecorder, IItemViewOptions, ITreeView).
inline constexpr UIDBytes kTreeViewClass = uidFromText ("{5b9ed29e-dfbf-4153-8cc4-7399f8d7a588}");
/// A list view (IView, IItemView, IItemViewRecorder, IItemViewOptions).
inline constexpr UIDBytes kListViewClass = uidFromText ("{8ed89d7c-0d85-47c5-b0fe-f1a6b9148592}");
/// A row or column of views (IView; see the layout's rules in the module's layout/BoxLayout.h).
inline constexpr UIDBytes kBoxLayoutClass = uidFromText ("{e93217bc-1b3f-4a11-97b5-10c4a386640f}");
/// The bar between two views of a box layout (IView, IWindowSizeLimits).
inline constexpr UIDBytes kDividerClass = uidFromText ("{15ad32aa-cd1f-4c4a-a0eb-86d35a7633a4}");
/// A view that scrolls its first child (IView, IScrollView).
inline constexpr UIDBytes kScrollViewClass = uidFromText ("{7c2e4a19-b8d3-4f60-95a1-3e6d0c8f2b47}");
/// The items of a tree view (IItemTree).
inline constexpr UIDBytes kItemTreeClass = uidFromText ("{d1f08b6e-27a4-4c93-8e5d-a94b36c1f702}");
/// A frame for one view that the program fills (IView, IContainerView, ISubject: "destroyed" when it goes).
inline constexpr UIDBytes kFrameContainerClass = uidFromText ("{a0dddf9e-5c9a-4c02-b55a-b0119ef7999f}");

/// The folder chooser (IFolderSelector, IFolderSelectorRecorder; made).
inline constexpr UIDBytes kFolderSelectorClass = uidFromText ("{898fbf4d-015d-4754-930a-f17aa70082fc}");
inline constexpr UIDBytes kPopupSelectorClass = uidFromText ("{82e16bc5-070f-4529-96ee-ac6a7c05d20d}");  ///< IPopupSelector (made)
inline constexpr UIDBytes kColumnHeaderListClass = uidFromText ("{1028c0cd-b64c-4368-a5f8-ab5b7a97d7a9}"); ///< IColumnHeaderList (made)

} // namespace Tyx
