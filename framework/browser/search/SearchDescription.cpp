/*
 * Builds the descriptions that searchers test texts with: a plain one that looks for the terms as
 * a substring, and a wildcard one that turns each "*" into a regular expression;
 * createSearchDescription falls back to the plain one when no expression can be built.
 */
#include "browser/search/SearchDescription.h"

#include "tyx/TextLib.h"
#include "tyx/strings/IString.h"

namespace Tyx {

SearchDescription::SearchDescription (const IUrl& startPoint, const String& terms) : startPoint (startPoint), terms (terms) {}

tresult SearchDescription::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISearchDescription> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool SearchDescription::matches (const String& text) const
{
    // The terms may occur at any position; an index below zero means they do not occur.
    return text.index (terms, false) >= 0;
}

RegExpSearchDescription::RegExpSearchDescription (const IUrl& startPoint, const String& terms)
    : SearchDescription (startPoint, terms)
{
    regExp = adopt (CreateRegularExpression ());
    // The leading and trailing ".*" let the pieces match anywhere: "foo*bar" becomes
    // ".*foo.*bar.*".
    String pattern (".*");
    if (AutoPtr<IStringTokenizer> pieces = adopt (terms.tokenize (String ("*"))))
    {
        uchar delimiter = 0;
        while (!pieces->done ())
            pattern.append (pieces->nextToken (delimiter)).append (".*");
    }
    // When the library rejects the pattern, regExp is left null, so isValid is false and matches
    // answers false.
    if (regExp && regExp->construct (pattern, 1) != kResultOk)
        regExp = nullptr;
}

bool RegExpSearchDescription::matches (const String& text) const
{
    return regExp && regExp->match (text);
}

ISearchDescription* createSearchDescription (const IUrl& startPoint, const String& terms)
{
    if (terms.index (String ("*")) >= 0)
    {
        auto* expression = new RegExpSearchDescription (startPoint, terms);
        // An invalid expression is released, and the terms are matched as plain text, "*"
        // included.
        if (expression && expression->isValid ())
            return expression;
        if (expression)
            expression->release ();
    }
    return new SearchDescription (startPoint, terms);
}

} // namespace Tyx
