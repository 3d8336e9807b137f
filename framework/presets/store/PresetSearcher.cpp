/*
 * Finds stored preset descriptors by category and title. find combines an equality test on the
 * start point's path with a Like test on a pattern built from the search terms, then queries the
 * data store. It passes a new Url of each descriptor to the sink and checks for a cancel before
 * each item.
 */
#include "presets/store/PresetStore.h"

#include "core/persistence/Expression.h"
#include "presets/datastore/PresetDescriptor.h"
#include "tyx/system/IProgressNotify.h"

namespace Tyx {

using namespace Persistence;

PresetStore::PresetSearcher::PresetSearcher (ISearchDescription* description, DataStore& dataStore)
: dataStore (dataStore)
{
    this->description.share (description);
}

tresult PresetStore::PresetSearcher::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<ISearcher> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

// For "pad*warm" the pattern is "%pad%warm%", and for "50%" it is "%50\%%". Empty terms give "%"
// alone, which matches every title.
String PresetStore::PresetSearcher::makeTitlePattern (const String& terms)
{
    // Only "*" separates the words: every other character typed is itself, the store's "%" and "\" included.
    String pattern ("%");
    for (int32 i = 0; i < terms.length (); i++)
    {
        const uchar unit = terms.at (i);
        if (unit == '*')
            pattern.appendChars (u"%", 1);
        else
        {
            if (unit == '%' || unit == '\\')
                pattern.appendChars (u"\\", 1);
            pattern.appendChars (&unit, 1);
        }
    }
    if (!terms.isEmpty ())
        pattern.appendChars (u"%", 1);
    return pattern;
}

tresult PresetStore::PresetSearcher::find (ISearchResultSink& sink, IProgressNotify* progress)
{
    // Without a description there is nothing to search, and this counts as success.
    if (!description)
        return kResultOk;
    auto category = adopt (createEqualExpression ("category", Variant (description->getStartPoint ().getPath (), true)));
    auto title = adopt (createLikeExpression ("title", makeTitlePattern (description->getSearchTerms ())));
    auto expression = adopt (createAndExpression (category, title));
    auto iterator = adopt (dataStore.query (PresetDescriptor::metaClass, expression));
    if (!iterator)
        return progress && progress->isCanceled () ? kAborted : kResultOk;
    for (;;)
    {
        if (progress && progress->isCanceled ())
            return kAborted;
        if (iterator->done ())
            break;
        auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ());
        if (!descriptor)
            continue;
        sink.addResult ((new Url (descriptor->getUrl ()))->asUnknown ());
    }
    return kResultOk;
}

} // namespace Tyx
