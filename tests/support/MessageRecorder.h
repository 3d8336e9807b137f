#pragma once

// An observer that records the messages it is notified of, for tests of what a subject signals.

#include "core/objects/Object.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/strings/CString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// Records the id of every message it is notified of, in order.
class MessageRecorder : public Object
{
public:
    std::vector<std::string> ids;       ///< the message ids, in the order they came

    ~MessageRecorder () override { detachSignals (); }

    void notify (ISubject*, IMessage& message) override { ids.push_back (message.getID ().str ()); }

    /// How many of the messages had the id.
    int count (const std::string& id) const { return int (std::count (ids.begin (), ids.end (), id)); }
};

} // namespace Tyx::Testing
