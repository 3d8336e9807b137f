/*
 * Checks that the object from CreateRegularExpression refuses every pattern with kNotImplemented
 * and matches no text. This holds before and after those attempts, for char and String arguments
 * and for null. It also checks the object's reference counting through queryInterface.
 */
#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/RegExp.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

using namespace Tyx;

TEST (RegExp, RefusesEveryPatternAndMatchesNothing)
{
    AutoPtr<Text::IRegExp> expression (CreateRegularExpression ());
    ASSERT_NE (expression.get (), nullptr);
    const char* texts[] = {"", "a", ".*", "[unclosed"};

    for (const char* text : texts)
    {
        EXPECT_FALSE (expression->match (text)) << text;
        EXPECT_FALSE (expression->match (String (text))) << text;
    }
    for (const char* pattern : texts)
    {
        EXPECT_EQ (expression->construct (pattern, 0), kNotImplemented) << pattern;
        EXPECT_EQ (expression->construct (String (pattern), 1), kNotImplemented) << pattern;
    }
    // Failed construct calls must not leave the object matching anything.
    for (const char* text : texts)
    {
        EXPECT_FALSE (expression->match (text)) << text;
        EXPECT_FALSE (expression->match (String (text))) << text;
    }
    EXPECT_FALSE (expression->match (static_cast<const char*> (nullptr)));
    EXPECT_EQ (expression->construct (static_cast<const char*> (nullptr), 0), kNotImplemented);
}

TEST (RegExp, AnswersItsInterface)
{
    Text::IRegExp* expression = CreateRegularExpression ();
    void* found = nullptr;
    // queryInterface adds a reference, so the first release leaves one and the second drops the
    // creation reference.
    ASSERT_EQ (expression->queryInterface (Text::IRegExp::iid, &found), kResultOk);
    EXPECT_EQ (found, expression);
    EXPECT_EQ (expression->release (), 1u);
    EXPECT_EQ (expression->release (), 0u);
}
