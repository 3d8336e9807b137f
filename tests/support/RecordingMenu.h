#pragma once

// A context menu that keeps what was added to it as text, in the form each test asks for, so a test compares a
// node's or a component's menu with one list.

#include "tyx/base/Unknown.h"
#include "tyx/gui/IMenu.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tyx::Testing {

class RecordingMenu : public Unknown, public IMenu
{
public:
    /// One addition: a command (title, category, name) or a separator, at the insert position then in effect.
    struct Addition
    {
        bool separator = false;
        std::string title;          ///< UTF-8
        std::string category;
        std::string name;
        int32 position = -1;
    };

    /// The text an addition is kept as; an empty text keeps nothing.
    using Format = std::function<std::string (const Addition&)>;

    /// "Category/Name" for a command, "-" for a separator.
    static std::string categorySlashName (const Addition& addition)
    {
        return addition.separator ? "-" : addition.category + "/" + addition.name;
    }

    /// "Category/Name" for a command; separators are not kept.
    static std::string commandSlashName (const Addition& addition)
    {
        return addition.separator ? std::string () : addition.category + "/" + addition.name;
    }

    explicit RecordingMenu (Format format = categorySlashName) : format (std::move (format)) {}

    std::vector<std::string> entries;      ///< what the format kept
    std::vector<Addition> additions;        ///< everything, in order
    String contextName;
    int32 insertPosition = -1;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IMenu> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    IMenuItem* addCommandItem (const String& title, const CString& category, const CString& name) override
    {
        keep ({false, MutableCString (title, Encoding::kUTF8).str (), category.str (), name.str (), insertPosition});
        return nullptr;
    }
    void addSeparator () override { keep ({true, {}, {}, {}, insertPosition}); }
    void getContextName (String& name) override { name = contextName; }
    int32 getInsertPosition () override { return insertPosition; }
    void setInsertPosition (int32 index) override { insertPosition = index; }
    int32 countItems () override { return int32 (entries.size ()); }

    /// The titles of the commands, in order.
    std::vector<std::string> titles () const
    {
        std::vector<std::string> result;
        for (const Addition& addition : additions)
            if (!addition.separator)
                result.push_back (addition.title);
        return result;
    }

private:
    Format format;

    void keep (const Addition& addition)
    {
        additions.push_back (addition);
        if (std::string text = format (addition); !text.empty ())
            entries.push_back (std::move (text));
    }
};

} // namespace Tyx::Testing
