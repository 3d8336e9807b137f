#pragma once

#include "theme/ThemeData.h"
#include "xml/XmlFileReader.h"

#include <vector>

namespace Tyx::Gui {

/// Reads a theme description (format: theme/README.md) into theme data; a broken description gives none.
class ThemeReader : public XmlFileReader
{
public:
    /// What was read (complete after read answered true).
    ThemeData& getData () { return data; }

    // IXmlContentHandler
    tresult startElement (const String& name, const IStringDictionary& attributes) override;
    tresult endElement (const String& name) override;

private:
    ThemeData data;
    std::vector<String> open;           ///< the names of the open elements, outermost first
    std::string currentName;            ///< the style or form being read

    tresult readSectionItem (const String& section, const String& name, const IStringDictionary& attributes);
    tresult readStyleItem (const String& name, const IStringDictionary& attributes);
    tresult readControl (const IStringDictionary& attributes, bool isView);

    // Attribute readers: false after they failed the parse.
    bool readName (std::string& target, const IStringDictionary& attributes, const char* element);
    bool readInt (int32& target, const IStringDictionary& attributes, const char* name, bool required);
    bool readFloat (float& target, const IStringDictionary& attributes, const char* name, bool required);
    bool readColor (Color& target, const IStringDictionary& attributes);
    bool readFont (FontDescription& target, const IStringDictionary& attributes);
};

} // namespace Tyx::Gui
