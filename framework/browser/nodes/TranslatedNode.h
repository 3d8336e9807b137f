#pragma once

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/translation/TranslatedString.h"

#include <string>

namespace Tyx {

/// A node titled by a translatable text: the title follows the language, the path component stays the key, so
/// node paths (and the tabs rooted there) are the same in every language.
template <class T>
class TranslatedNode : public T
{
public:
    using T::T;

    /// The title becomes the translation; the key is kept (a static text: only the pointer is kept).
    void setTitleKey (const TranslatedString& key) override
    {
        titleKey = &key;
        this->setTitle (key.getText ());
    }

    /// The key, else the title, with every "/" as "\"; false when empty.
    bool getPathName (MutableCString& name) override
    {
        std::string text = titleKey ? std::string (titleKey->getKey ())
                                    : std::string (MutableCString (this->getTitle (), Encoding::kUTF8).str ());
        for (char& c : text)
            if (c == '/')
                c = '\\';
        name = MutableCString (text.c_str ());
        return !text.empty ();
    }

    /// The title again from the kept key (a url change may have set another title).
    void updateTitle ()
    {
        if (titleKey)
            this->setTitle (titleKey->getText ());
    }

    const TranslatedString* getTitleKey () const { return titleKey; }   ///< null when none

protected:
    const TranslatedString* titleKey = nullptr;
};

} // namespace Tyx
