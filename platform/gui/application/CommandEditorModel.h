#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/ICommandEditor.h"

#include <vector>

namespace Tyx::Gui {

/// The command editor's model: a snapshot of the command table's commands and key bindings taken when it is
/// made, grouped by category in the order each category's first command was registered.
class CommandEditorModel : public Unknown, public ICommandEditorModel
{
public:
    CommandEditorModel (); ///< takes the snapshot of the module's command table

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ICommandEditorModel
    IUnknownIterator* newCategoryIterator () override;

private:
    std::vector<AutoPtr<IUnknown>> categories;
};

} // namespace Tyx::Gui
