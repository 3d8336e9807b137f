#pragma once

#include "app/params/Parameter.h"
#include "tyx/app/params/ICommandParameter.h"

namespace Tyx {

/// A toggle that runs a command when it is switched on with update, then falls back to off. The controller
/// takes the command when it is a command handler; otherwise the GUI module's command table runs it.
class CommandParam : public Parameter, public ICommandParameter
{
    TYX_DECLARE_CLASS (CommandParam, Parameter)

public:
    explicit CommandParam (const CString& name = CString (), const CString& category = CString (),
                           const CString& commandName = CString ());
    CommandParam (const CommandParam& other) = default;     ///< the base copy, category and command name

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Parameter::retain (); }
    uint32 release () override { return Parameter::release (); }

    Object* clone () const override { return new CommandParam (*this); }

    // IParameter
    int32 getType () override { return kCommand; }
    tresult performUpdate () override;                  ///< runs the command, then the value falls back to off

    // ICommandParameter
    const CString& getCategory () override { return category; }
    const CString& getCommandName () override { return commandName; }
    void setCommand (const CString& newCategory, const CString& newName) override;
    bool updateEnabled () override;

private:
    MutableCString category;
    MutableCString commandName;

    /// Asks (checkOnly) or runs the command; whether it is (or would be) handled.
    bool runCommand (bool checkOnly);
};

} // namespace Tyx
