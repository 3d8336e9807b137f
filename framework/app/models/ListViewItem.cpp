/*
 * Implements a list row that holds a title, enabled and check flags, a retained icon and
 * attributes made on first use, and draws attribute-based detail cells through ItemModelPainter.
 * Copies share one attributes object by taking an extra reference, while each copy retains the
 * icon on its own through setIcon. Property access by name covers only "title" and "icon"; any
 * other name goes to Object.
 */
#include "app/models/ListViewItem.h"

#include "app/models/ItemModelPainter.h"
#include "core/attributes/Attributes.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IImage.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ListViewItem, Object);

ListViewItem::ListViewItem (const String& title) : title (title) {}

ListViewItem::ListViewItem (const ListViewItem& other)
: Object (other), title (other.title), enabled (other.enabled), checked (other.checked)
{
    // setIcon retains the icon, so this copy and the original each hold one reference, and each
    // destructor releases its own.
    setIcon (other.icon);
    // The pointer is shared, not duplicated; the extra reference keeps the attributes alive until
    // both rows are gone, and edits made through getAttributes on either row show in both.
    attributes = other.attributes;
    if (attributes)
        attributes->retain ();
}

ListViewItem::~ListViewItem ()
{
    if (attributes)
        attributes->release ();
    if (icon)
        icon->release ();
}

void ListViewItem::setIcon (IImage* image)
{
    // Retaining before releasing keeps the image alive when the current icon is set again.
    if (image)
        image->retain ();
    IImage* old = icon;
    icon = image;
    if (old)
        old->release ();
}

Attributes& ListViewItem::getAttributes ()
{
    // Only this call creates the attributes; getDetail and drawDetail answer false without
    // creating them.
    if (!attributes)
        attributes = new Attributes;
    return *attributes;
}

IImage* ListViewItem::getIcon () const
{
    return icon;
}

bool ListViewItem::getDetail (Variant& value, const CString& id)
{
    return attributes && attributes->getAttribute (value, id);
}

bool ListViewItem::drawDetail (const ItemDrawInfo& info, const CString& id)
{
    Variant value;
    if (!getDetail (value, id))
        return false;
    // An image value is drawn as a centred icon; any other value falls through to text.
    if (UnknownPtr<IImage> image (value.getObject ()); image)
    {
        ItemModelPainter::drawIcon (info, image, enabled);
        return true;
    }
    String text;
    // A framework Object supplies its own text, and a non-object value converts itself; an object
    // that is not an Object leaves the text empty.
    if (Object* object = Object::unknownCast (value.getObject ()))
        object->toString (text);
    else if (!value.isObject ())
        value.toString (text);
    // An empty text draws nothing, yet the detail still counts as handled and true is answered.
    if (!text.isEmpty ())
        ItemModelPainter::drawTruncatedText (info, text, enabled);
    return true;
}

bool ListViewItem::getColumnDetail (Variant&, const CString&)
{
    return false;
}

IUnknown* ListViewItem::getItemObject ()
{
    // The caller receives its own reference and must release it.
    retain ();
    return asUnknown ();
}

int32 ListViewItem::compare (const Object& other) const
{
    // Only rows are ordered by title; any other object falls back to Object's ordering.
    if (other.canCast (ListViewItem::metaClass))
        return title.compare (static_cast<const ListViewItem&> (other).title);
    return Object::compare (other);
}

bool ListViewItem::toString (String& text, int32) const
{
    text = title;
    return true;
}

Object* ListViewItem::clone () const
{
    return new ListViewItem (*this);
}

bool ListViewItem::getProperty (Variant& value, const MemberID& id)
{
    const CString name (id.name);
    if (name == "title")
    {
        value = Variant (title, true);
        return true;
    }
    if (name == "icon")
    {
        value = Variant (icon, true);
        return true;
    }
    return Object::getProperty (value, id);
}

bool ListViewItem::setProperty (const MemberID& id, const Variant& value)
{
    const CString name (id.name);
    if (name == "title")
    {
        // A non-string value clears the title instead of being converted.
        title = value.isString () ? String (value.getString ()) : String ();
        return true;
    }
    if (name == "icon")
    {
        // A value that holds no image clears the icon.
        UnknownPtr<IImage> image (value.getObject ());
        setIcon (image);
        return true;
    }
    return Object::setProperty (id, value);
}

} // namespace Tyx
