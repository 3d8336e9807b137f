#pragma once

#include "core/url/Url.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/RegExp.h"
#include "tyx/system/ISearcher.h"

namespace Tyx {

/// The start point and the terms of a search; a text matches when it holds the terms, letter case ignored.
/// Not changed after construction, so the GUI thread and a search worker read it at once.
class SearchDescription : public Unknown, public ISearchDescription
{
public:
    SearchDescription (const IUrl& startPoint, const String& terms);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISearchDescription
    const IUrl& getStartPoint () const override { return startPoint; }
    const String& getSearchTerms () const override { return terms; }
    bool matches (const String& text) const override;

protected:
    Url startPoint;
    String terms;
};

/// A description whose terms' "*" stand for any text, through the text library's regular expression.
class RegExpSearchDescription : public SearchDescription
{
public:
    RegExpSearchDescription (const IUrl& startPoint, const String& terms);

    bool isValid () const { return regExp != nullptr; }     ///< the expression was built

    // ISearchDescription
    bool matches (const String& text) const override;

private:
    AutoPtr<Text::IRegExp> regExp;
};

/// A new description (the caller's reference): with "*" in the terms a regular expression when one can be
/// built, else (as always with this text library) the plain one, which takes "*" literally.
ISearchDescription* createSearchDescription (const IUrl& startPoint, const String& terms);

} // namespace Tyx
