/*
 * Exercises the tokenizer that String::tokenize returns, draining it with readAll into
 * "token|delimiter" strings so each expectation states both the text split off and the character
 * that ended it. The cases cover skipped empty tokens, reading past the last token, the difference
 * between an emptied delimiter text and none at all, a token longer than one block, and a token
 * that stays readable after both the source text and the tokenizer are gone.
 */
#include "tyx/strings/String.h"
#include "tyx/strings/TokenList.h"
#include "tyx/TextLib.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

/// Every token of a tokenizer as "token|delimiter" (the delimiter as a character, 0 as "0").
std::vector<std::string> readAll (IStringTokenizer* tokenizer)
{
    std::vector<std::string> tokens;
    while (!tokenizer->done ())
    {
        // Starts nonzero so an entry reads "0" only when nextToken itself writes 0, which it does
        // for a token that ran to the end of the text.
        uchar delimiter = 0xffff;
        const String& token = tokenizer->nextToken (delimiter);
        tokens.push_back (utf8 (token) + "|" + (delimiter ? std::string (1, static_cast<char> (delimiter)) : "0"));
    }
    return tokens;
}

// Unlike String (), this leaves a text that has a store of length 0; the tests below get a
// tokenizer from it where String () gets none.
String emptyWithStore ()
{
    String s ("x");
    s.remove (0, 1);
    return s;
}

} // namespace

struct TokenCase
{
    const char* text;
    const char* delimiters;
    std::vector<std::string> expected;
};

TEST (TokenList, SplitsAtAnyDelimiterAndSkipsEmptyTokens)
{
    // For ",a;b" with ",;" the leading comma yields no token, "a" is ended by ';', and "b" runs to
    // the end of the text, so its delimiter is 0.
    const TokenCase cases[] = {
        {"a,,b,", ",", {"a|,", "b|,"}},
        {",a;b", ",;", {"a|;", "b|0"}},
        {"one two  three", " ", {"one| ", "two| ", "three|0"}},
        {",,,", ",", {}},
        {"abc", "xyz", {"abc|0"}},
    };
    for (const auto& c : cases)
    {
        AutoPtr<IStringTokenizer> tokenizer (String (c.text).tokenize (String (c.delimiters)));
        ASSERT_NE (tokenizer.get (), nullptr) << c.text;
        EXPECT_EQ (readAll (tokenizer), c.expected) << c.text;
    }
}

TEST (TokenList, ReadsEmptyAfterTheLastToken)
{
    AutoPtr<IStringTokenizer> tokenizer (String ("a,,b,").tokenize (String (",")));
    ASSERT_NE (tokenizer.get (), nullptr);
    EXPECT_EQ (readAll (tokenizer).size (), 2u);
    uchar delimiter = 'x';
    // The delimiter is preset to 'x' to show that a read past the end still overwrites it with 0.
    EXPECT_TRUE (tokenizer->nextToken (delimiter).isEmpty ());
    EXPECT_EQ (delimiter, 0);
    EXPECT_TRUE (tokenizer->done ());
}

TEST (TokenList, DelimiterTextDecidesBetweenOneTokenAndNone)
{
    // A delimiter text that exists but is empty: the whole text is one token.
    AutoPtr<IStringTokenizer> whole (String ("abc").tokenize (emptyWithStore ()));
    ASSERT_NE (whole.get (), nullptr);
    EXPECT_EQ (readAll (whole), std::vector<std::string> ({"abc|0"}));

    // No delimiter text at all (the shared empty string), or no text to split: no tokenizer.
    EXPECT_EQ (String ("abc").tokenize (String ()), nullptr);
    EXPECT_EQ (String ().tokenize (String (",")), nullptr);
    EXPECT_EQ (String ("abc").getText ()->tokenize (nullptr), nullptr);

    // An emptied text still splits, into nothing.
    AutoPtr<IStringTokenizer> nothing (emptyWithStore ().tokenize (String (",")));
    ASSERT_NE (nothing.get (), nullptr);
    EXPECT_TRUE (nothing->done ());
}

TEST (TokenList, KeepsTokensLongerThanItsBlock)
{
    // A thousand units, more than the tokenizer's block, so this token must be built across
    // blocks.
    std::string longToken (1000, 'q');
    std::string text = "a," + longToken + ",b";
    AutoPtr<IStringTokenizer> tokenizer (String (text.c_str ()).tokenize (String (",")));
    ASSERT_NE (tokenizer.get (), nullptr);
    EXPECT_EQ (readAll (tokenizer), std::vector<std::string> ({"a|,", longToken + "|,", "b|0"}));
}

TEST (TokenList, TokensOutliveTheSourceText)
{
    String source ("x;y");
    AutoPtr<IStringTokenizer> tokenizer (source.tokenize (String (";")));
    // Clearing the source right after tokenize shows the tokenizer no longer reads the original
    // text.
    source.clear ();
    uchar delimiter = 0;
    String first = tokenizer->nextToken (delimiter);
    tokenizer.release ();                                   // the list releases its tokens
    EXPECT_EQ (utf8 (first), "x");
}
