/*
 * Posting holds the same lock that close takes, so once close returns no message reaches the
 * target; dropped messages are released instead.
 */
#include "browser/search/SearchChannel.h"

#include "core/objects/Message.h"

namespace Tyx {

void SearchChannel::post (Message* message)
{
    if (!message)
        return;
    std::lock_guard<std::mutex> guard (lock);
    if (target)
        message->post (target, 0);
    else
        message->release ();
}

void SearchChannel::close ()
{
    std::lock_guard<std::mutex> guard (lock);
    target = nullptr;
}

} // namespace Tyx
