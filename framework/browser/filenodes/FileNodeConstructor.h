#pragma once

#include "core/objects/Object.h"

namespace Tyx {

class IUrl;

} // namespace Tyx

namespace Tyx::Browsable {

class FileNode;

/// Makes the node of one kind of file for a folder listing (a package file's node, for instance).
class FileNodeConstructor : public Object
{
public:
    virtual bool canHandle (const IUrl& url) = 0;
    /// A new node for the url (the caller's reference), or null.
    virtual FileNode* createNode (const IUrl& url) = 0;
};

} // namespace Tyx::Browsable
