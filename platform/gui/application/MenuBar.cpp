/*
 * Loads a menu bar from an XML file. MenuBarReader checks the nesting and collects plain menu
 * entries, and loadMenus turns them into Menu objects with translated titles. Once all are made,
 * loadMenus hands each to the program's menu extension, if it offers one. getMenu and getMenuName
 * look the result up by index.
 */
#include "application/MenuBar.h"

#include "tyx/app/params/IMenuExtension.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/xml/IStringDictionary.h"
#include "xml/XmlFileReader.h"

namespace Tyx::Gui {

namespace {

/// A title translated in the scope "Menu", or as it stands without a table.
String translate (ITranslationTable* table, const String& key)
{
    String text;
    // The key itself is the answer when there is no table or the table has no such string.
    if (table && table->getString (text, CString ("Menu"), key) == kResultOk)
        return text;
    return key;
}

/// Reads <MenuBar> with <Menu name title> elements of <Item category name title/> and <Separator/>.
class MenuBarReader : public XmlFileReader
{
public:
    struct Item
    {
        String title;
        MutableCString category; ///< empty for a separator
        MutableCString name;
    };
    struct MenuEntry
    {
        String name;
        std::vector<Item> items;
    };

    std::vector<MenuEntry> menus;

    // IXmlContentHandler
    tresult startElement (const String& element, const IStringDictionary& attributes) override
    {
        const String& name = attributes.lookup (String ("name"));
        const String& title = attributes.lookup (String ("title"));
        // depth is counted up before the check and down in endElement, so the switch sees the
        // level: <MenuBar> at 0, <Menu> at 1, <Item> or <Separator> at 2, and anything deeper
        // fails.
        switch (depth++)
        {
        case 0:
            return element == "MenuBar" ? kResultOk : fail ("the root element must be <MenuBar>");
        case 1:
            if (element != "Menu")
                return fail (String ("<").append (element).append ("> where a <Menu> belongs"));
            if (name.isEmpty ())
                return fail ("a <Menu> needs a name");
            // Items at the next level go into this menu, the last one read.
            menus.push_back ({name, {}});
            return kResultOk;
        case 2:
        {
            if (element == "Separator")
            {
                // An empty Item stands for the separator: its category is empty.
                menus.back ().items.push_back ({});
                return kResultOk;
            }
            if (element != "Item")
                return fail (String ("<").append (element).append ("> where an <Item> or <Separator> belongs"));
            const String& category = attributes.lookup (String ("category"));
            if (category.isEmpty () || name.isEmpty ())
                return fail ("an <Item> needs a category and a name");
            Item item;
            // An item with no title shows its name.
            item.title = title.isEmpty () ? name : title;
            item.category = MutableCString (category, Encoding::kUTF8);
            item.name = MutableCString (name, Encoding::kUTF8);
            menus.back ().items.push_back (item);
            return kResultOk;
        }
        default:
            return fail (String ("<").append (element).append ("> inside an item"));
        }
    }

    tresult endElement (const String&) override
    {
        depth--;
        return kResultOk;
    }

private:
    int32 depth = 0;
};

} // namespace

tresult MenuBar::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IMenuBar> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult MenuBar::loadMenus (const IUrl& url, IUnknown* extension, ITranslationTable* table)
{
    // The old menus go first, so a file that fails to read leaves the bar empty.
    menus.clear ();
    MenuBarReader reader;
    if (!reader.read (url))
    {
        // The reader's error is logged only when there is a logger; the result is kResultFailed
        // either way.
        if (ILogger* logger = GetLogger ())
            logger->log (kLogError, String ("menu bar: ").append (reader.getError ()));
        return kResultFailed;
    }
    for (const auto& entry : reader.menus)
    {
        auto menu = makeAuto<Menu> (entry.name);
        for (const auto& item : entry.items)
        {
            if (item.category.isEmpty ())
                menu->addSeparator ();
            else
                menu->addCommandItem (translate (table, item.title), item.category, item.name);
        }
        menus.push_back ({entry.name, menu});
    }
    // The program adds its own items once every menu is there; it may look at the others.
    UnknownPtr<IMenuExtension> menuExtension (extension);
    // When extension gives no IMenuExtension, the menus stay as read.
    if (menuExtension)
        for (size_t i = 0; i < menus.size (); i++)
        {
            AutoPtr<Menu> menu = menus[i].menu;
            menuExtension->extendMenu (static_cast<IMenu*> (menu.get ()));
        }
    return kResultOk;
}

IMenu* MenuBar::getMenu (int32 index)
{
    // An index out of range answers null.
    return index >= 0 && index < countMenus () ? menus[static_cast<size_t> (index)].menu.get () : nullptr;
}

void MenuBar::getMenuName (int32 index, String& name)
{
    // The name is cleared first, so an index out of range leaves it empty.
    name.clear ();
    if (index >= 0 && index < countMenus ())
        name = menus[static_cast<size_t> (index)].name;
}

} // namespace Tyx::Gui
