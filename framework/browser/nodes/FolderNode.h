#pragma once

#include "browser/nodes/BrowserNode.h"
#include "core/containers/ObjectArray.h"

namespace Tyx {

class IRecognizer;

/// A node with sub nodes of its own, which it owns: removing one releases it, and so does destroying the folder.
class FolderNode : public BrowserNode
{
    TYX_DECLARE_CLASS (FolderNode, BrowserNode)

public:
    explicit FolderNode (const String& title = String (), BrowserNode* parent = nullptr);
    FolderNode (const FolderNode& other);   ///< clones of the sub nodes, which keep their old parent pointers

    bool isFolder () override { return true; }
    bool getSubNodes (Container& nodes, int32 flags) override;
    void removeSubNode (BrowserNode* node) override;
    Object* clone () const override;

    void addSubNode (BrowserNode* node);        ///< takes over the caller's reference; appended
    void addSubNodeSorted (BrowserNode* node);  ///< takes over the caller's reference; in compare order
    /// Takes the node out without releasing it (the caller now holds that reference); true when it was here.
    bool detachSubNode (BrowserNode* node);
    void removeAllSubNodes ();                  ///< each sub node's parent is cleared
    /// The first sub folder whose title equals the text ignoring case, or null.
    FolderNode* findSubFolder (const String& title) const;
    /// Depth first: each sub node is offered to the recognizer, then the sub folders are searched.
    BrowserNode* findNode (IRecognizer& recognizer) const;

    int32 countSubNodes () const { return subNodes.count (); }
    BrowserNode* getSubNode (int32 index) const;            ///< borrowed; null outside
    int32 getSubNodeIndex (const BrowserNode* node) const { return subNodes.indexOf (node); }

protected:
    ObjectArray subNodes;   ///< owns its objects
};

} // namespace Tyx
