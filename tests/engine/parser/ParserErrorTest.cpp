// Expressions the parser refuses: the HRESULT and the exact message, in both widths and both modes,
// and the limits that keep hostile nesting off the stack.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ParserTestSupport.h"
#include "platform/Registry.h"
#include "wordmill/ExpressionEngine.h"

namespace parser_test {
namespace {

constexpr const char16_t* kLeftOver = u"The expression has a closing parenthesis without an opening one.";
constexpr const char16_t* kNearSides = u"NEAR needs a term on each side.";
const std::u16string kTooDeep = u"The expression nests deeper than " + Number(kMaxExpressionNesting) + u" levels.";

std::u16string NotClosed(int position, const std::u16string& excerpt)
{
    return u"The parenthesis at position " + Number(position) + u" is never closed: " + excerpt;
}

std::u16string Repeat(const std::u16string& piece, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct ErrorCase {
    std::u16string expression;
    std::u16string message;
};

void ExpectRefused(const ErrorCase& c, HRESULT hr = E_FAIL)
{
    const auto check = [&](std::optional<Failure> failure, const char* name) {
        SCOPED_TRACE(testing::Message() << name << ": " << testing::PrintToString(c.expression.substr(0, 40)));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->hr, hr);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_TRUE(failure->complete);
    };
    check(ParseFailure<LineA>(c.expression), "line mode, 8-bit");
    check(ParseFailure<LineW>(c.expression), "line mode, 16-bit");
    check(ParseFailure<FileA>(c.expression), "file mode, 8-bit");
    check(ParseFailure<FileW>(c.expression), "file mode, 16-bit");
}

TEST(ParserErrors, GrammarErrorsGiveTheHostsMessage)
{
    const std::u16string hundred = u"012345678 (" + Repeat(u"x", 89);
    const ErrorCase cases[] = {
        {u")", kLeftOver},
        {u"a )", kLeftOver},
        {u"(a))", kLeftOver},
        {u"a OR b ) c", kLeftOver},
        {u"(a b", NotClosed(0, u"(a b")},
        {u"x (a b", NotClosed(2, u"... (a b")},
        {u"a(b (c", NotClosed(4, u"... (c")},
        {u"(", NotClosed(0, u"(")},
        {u"a OR (b", NotClosed(5, u"... (b")},
        {hundred, NotClosed(10, u"... " + hundred.substr(10, 30) + u" ...")},
        {u"0123 (" + Repeat(u"y", 26), NotClosed(5, u"... (" + Repeat(u"y", 26) + u" ...")},
        {u"(foo\"bar baz)", NotClosed(0, u"(foo\"bar baz)")},  // the quotation swallows the ")"
        {u"NEAR b", kNearSides},
        {u"a (NEAR b)", kNearSides},  // the left side must be in the same group
        {u"a NEAR \"\"", kNearSides},
        {u"a NEAR ()", kNearSides},
        {u"a OR NEAR b", kNearSides},
    };
    for (const auto& c : cases)
        ExpectRefused(c);
}

// Makes a double-byte page the ANSI code page while it lives.
class CScopedAnsiCodePage final {
public:
    explicit CScopedAnsiCodePage(int codePage)
    {
        const auto hive =
            std::filesystem::path(::testing::TempDir()) / ("parser_codepage_" + std::to_string(codePage) + ".ini");
        std::ofstream(hive) << "[System\\Locale]\nCodePage=dword:" << codePage << "\n";
        SetRegistryHiveFiles(hive.string(), "");
    }
    ~CScopedAnsiCodePage() { ResetRegistryHiveFiles(); }
    CScopedAnsiCodePage(const CScopedAnsiCodePage&) = delete;
    CScopedAnsiCodePage& operator=(const CScopedAnsiCodePage&) = delete;
};

// The 8-bit tree counts the bytes of the ANSI text: the "(" stands at byte 3, and its 30 bytes widen
// to fewer than 30 characters, so no " ..." follows although the expression goes on.
TEST(ParserErrors, AnUnclosedParenthesisInADoubleByteTextIsPlacedByBytes)
{
    constexpr int kCodePageJapanese = 932;
    const CScopedAnsiCodePage japanese(kCodePageJapanese);
    const std::u16string kana = Repeat(u"\u30a2", 14);  // two bytes each in the 932 page
    const std::u16string expression = u"\u30a2 (" + kana + u"zzzz";
    for (const auto& failure : {ParseFailure<LineA>(expression), ParseFailure<FileA>(expression)}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->hr, E_FAIL);
        EXPECT_EQ(failure->message, NotClosed(3, u"... (" + kana + u"z"));
    }
    for (const auto& failure : {ParseFailure<LineW>(expression), ParseFailure<FileW>(expression)}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, NotClosed(2, u"... (" + kana + u"zzzz"));
    }
}

// The keyword's pattern takes any digit, the range only ASCII ones. (The ANSI code page has no such
// digit: there the token is a term.)
TEST(ParserErrors, AKeywordParameterThatCannotBeCompiledGivesItsCompilersError)
{
    const std::u16string expression = u"a LINES:\u0663 b";
    for (const auto& failure : {ParseFailure<LineW>(expression), ParseFailure<FileW>(expression)}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->hr, kInvalidLineRange);
        EXPECT_EQ(failure->message, u"The keyword LINES:\u0663 has a parameter that cannot be used.");
    }
}

TEST(ParserErrors, AFailedParseKeepsWhatWasBuiltBeforeIt)
{
    Tree<LineW> tree;
    EXPECT_THROW(tree.Parse(u"a b NEAR ()"), CCP_Exception);
    EXPECT_EQ(tree.Print(), u"&a &b");
}

TEST(ParserErrors, ATermThatDoesNotCompileGivesItsCompilersError)
{
    const auto failure = ParseFailure<LineW>(u"a REGEX b(");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->hr, INTERNAL_IFC::SEARCH_E_BAD_REGEX);
    EXPECT_FALSE(failure->message.empty());
}

TEST(ParserErrors, ParsingWithoutATermProviderFails)
{
    LineW root(kRootOperandId);
    try {
        PlainParser<LineW>::ParseExpression(root, u"a", MakeCriteria(), nullptr);
        FAIL() << "parsed without a term provider";
    } catch (const CCP_Exception& e) {
        EXPECT_EQ(e.GetHResult(), E_POINTER);
    }
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(ParserErrors, NestingIsBoundedWhereverItComesFrom)
{
    const int limit = kMaxExpressionNesting;
    const ErrorCase tooDeep[] = {
        {Repeat(u"(", limit) + u"a" + Repeat(u")", limit), kTooDeep},
        {Repeat(u"(NOT ", limit + 1) + u"a" + Repeat(u")", limit + 1), kTooDeep},
        {Repeat(u"OR ", 100000) + u"a", kTooDeep},
        {u"a" + Repeat(u" NEAR a", 100000), kTooDeep},
        // The levels open around a NEAR chain count with its height.
        {Repeat(u"(", 60) + u"a" + Repeat(u" NEAR a", 50) + Repeat(u")", 60), kTooDeep},
        {Repeat(u"(", 100000), kTooDeep},
    };
    for (const auto& c : tooDeep)
        ExpectRefused(c);

    // Up to the limit, and for long flat lists, nothing is refused.
    Tree<LineW> tree;
    EXPECT_NO_THROW(tree.Parse(Repeat(u"(", limit - 1) + u"a" + Repeat(u")", limit - 1)));
    EXPECT_NO_THROW(tree.Parse(u"a" + Repeat(u" NEAR a", limit - 1)));
    EXPECT_NO_THROW(tree.Parse(u"a" + Repeat(u" OR a", 10000)));
    EXPECT_EQ(tree.root.GetChildCount(), 10001);
    EXPECT_NO_THROW(tree.Parse(Repeat(u"a ", 10000)));
}

}  // namespace
}  // namespace parser_test
