/*
 * Builds its sub nodes lazily on the first getSubNodes after a refresh or a change of sorter. Each
 * node is placed into a chain of sort folders named by the sorter's sort path for it. The node
 * watches a sort source and takes its INodeSorter again when the source reports "changed". A new
 * sorter marks the tree unbuilt and asks the host to refresh this node.
 */
#include "browser/nodes/SortedNode.h"

#include "browser/nodes/INodeHost.h"
#include "browser/nodes/SortFolderNode.h"
#include "tyx/core/objects/IMessage.h"

#include <string>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (SortedNode, FolderNode);

SortedNode::SortedNode (const String& title) : FolderNode (title) {}

SortedNode::~SortedNode ()
{
    sorter = nullptr;
    // This removes the node as an observer of its sort source.
    setSortSource (nullptr);
    detachSignals ();
}

SortFolderNode* SortedNode::createFolderNode (const String& title)
{
    return new SortFolderNode (title);
}

bool SortedNode::getSubNodes (Container& nodes, int32 flags)
{
    // A rebuild first drops the old sub nodes and sort folders, then buildSubNodes fills them
    // anew.
    if (!built)
    {
        removeAllSubNodes ();
        buildSubNodes ();
        built = true;
    }
    return FolderNode::getSubNodes (nodes, flags);
}

bool SortedNode::refresh ()
{
    // Only marks the node; the rebuild happens on the next getSubNodes.
    built = false;
    return true;
}

void SortedNode::notify (ISubject* subject, IMessage& message)
{
    // Only a "changed" message from the current sort source is handled here; setSorter ignores a
    // sorter that has not changed.
    if (sortSource && message.getID () == CString ("changed") && subject
        && Object::unknownCast (subject) == Object::unknownCast (sortSource))
    {
        UnknownPtr<INodeSorter> sourceSorter (sortSource);
        setSorter (sourceSorter);
        return;
    }
    FolderNode::notify (subject, message);
}

FolderNode* SortedNode::insertSorted (BrowserNode* node)
{
    FolderNode* folder = this;
    String path;
    // If there is no sorter, or the sorter returns false, the node goes directly into this folder.
    if (sorter && sorter->getSortPath (path, node->asUnknown ()))
    {
        // Looks up a folder ignoring case, and creates the folder in sorted order when it is
        // missing. For example, "A/B" with the delimiter "/" leads into A, then into B.
        auto descend = [this, &folder] (const String& part) {
            FolderNode* sub = folder->findSubFolder (part);
            if (!sub)
            {
                sub = createFolderNode (part);
                folder->addSubNodeSorted (sub);
            }
            folder = sub;
        };
        // the tokenizer skips empty parts; with no delimiters it makes none, and the whole path is one folder
        if (AutoPtr<IStringTokenizer> parts = adopt (path.tokenize (sorter->getPathDelimiters ())))
        {
            uchar delimiter = 0;
            while (!parts->done ())
                descend (parts->nextToken (delimiter));
        }
        else if (!path.isEmpty ())
            descend (path);
    }
    folder->addSubNodeSorted (node);
    return folder;
}

bool SortedNode::addNode (BrowserNode* node, INodeHost* browser)
{
    if (!node)
        return false;
    // Before the first build nothing is added; the caller's reference is dropped and the result is
    // false.
    if (!built)
    {
        node->release ();
        return false;
    }
    FolderNode* folder = insertSorted (node);
    if (!browser)
        return true;
    // The index is taken after the sorted insert, so the browser shows the node at its sorted
    // place.
    node->retain ();    // the browser takes a reference of its own
    return browser->insertNode (folder, node, folder->getSubNodeIndex (node));
}

void SortedNode::setSortSource (IUnknown* source)
{
    if (sortSource)
        if (UnknownPtr<ISubject> subject (sortSource); subject)
            subject->removeObserver (this);
    // The observer is moved from the old source to the new one.
    sortSource.share (source);
    if (sortSource)
        if (UnknownPtr<ISubject> subject (sortSource); subject)
            subject->addObserver (this);
    // Clearing the source keeps the current sorter.
    if (source)
    {
        UnknownPtr<INodeSorter> sourceSorter (source);
        setSorter (sourceSorter);
    }
}

void SortedNode::setSorter (INodeSorter* newSorter)
{
    if (newSorter == sorter)
        return;
    sorter.share (newSorter);
    // Any other sorter marks the tree unbuilt and has the host refresh this node without keeping
    // its expand state.
    built = false;
    if (INodeHost* browser = getHost ())
        browser->refreshNode (this, false);
}

} // namespace Tyx
