/*
 * Holds the node constructors that folder listings ask, in the order they were added, and answers
 * for them as one constructor. canHandle asks each in turn until one says yes. createNode goes
 * down the same list and returns the first node made. A constructor that accepts the url but makes
 * no node passes the url on to the next one.
 */
#include "browser/filenodes/FileNodeFactory.h"

#include "browser/filenodes/FileNode.h"

namespace Tyx::Browsable {

FileNodeFactory::FileNodeFactory ()
{
    // The list holds each constructor's reference and releases it with the factory.
    constructors.setOwnsObjects (true);
}

void FileNodeFactory::addConstructor (FileNodeConstructor* constructor)
{
    // A null constructor is ignored. When the list refuses a constructor, the reference it came
    // with is released here, so the caller never keeps it.
    if (constructor && !constructors.add (constructor))
        constructor->release ();
}

bool FileNodeFactory::canHandle (const IUrl& url)
{
    for (int32 index = 0; index < constructors.count (); ++index)
        if (static_cast<FileNodeConstructor*> (constructors.at (index))->canHandle (url))
            return true;
    return false;
}

FileNode* FileNodeFactory::createNode (const IUrl& url)
{
    for (int32 index = 0; index < constructors.count (); ++index)
    {
        auto* constructor = static_cast<FileNodeConstructor*> (constructors.at (index));
        // With constructors A and B that both handle a url, where A answers null, the node comes
        // from B.
        if (constructor->canHandle (url))
            if (FileNode* node = constructor->createNode (url))
                return node;
    }
    return nullptr;
}

} // namespace Tyx::Browsable
