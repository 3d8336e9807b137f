#pragma once

#include "tyx/app/commands/CommandMsg.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

/// What takes commands: components and browser nodes; the command table hands every command to the root's.
class ICommandHandler : public IUnknown
{
public:
    /// Whether the handler takes commands of the category at all.
    virtual bool checkCommandCategory (const CString& category) = 0;
    /// True when the command was handled (or, for a check-only message, would be).
    virtual bool interpretCommand (const CommandMsg& message) = 0;

    static constexpr UIDBytes iid = uidFromText ("{CB8108A9-DC88-4152-ADE0-C3AE489D75B5}");
};

} // namespace Tyx
