/*
 * Archives one key/value text pair as two string attributes and reads them back, clearing each
 * field first so that a missing attribute leaves it empty.
 */
#include "core/dictionaries/Association.h"

#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

namespace Tyx {

TYX_DEFINE_CLASS (Association, Object);

bool Association::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    list.setAttribute ("key", Variant (key), 0);
    list.setAttribute ("value", Variant (value), 0);
    // Always true: the answers of setAttribute are not checked.
    return true;
}

bool Association::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    Variant stored;
    key.clear ();
    if (list.getAttribute (stored, "key"))
        stored.toString (key);
    stored.clear ();
    value.clear ();
    if (list.getAttribute (stored, "value"))
        stored.toString (value);
    return true;
}

} // namespace Tyx
