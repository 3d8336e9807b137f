#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class Container;
class Storage;

/// How every container saves and loads itself: "count" and its elements queued under "items".
/// Container::save and Container::load forward here.
namespace ContainerStorage {

/// Sets "count" and queues every element under "items" as a plain pointer (no reference): the container
/// must outlive the list it saved into, as it does while an archive writes it.
bool save (const Container& container, const Storage& storage);
/// Makes the container own its objects and moves every framework object queued under "items" into it,
/// ending at the first entry that holds no object; "count" is not read.
bool load (Container& container, const Storage& storage);

} // namespace ContainerStorage

} // namespace Tyx
