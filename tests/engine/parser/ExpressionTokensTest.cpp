// The tokens of an expression and the masking of escaped quotes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wordmill/engine/ExpressionTokens.h"

namespace {

using BOOLEANEXPRESSION::CTokenPosition;

// Collects tokens by value up to the end position. The end is tested before a token is read, so
// the empty text's single empty token shows that its first position is not yet the end.
template <typename Char>
std::vector<std::basic_string<Char>> Tokens(const std::basic_string<Char>& text)
{
    std::vector<std::basic_string<Char>> tokens;
    for (auto at = CTokenPosition<Char>::First(text); !at.AtEnd(); at.Step())
        tokens.emplace_back(at.Token());
    return tokens;
}

TEST(ExpressionTokens, PiecesAndDelimitersAlternateAndGiveBackTheText)
{
    using List = std::vector<std::u16string>;
    struct Case {
        std::u16string text;
        List tokens;
    };
    // A piece stands on both sides of every delimiter, even if empty, so "(a)" gives five tokens.
    // Tab and no-break space do not split.
    const Case cases[] = {
        {u"", {u""}},
        {u"a b", {u"a", u" ", u"b"}},
        {u"a  b", {u"a", u" ", u"", u" ", u"b"}},
        {u"(a)", {u"", u"(", u"a", u")", u""}},
        {u"\"x y\"", {u"", u"\"", u"x", u" ", u"y", u"\"", u""}},
        {u"a\tb\u00a0c", {u"a\tb\u00a0c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Tokens(c.text), c.tokens);
        std::string narrow(c.text.begin(), c.text.end());
        // Only the count is compared, as the tokens differ in character type.
        EXPECT_EQ(Tokens(narrow).size(), c.tokens.size());
    }
}

TEST(ExpressionTokens, PositionsOnTheSameTokenAreEqualAndTheEndIsOneValue)
{
    const std::u16string text = u"a  b";
    auto empty = CTokenPosition<char16_t>::First(text);
    empty.Step();
    // The copy stays on the first blank while the original steps on to the empty piece between the
    // two blanks.
    auto delimiter = empty;
    empty.Step();
    EXPECT_FALSE(empty == delimiter) << "the empty piece after a blank is not the blank";
    auto end = CTokenPosition<char16_t>::First(text);
    while (!end.AtEnd())
        end.Step();
    EXPECT_TRUE(end == CTokenPosition<char16_t>::End(text));
    EXPECT_EQ(end.Offset(), text.size());
}

TEST(ExpressionTokens, JoinStopsAtTheFirstTokenHoldingAStop)
{
    const std::u16string text = u"a(b) c";
    auto at = CTokenPosition<char16_t>::First(text);
    at.Step();
    // The stop itself is not consumed, so the next Join starts with that blank and, finding no
    // quote, runs to the end.
    EXPECT_EQ(at.Join(u" "), u"(b)");
    EXPECT_TRUE(at.Is(u' '));
    EXPECT_EQ(at.Join(u"\""), u" c");
    EXPECT_TRUE(at.AtEnd());
}

TEST(ExpressionTokens, EscapedQuotesAreMasked)
{
    // A backslash and the quote after it become one \x01; in \\" the first backslash stays. The
    // expected literal is split because \x01b would read as a single hex escape.
    EXPECT_EQ(BOOLEANEXPRESSION::MaskEscapedQuotes(u"a\\\"b \\x \" \\\\\""),
              u"a\x01"
              u"b \\x \" \\\x01");
}

}  // namespace
