#pragma once

#include "tyx/gui/IDragSession.h"
#include "tyx/app/gui/IDragHandler.h"
#include "tyx/gui/IView.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace Tyx::Gui {

/// A drag started by the program and the session its drop targets see (class kDragOperationClass). Headless,
/// run hands the drag to the drop target a test chose and answers the drop result.
class DragOperation : public Unknown, public IDragOperation
{
public:
    ~DragOperation () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDragSession
    IUnknown* getSource () override { return source; }
    int32 countItems () override { return static_cast<int32> (items.size ()); }
    IUnknown* getItem (int32 index) override;
    bool getAttribute (Variant& value, const char* name) override;
    void setAttribute (const char* name, const Variant& value) override;
    int32 getResult () override { return result; }
    void setResult (int32 newResult) override { result = newResult; }
    void setDragHandler (IDragHandler* handler) override { dragHandler.share (handler); }
    IDragHandler* getDragHandler () override { return dragHandler; }

    // IDragOperation
    void addItem (IUnknown* item) override;
    void setSource (IUnknown* newSource) override { source = newSource; }
    int32 run (IView* view) override;
    void setDropTarget (IView* target, const Point& where, int32 keys) override;
    IView* getSourceView () override { return sourceView; }

private:
    IUnknown* source = nullptr;                 ///< not retained: the source outlives its drag
    std::vector<AutoPtr<IUnknown>> items;
    std::map<std::string, Variant> attributes;  ///< each value holds its own reference
    int32 result = 0;
    AutoPtr<IDragHandler> dragHandler;
    AutoPtr<IView> sourceView;
    AutoPtr<IView> target;
    Point where;
    int32 keys = 0;
};

} // namespace Tyx::Gui
