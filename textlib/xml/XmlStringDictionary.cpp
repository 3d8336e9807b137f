/*
 * Converts between the library's UTF-16 and 8-bit string dictionaries and gives C entry points
 * that create empty ones. Each `convert` empties the target, then appends every entry in index
 * order with key and value converted through the given encoding, stopping at the first append that
 * fails.
 */
#include "xml/XmlStringDictionary.h"

#include "tyx/TextLib.h"

namespace Tyx {

tresult XmlStringDictionary::convert (ICStringDictionary& target, int32 encoding) const
{
    target.removeAll ();
    const int32 total = dictionary.count ();
    for (int32 i = 0; i < total; i++)
    {
        // The UTF-16 key and value are encoded into 8-bit strings in the given encoding.
        MutableCString key (dictionary.keyAt (i), encoding);
        MutableCString value (dictionary.valueAt (i), encoding);
        if (tresult result = target.append (key, value); result != kResultOk)
            return result;
    }
    return kResultOk;
}

tresult XmlCStringDictionary::convert (IStringDictionary& target, int32 encoding) const
{
    target.removeAll ();
    const int32 total = dictionary.count ();
    for (int32 i = 0; i < total; i++)
    {
        String key;
        String value;
        // The 8-bit texts are read as the given encoding and appended to the empty Strings.
        key.appendCString (encoding, dictionary.keyAt (i).str ());
        value.appendCString (encoding, dictionary.valueAt (i).str ());
        if (tresult result = target.append (key, value); result != kResultOk)
            return result;
    }
    return kResultOk;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::IStringDictionary* CreateStringDictionary ()
{
    // The new dictionary goes to the caller, who takes it over.
    auto* dictionary = new Tyx::XmlStringDictionary;
    return dictionary;
}

extern "C" TYX_TEXT_API Tyx::ICStringDictionary* CreateCStringDictionary ()
{
    auto* dictionary = new Tyx::XmlCStringDictionary;
    return dictionary;
}
