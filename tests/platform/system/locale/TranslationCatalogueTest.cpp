/*
 * Tests loading a translation table from a compiled gettext catalogue through the locale manager.
 * The fixture compiles a German source into the temporary resource folder, sets LANG to German and
 * fills a dictionary of variables. load then asks the locale manager for a table by name, and
 * translate reads one string by scope and key as UTF-8. The tests are skipped where msgfmt is
 * missing.
 */
#include "support/Catalogue.h"
#include "support/FileTestFolder.h"
#include "support/References.h"
#include "support/Text.h"

#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/xml/IStringDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

using namespace Testing;

// Gettext source: the empty msgid holds the header naming the charset, and a key written as
// "[Dialog]Cancel" is looked up with scope "Dialog" and key "Cancel".
const char* const kGermanSource = R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "Quit"
msgstr "Beenden"

msgid "About $APPNAME"
msgstr "Über $APPNAME von $APPCOMPANY"

msgid "[Dialog]Cancel"
msgstr "Abbrechen"
)";

/// The program's resource folder in a temporary tree, with a German catalogue of the program's table.
class TranslationCatalogue : public FileTestFolder
{
protected:
    AutoPtr<IStringDictionary> variables = adopt (CreateStringDictionary ());

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        if (!isInstalled ("msgfmt"))
            GTEST_SKIP () << "msgfmt (gettext) is not installed";
        std::string output;
        ASSERT_TRUE (compileCatalogue (root + "/res", "de", "OXcontrolpanel", kGermanSource, output)) << output;
        setVariable ("LANG", "de_DE.UTF-8");
        variables->set (String ("APPNAME"), String ("Control Panel"));
        variables->set (String ("APPCOMPANY"), String ("Orvantix"));
    }

    ITranslationTable* load (const char* name = "OXcontrolpanel")
    {
        return GetLocaleManager ()->loadStrings (nullptr, CString (name), variables);
    }

    static std::string translate (ITranslationTable& table, const char* scope, const char* key)
    {
        String text;
        table.getString (text, CString (scope), CString (key));
        return utf8 (text);
    }
};

TEST_F (TranslationCatalogue, TheUsersLanguageGivesTheProgramsTableWithItsVariablesExpanded)
{
    ITranslationTable* table = load ();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (translate (*table, "", "Quit"), "Beenden");
    EXPECT_EQ (translate (*table, "", "About $APPNAME"), "Über Control Panel von Orvantix");
    EXPECT_EQ (translate (*table, "Dialog", "Cancel"), "Abbrechen");
    // A key with no entry comes back unchanged, as its own text.
    EXPECT_EQ (translate (*table, "", "Not translated"), "Not translated");

    table->retain ();
    GetLocaleManager ()->unloadStrings (table);     // takes back the reference loadStrings gave
    // After unloadStrings only the reference taken just above remains, so the table stays alive
    // until the release below.
    EXPECT_EQ (countOf (table), 1u);
    table->release ();
    // unloadStrings is also called with a null table.
    GetLocaleManager ()->unloadStrings (nullptr);
}

TEST_F (TranslationCatalogue, NoTableWithoutACatalogueForTheLanguageOrTheName)
{
    setVariable ("LANG", "fr_FR.UTF-8");
    EXPECT_EQ (load (), nullptr);
    setVariable ("LANG", std::nullopt);             // English: the program's own texts, no catalogue
    EXPECT_EQ (load (), nullptr);

    setVariable ("LANG", "de_DE.UTF-8");
    EXPECT_EQ (load ("OtherProgram"), nullptr);
    EXPECT_EQ (load (""), nullptr);
    EXPECT_EQ (load ("../de/LC_MESSAGES/OXcontrolpanel"), nullptr);    // a name is never a path
}

TEST_F (TranslationCatalogue, ADamagedCatalogueGivesNoTable)
{
    // Replaces the compiled catalogue with ten bytes, which loadStrings must refuse.
    writeFile (root + "/res/locale/de/LC_MESSAGES/OXcontrolpanel.mo", std::string ("\xde\x12\x04\x95 short", 10));
    EXPECT_EQ (load (), nullptr);
}

} // namespace
} // namespace Tyx
