#pragma once

#include "browser/dragdrop/FileDraghandlerBase.h"
#include "browser/paths/PathList.h"

namespace Tyx::Browsable {

/// Copies or moves dragged file urls into the folder node under the pointer: on the same volume a drop moves,
/// onto another it copies, and either modifier key (0x10, 0x20) reverses that; a write-protected dragged file
/// is only ever copied. The sprite says what a drop would do and where; after the drop one file transfer batch
/// asks, runs under the progress dialog and reports its failures.
class FileDraghandler : public FileDraghandlerBase
{
    TYX_DECLARE_CLASS (FileDraghandler, FileDraghandlerBase)

public:
    FileDraghandler (IView* view, INodeHost* browser);

    /// Puts a file drag handler for the dragged data on the session, else (nothing accepted) a file export drag
    /// handler; the one not used is released. False when neither accepts anything. Data null: the session's
    /// items.
    static bool install (IUnknown* data, IDragSession* session, IView* view, INodeHost* browser);

    // IDragHandler
    bool dragOver (const DragEvent& event) override;       ///< the drop result (0, 2 copy, 4 move) and the header
    bool afterDrop (const DragEvent& event) override;      ///< one copy or move batch into the target folder

    // DragHandler
    IUnknown* acceptItem (IUnknown* object, IUnknown* context) override;   ///< native or openable package urls
    void buildSprite () override;                          ///< an empty header, then each url with its icon
    bool describeKeys (IHelpInfo& info) override;          ///< what no key and each modifier key does

    // FileDraghandlerBase
    /// The base's test, and the folder is none of the dragged items, does not hold one and is not inside one.
    BrowserNode* acceptTargetNode (BrowserNode* node) override;

    bool canMoveItems () const { return canMove; }
    bool isCrossVolume () const { return crossVolume; }
    const PathList& getBlockedTargets () const { return blockedTargets; }
    const PathList& getDraggedUrls () const { return draggedUrls; }

protected:
    PathList blockedTargets;    ///< the dragged urls and the folders they lie in
    PathList draggedUrls;
    bool canMove = true;        ///< cleared by a write-protected dragged url
    bool crossVolume = false;   ///< the first dragged url lies on another volume than the target (last dragOver)
    Url volumeCheckedFor;       ///< the target url crossVolume was found for
};

} // namespace Tyx::Browsable
