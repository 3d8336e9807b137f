/*
 * Tests the language code the locale manager takes from the LANG environment variable, and that
 * the manager is one shared interface object with one format service. The LanguageFromLang fixture
 * saves LANG before each test and afterwards restores it, or removes it if it was unset, because
 * the tests change a variable the whole process shares.
 */
#include "tyx/system/IFormatService.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Tyx;

namespace {

class LanguageFromLang : public ::testing::Test
{
protected:
    void SetUp () override
    {
        const char* value = std::getenv ("LANG");
        hadLang = value != nullptr;
        // Copied into a string because the pointer getenv returns may become invalid once setenv
        // is called.
        savedLang = value ? value : "";
    }

    void TearDown () override
    {
        hadLang ? ::setenv ("LANG", savedLang.c_str (), 1) : ::unsetenv ("LANG");
    }

    bool hadLang = false;
    std::string savedLang;
};

} // namespace

TEST_F (LanguageFromLang, TakesTheLanguageCodeOfTheLocaleName)
{
    struct Case { const char* lang; const char* expected; };
    // Each LANG value with the code it must give: the letters before any '_', '.' or '@', in lower
    // case. C, POSIX, the empty value, a code with a digit, a code longer than three letters and a
    // name with nothing before '_' all give "en".
    const Case cases[] = {
        {"de_DE.UTF-8", "de"},
        {"fr_CA", "fr"},
        {"ja", "ja"},
        {"EN_us", "en"},                // letter case of the code carries no meaning
        {"ast_ES.UTF-8", "ast"},        // three-letter codes exist
        {"sr_RS@latin", "sr"},
        {"nl@euro", "nl"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", "en"},
        {"d3_DE", "en"},
        {"deutsch_DE", "en"},
        {"_DE", "en"},
    };
    for (const auto& c : cases)
    {
        ::setenv ("LANG", c.lang, 1);
        EXPECT_STREQ (GetLocaleManager ()->getLanguage (), c.expected) << c.lang;
    }
    ::unsetenv ("LANG");
    EXPECT_STREQ (GetLocaleManager ()->getLanguage (), "en");
}

TEST_F (LanguageFromLang, KeepsAnAnsweredCodeValid)
{
    ::setenv ("LANG", "it_IT.UTF-8", 1);
    // This pointer must still read "it" after a later call has answered "sv", so an earlier answer
    // is never overwritten by a later one.
    const char* first = GetLocaleManager ()->getLanguage ();
    ::setenv ("LANG", "sv_SE.UTF-8", 1);
    EXPECT_STREQ (GetLocaleManager ()->getLanguage (), "sv");
    EXPECT_STREQ (first, "it");
}

TEST (LocaleManager, AnswersItsInterfaceAndOneFormatService)
{
    ILocaleManager* manager = GetLocaleManager ();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (manager, GetLocaleManager ());
    ASSERT_NE (manager->getFormatService (), nullptr);
    EXPECT_EQ (manager->getFormatService (), manager->getFormatService ());

    UnknownPtr<IFormatService> service (manager->getFormatService ());
    EXPECT_EQ (service.get (), manager->getFormatService ());
    void* answer = nullptr;
    EXPECT_EQ (manager->queryInterface (ILocaleManager::iid, &answer), kResultOk);
    EXPECT_EQ (answer, manager);
    // Gives back the reference the successful query added, so the shared manager's count stays as
    // it was.
    manager->release ();
    // The manager does not answer the format service's interface itself; that service is a
    // separate object reached through getFormatService.
    EXPECT_NE (manager->queryInterface (IFormatService::iid, &answer), kResultOk);
}
