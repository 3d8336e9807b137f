#pragma once

// The process-wide GUI atoms: names the framework and the mixer views share, interned once before main runs so
// that every user holds the same text. Framework code that defines the same names gets the same interned entry.

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Veltaron::GuiAtoms {

extern const Tyx::CString kBeginEdit;            ///< "beginEdit": a parameter's interactive edit begins
extern const Tyx::CString kEndEdit;              ///< "endEdit": the edit ends
extern const Tyx::CString kExtendMenu;           ///< "extendMenu": a controller may add items to a menu
extern const Tyx::CString kOriginalDestroyed;    ///< "originalDestroyed": an alias parameter's target went away
extern const Tyx::CString kControlsChannel;      ///< "GUI.Controls": the controls' signal channel
extern const Tyx::CString kControlContextMenu;   ///< "ControlContextMenu"
extern const Tyx::CString kHideTooltip;          ///< "HideTooltip"
extern const Tyx::CString kTrashBin;             ///< "TrashBin"
extern const Tyx::CString kSmall;                ///< "small": a view size name
extern const Tyx::CString kNormal;               ///< "normal": a view size name
extern const Tyx::CString kLarge;                ///< "large": a view size name

// Messages of item models and list views
extern const Tyx::CString kSortColumnChanged;    ///< "sortColumnChanged"
extern const Tyx::CString kItemAdded;            ///< "itemAdded"
extern const Tyx::CString kItemRemoved;          ///< "itemRemoved"
extern const Tyx::CString kItemModified;         ///< "itemModified"
extern const Tyx::CString kNewRootItem;          ///< "newRootItem"
extern const Tyx::CString kSelectionChanged;     ///< "selectionChanged"
extern const Tyx::CString kViewAttached;         ///< "viewAttached"
extern const Tyx::CString kViewRemoved;          ///< "viewRemoved"
extern const Tyx::CString kItemDragStart;        ///< "itemDragStart"
extern const Tyx::CString kItemDragDone;         ///< "itemDragDone"

/// The visual states of a control, off then on; the on set shares "focus" with the off set.
extern const Tyx::CString kStateNormal, kStatePressed, kStateMouseOver, kStateDisabled, kStateFocus;
extern const Tyx::CString kStateNormalOn, kStatePressedOn, kStateMouseOverOn, kStateDisabledOn, kStateFocusOn;

extern const Tyx::CString kSizeChanged;          ///< "sizeChanged": a view was resized
extern const Tyx::CString kAppActivate;          ///< "AppActivate": the application was activated

// Constant strings
extern const Tyx::String kSeparatorText;         ///< "-": the text of a separator item
extern const Tyx::String kLargeText;             ///< "large"
extern const Tyx::String kEllipsis;              ///< "..."
extern const Tyx::String kLineBreak;             ///< "\n"

} // namespace Veltaron::GuiAtoms
