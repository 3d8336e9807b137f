/*
 * Registers three formatter factories while the file's statics are initialised, two of them under
 * the same name, and checks the FormatterFactory registry against them. Lookups by name are exact
 * and case-sensitive, and a repeated name resolves to the factory registered first. Each creation
 * is a new formatter owned by the caller, and getFactories lists factories in registration order.
 * WordFormatter prints "first" or "second" by its template argument, so a test can tell which
 * factory made it.
 */
#include "core/diagnostics/FormatterFactory.h"

#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

// A formatter that prints a fixed word, so that tests can tell which factory made it.
template <int kWhich>
class WordFormatter : public Unknown, public IFormatter
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        // Answers IFormatter itself and hands every other interface id to Unknown.
        if (answerInterface<IFormatter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both calls use Unknown's count, so every interface of the object shares one reference count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool isNormalized () override { return false; }
    bool print (String& text, const Variant&) override
    {
        text = String (kWhich == 1 ? "first" : "second");
        return true;
    }
    bool scan (Variant&, const String&) override { return false; }
};

// Registered from this file's static initialiser, as the real formatters are; the second name repeats.
TFormatterFactory<WordFormatter<1>> firstFactory ("Test.Percent");
// Globals in one file are initialised in declaration order, so this factory registers after
// firstFactory with the same name.
TFormatterFactory<WordFormatter<2>> secondFactory ("Test.Percent");
TFormatterFactory<WordFormatter<2>> otherFactory ("Test.Other");

String printedText (IFormatter* formatter)
{
    String text;
    // The formatter ignores the value and prints only its word.
    formatter->print (text, Variant (1));
    return text;
}

TEST (FormatterFactory, CreatesByExactNameFromTheFirstFactoryRegistered)
{
    struct Case
    {
        const char* name;
        const char* expected;   // null: no formatter
    };
    const Case cases[] = {
        {"Test.Percent", "first"},
        {"Test.Other", "second"},
        {"test.percent", nullptr},      // letter case counts
        {"Test.Percent ", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A null, empty or mismatched name gives a null formatter.
        AutoPtr<IFormatter> formatter (FormatterFactory::createFormatter (c.name));
        if (!c.expected)
        {
            EXPECT_EQ (formatter.get (), nullptr) << (c.name ? c.name : "(null)");
            continue;
        }
        ASSERT_NE (formatter.get (), nullptr);
        EXPECT_TRUE (printedText (formatter) == c.expected);
    }
}

TEST (FormatterFactory, EachCreationIsANewFormatterOwnedByTheCaller)
{
    AutoPtr<IFormatter> a (FormatterFactory::createFormatter ("Test.Other"));
    AutoPtr<IFormatter> b (FormatterFactory::createFormatter ("Test.Other"));
    ASSERT_TRUE (a && b);
    EXPECT_NE (a.get (), b.get ());
    // After retain, release answers 1, so the AutoPtr holds the only reference the creation gave
    // out.
    a->retain ();
    EXPECT_EQ (a->release (), 1u);
}

TEST (FormatterFactory, RegistryKeepsRegistrationOrder)
{
    const auto& factories = FormatterFactory::getFactories ();
    // The size stands for "not found", and the ASSERT below fails when otherFactory is missing.
    size_t first = factories.size (), second = first, other = first;
    for (size_t i = 0; i < factories.size (); i++)
    {
        if (factories[i] == &firstFactory)
            first = i;
        if (factories[i] == &secondFactory)
            second = i;
        if (factories[i] == &otherFactory)
            other = i;
    }
    ASSERT_LT (other, factories.size ());
    EXPECT_LT (first, second);
    EXPECT_LT (second, other);
    EXPECT_STREQ (factories[first]->getName (), "Test.Percent");
}

} // namespace
} // namespace Tyx
