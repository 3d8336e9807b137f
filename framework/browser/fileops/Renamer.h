#pragma once

#include "app/components/Component.h"

namespace Tyx {

class IParameter;

/// The generic part of a rename: a modal dialog from the theme form "RenameDialog" whose "Name" field starts
/// with the old name, shown again while the entered name is taken, and a free new name handed to
/// performRename. A component made for one command, run once and released.
class Renamer : public Component
{
public:
    explicit Renamer (const String& initialName = String ());

    /// Shows the dialog; true when a rename was performed and succeeded.
    bool runDialog (const String& title);

    /// Whether the name is taken (the dialog then warns with the error text and shows again).
    virtual bool nameExists (const String& name);
    /// Does the rename; its answer is runDialog's.
    virtual bool performRename (const String& name);

    const String& getNewName () const { return newName; }
    void setErrorText (const String& text) { errorText = text; }

protected:
    String errorText;           ///< shown when the entered name is taken
    String oldName;
    String newName;
    IParameter* nameParam;      ///< "Name" (tag 0), owned by the parameters
};

} // namespace Tyx
