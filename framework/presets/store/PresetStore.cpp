#include "presets/store/PresetStore.h"

#include "core/containers/VariantVectorTemplate.h"
#include "core/persistence/Expression.h"
#include "presets/datastore/DateStamp.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/model/IPreset.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

using namespace Persistence;

namespace {

/// The modification time of a file; {1900, 1, 1} where the file system tells nothing.
DateTime modificationTimeOf (const IUrl& url)
{
    FileInfo info;
    if (IFileSystem* fileSystem = GetFileSystem ())
        fileSystem->getFileInfo (info, url);
    return info.modifiedTime;
}

String urlText (const IUrl& url, bool withParameters)
{
    String text;
    url.getUrl (text, withParameters);
    return text;
}

} // namespace

PresetStore::PresetStore ()
: PresetStore (*DataStore::instance ())
{
}

PresetStore::PresetStore (DataStore& dataStore)
: dataStore (&dataStore)
{
    loadCategories ();
}

PresetStore::PresetStore (const PresetStore& other)
: dataStore (other.dataStore)
{
    *this = other;
}

PresetStore& PresetStore::operator= (const PresetStore& other)
{
    if (this == &other)
        return *this;
    dataStore = other.dataStore;
    categories.removeAll ();
    for (int32 i = 0, count = other.categories.count (); i < count; i++)
        categories.add (other.categories.at (i));
    return *this;
}

bool PresetStore::initialize ()
{
    if (DataStore* store = DataStore::instance ())
        registerClasses (*store);
    return true;
}

void PresetStore::registerClasses (DataStore& store)
{
    store.registerClass (PresetDescriptor::metaClass);
    store.addIndex (PresetDescriptor::metaClass, "category", DataStore::kIndexFlags);
    store.addIndex (PresetDescriptor::metaClass, "classID", DataStore::kIndexFlags);
    store.registerClass (PresetLocation::metaClass);
}

void PresetStore::loadCategories ()
{
    categories.removeAll ();
    auto collect = [this] (const char* member, AutoPtr<IExpression> expression) {
        auto values = makeAuto<VariantVectorTemplate<Variant>> ();
        dataStore->collectValues (*values, PresetDescriptor::metaClass, member, expression);
        for (const Variant& value : values->getValues ())
        {
            String text;
            if (value.isString ())
                value.toString (text);
            categories.add (text);
        }
    };
    collect ("classID", adopt (createNotEqualExpression ("classID", Variant (String ()))));
    collect ("category", adopt (createEqualExpression ("classID", Variant (String ()))));
}

PresetDescriptor* PresetStore::find (const IUrl& url)
{
    auto expression = adopt (createEqualExpression ("url", Variant (urlText (url, true), true)));
    auto iterator = adopt (dataStore->query (PresetDescriptor::metaClass, expression));
    if (!iterator)
        return nullptr;
    auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ());
    if (descriptor)
        descriptor->retain ();
    return descriptor;
}

void PresetStore::add (const IUrl& url, IPreset& preset)
{
    auto descriptor = makeAuto<PresetDescriptor> ();
    descriptor->assign (preset, url, modificationTimeOf (url));
    dataStore->add (descriptor);
    dataStore->flush (true);
}

void PresetStore::update (const IUrl& url, IPreset& preset)
{
    auto descriptor = adopt (find (url));
    if (!descriptor)
    {
        add (url, preset);
        return;
    }
    const DateTime modified = modificationTimeOf (url);
    if (makeDateStamp (modified) == descriptor->getModified ())
        return;
    descriptor->assign (preset, url, modified);
    dataStore->update (descriptor);
    dataStore->flush (true);
}

void PresetStore::remove (const IUrl& url)
{
    auto descriptor = adopt (find (url));
    if (!descriptor)
        return;
    dataStore->remove (descriptor);
    dataStore->flush (true);
}

String PresetStore::makePrefixPattern (const String& text)
{
    String pattern;
    for (int32 i = 0; i < text.length (); i++)
    {
        const uchar unit = text.at (i);
        if (unit == '%' || unit == '\\')
            pattern.appendChars (u"\\", 1);
        pattern.appendChars (&unit, 1);
    }
    pattern.appendChars (u"%", 1);
    return pattern;
}

DataStore::QueryIterator* PresetStore::queryUrlPrefix (const IUrl& folder)
{
    String text = urlText (folder, false);
    if (text.isEmpty () || text.at (text.length () - 1) != '/')
        text.appendChars (u"/", 1);
    auto expression = adopt (createLikeExpression ("url", makePrefixPattern (text)));
    return dataStore->query (PresetDescriptor::metaClass, expression);
}

} // namespace Tyx
