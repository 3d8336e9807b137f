/*
 * Declares the column list as a reference-counted object whose columns live only in a private
 * vector and are read back by index.
 */
#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/strings/String.h"

#include <string>
#include <vector>

namespace Tyx::Gui {

/// The columns of a list view: width, id and title of each, in order.
class ColumnHeaderList : public Unknown, public IColumnHeaderList
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IColumnHeaderList
    void addColumn (int32 width, const char* identifier, const String& title, int32 flags, int32 reserved) override;
    // The count is the vector size narrowed to int32, and every index check in the list compares
    // against it.
    int32 countColumns () override { return static_cast<int32> (columns.size ()); }
    const char* getColumnID (int32 index) override;
    int32 getColumnWidth (int32 index) override;
    void getColumnTitle (String& title, int32 index) override;
    void copyFrom (IColumnHeaderList& other) override;

private:
    // One stored column. id is an owned copy, so the pointer getColumnID returns stays valid only
    // until columns are added, cleared or copied over.
    struct Column
    {
        int32 width = 0;
        std::string id;
        String title;
    };
    std::vector<Column> columns;
};

} // namespace Tyx::Gui
