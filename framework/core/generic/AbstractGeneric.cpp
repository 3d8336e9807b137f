/*
 * Builds and follows "/"-separated name paths over any IGeneric tree. It uses only each node's
 * name, parent and child lookup.
 */
#include "core/generic/IGeneric.h"

#include "tyx/base/Debug.h"
#include "tyx/strings/String.h"

namespace Tyx {

bool AbstractGeneric::getChildPath (String& path)
{
    path.clear ();
    // Walks up to the root inclusive. For root "a" with child "b" and grandchild "c", calling on
    // "c" builds "c", then "b/c", then "a/b/c".
    for (IGeneric* node = this; node; node = node->getParent ())
    {
        const String& name = node->getName ();
        if (name.isEmpty ())
        {
            debugWarning ("AbstractGeneric::getChildPath: id is empty");
            return false;
        }
        if (!path.isEmpty ())
            path.insert (0, String ("/"));
        path.insert (0, name);
    }
    return true;
}

IGeneric* AbstractGeneric::lookupChild (const String& path)
{
    if (path.isEmpty ())
        return nullptr;
    IGeneric* node = this;
    const int32 length = path.length ();
    int32 start = 0;
    // A path made only of separators, such as "/", takes no step and answers this node itself, not
    // the root.
    while (start < length)
    {
        int32 end = start;
        while (end < length && path.at (end) != u'/')
            end++;
        if (end > start)    // empty parts ("a//b", a leading or trailing "/") are no steps
        {
            String part = path.subString (start, end - start);
            node = part == ".." ? node->getParent () : node->findChild (part);
            if (!node)
                return nullptr;
        }
        start = end + 1;
    }
    return node;
}

} // namespace Tyx
