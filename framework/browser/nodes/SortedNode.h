#pragma once

#include "browser/nodes/FolderNode.h"

namespace Tyx {

class SortFolderNode;

/// A folder whose sub nodes are built on the first listing and placed in folders along their sort paths. A
/// refresh or a new sorter makes the next listing build them again.
class SortedNode : public FolderNode
{
    TYX_DECLARE_CLASS (SortedNode, FolderNode)

public:
    explicit SortedNode (const String& title = String ());
    ~SortedNode () override;

    virtual void buildSubNodes () {}        ///< fills the sub nodes; a kind of sorted node says how
    virtual SortFolderNode* createFolderNode (const String& title);   ///< a new folder (count 1)

    bool getSubNodes (Container& nodes, int32 flags) override;  ///< builds first when needed
    bool refresh () override;                                   ///< the next listing builds again
    void notify (ISubject* subject, IMessage& message) override;    ///< the sort source's "changed"

    /// Places a node (the caller's reference) once the sub nodes are built and shows it in the browser, if
    /// given; before the first build the node is released and the answer is false.
    bool addNode (BrowserNode* node, INodeHost* browser);
    /// Observes the object and takes its sorter (its INodeSorter); null stops sorting by source.
    void setSortSource (IUnknown* source);
    void setSorter (INodeSorter* sorter);
    bool isBuilt () const { return built; }

protected:
    /// Puts the node into the folder of its sort path (made when missing); that folder is answered.
    FolderNode* insertSorted (BrowserNode* node);

private:
    bool built = false;
    AutoPtr<INodeSorter> sorter;
    AutoPtr<IUnknown> sortSource;   ///< its canonical IUnknown; observed
};

} // namespace Tyx
