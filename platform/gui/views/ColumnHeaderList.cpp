/*
 * Stores a list view's columns in a vector, in the order they are added. An index outside
 * 0..count-1 gives null, zero or an empty title, and copyFrom replaces the whole list with the
 * other list's columns.
 */
#include "views/ColumnHeaderList.h"

namespace Tyx::Gui {

tresult ColumnHeaderList::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IColumnHeaderList> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

// The flags and the last argument are ignored, and a null identifier is stored as an empty id.
void ColumnHeaderList::addColumn (int32 width, const char* identifier, const String& title, int32, int32)
{
    columns.push_back ({width, identifier ? identifier : "", title});
}

const char* ColumnHeaderList::getColumnID (int32 index)
{
    if (index < 0 || index >= countColumns ())
        return nullptr;
    return columns[static_cast<size_t> (index)].id.c_str ();
}

int32 ColumnHeaderList::getColumnWidth (int32 index)
{
    if (index < 0 || index >= countColumns ())
        return 0;
    return columns[static_cast<size_t> (index)].width;
}

void ColumnHeaderList::getColumnTitle (String& title, int32 index)
{
    title = index >= 0 && index < countColumns () ? columns[static_cast<size_t> (index)].title : String ();
}

void ColumnHeaderList::copyFrom (IColumnHeaderList& other)
{
    // Copying from itself returns at once, since clearing first would throw away the columns about
    // to be read.
    if (&other == static_cast<IColumnHeaderList*> (this))
        return;
    columns.clear ();
    for (int32 i = 0; i < other.countColumns (); i++)
    {
        // getColumnID is asked once to test and once to copy, so a null id from the other list
        // becomes an empty id here as well.
        Column column {other.getColumnWidth (i), other.getColumnID (i) ? other.getColumnID (i) : "", String ()};
        other.getColumnTitle (column.title, i);
        columns.push_back (column);
    }
}

} // namespace Tyx::Gui
