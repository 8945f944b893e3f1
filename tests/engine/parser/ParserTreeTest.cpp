// The shape of the trees the parser builds: one table of expression and tree, run over both widths
// and both modes. The print is described in ParserTestSupport.h; the default NEAR distance is 10.

#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "Wordmill/linelist/SearchLine.h"

namespace parser_test {
namespace {

struct TreeCase {
    const char16_t* expression;
    const char16_t* tree;
};

void ExpectTrees(const TreeCase* begin, const TreeCase* end)
{
    for (const TreeCase* c = begin; c != end; ++c) {
        ForEveryTree([&](auto&& tree, const char* name) {
            SCOPED_TRACE(testing::Message() << name << ": " << testing::PrintToString(std::u16string(c->expression)));
            tree.Parse(c->expression);
            EXPECT_EQ(tree.Print(), c->tree);
        });
    }
}

TEST(ParserTree, TermsPhrasesAndTheTokensGluedToThem)
{
    const TreeCase cases[] = {
        // expression                 tree
        {u"", u""},
        {u"   ", u""},
        {u"a", u"&a"},
        {u"a  b", u"&a &b"},
        {u"a\tb", u"&a\tb"},                // only the blank separates words
        {u" \t a", u"&a"},                  // a token is trimmed at both ends
        {u"\"big cat\"", u"&\"big cat\""},  // a phrase keeps its blanks
        {u"\"a  (b)\"", u"&\"a  (b)\""},
        {u"\"a b", u"&\"a b\""},                       // a phrase never closed runs to the end
        {u"\"\"", u""},                                // an empty phrase makes nothing
        {u"\"x\"y", u"&\"x\" &y"},                     // text after a closing quote starts a new term
        {u"abc\"def ghi\" x", u"&abc\"def ghi\" &x"},  // a quotation glued to a term runs to its end
        {u"abc\"d\" x", u"&abc\"d\" &x"},
        {u"a\\\"b", u"&a\"b"},  // an escaped quote is a quote in the term
        {u"\"say \\\"hi\\\"\"", u"&\"say \"hi\"\""},
        {u"a\\\\\"b", u"&a\\\"b"},    // a backslash before an escaped quote stays
        {u"foo(bar)", u"&foo(bar)"},  // at the top a ")" glued to a term is part of it
        {u"a)", u"&a)"},
        {u"(foo(bar) x)", u"&foo(bar &x)"},  // in a group it ends the term, and so the group
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

TEST(ParserTree, KeywordsAndModifiers)
{
    const TreeCase cases[] = {
        {u"AND", u""},
        {u"a NOT", u"&a"},  // keywords at the end of a level are dropped
        {u"(a AND) b", u"&a &b"},
        {u"a NOT b", u"&a &!b"},
        {u"NOT LIKE a", u"&!like:a"},
        {u"LIKE REGEX a", u"&like:a"},  // LIKE wins over REGEX, whatever the order
        {u"REGEX LIKE a", u"&like:a"},
        {u"REGEX a.c", u"&re:a.c"},
        {u"and or not", u"&and &or &not"},  // the keywords are upper case only
        {u"\"OR\"", u"&\"OR\""},            // a quoted keyword is a term
        {u"LINES:3-5 a", u"&a@3-5"},
        {u"LINES:4 a", u"&a@4"},
        {u"a LINES:2+ NOT b", u"&a &!b@2+"},
        {u"a AND b", u"&a &b"},
        {u"a AND NEAR b", u"&NEAR10(a b)"},  // the last main keyword counts
        {u"a NEAR OR b", u"|a |b"},
        {u"AND a OR b", u"|a |b"},  // an AND before the first operand joins nothing
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

TEST(ParserTree, OrBindsLooserThanAndAndNearTighter)
{
    const TreeCase cases[] = {
        {u"a OR b", u"|a |b"},
        {u"a b OR c", u"|(&a &b) |c"},
        {u"a OR b c", u"|a |(&b &c)"},
        {u"a OR b OR c", u"|a |b |c"},
        {u"a b OR c d OR e", u"|(&a &b) |(&c &d) |e"},
        {u"OR a", u"|a"},
        {u"a OR", u"&a"},
        {u"a b OR", u"|(&a &b)"},
        {u"a OR OR b", u"|a |b"},
        {u"a NOT OR b", u"|a |!b"},         // the NOT before OR negates the alternative
        {u"x OR a NOT OR b", u"|x |a |b"},  // ... unless the OR ends the alternative holding it
        {u"(a OR b) c", u"&(|a |b) &c"},
        {u"a OR (b c) d", u"|a |(&(&b &c) &d)"},
        {u"(a OR b c) d", u"&(|a |(&b &c)) &d"},
        {u"a b NEAR c", u"&a &NEAR10(b c)"},
        {u"a NEAR b OR c", u"|NEAR10(a b) |c"},
        {u"a OR b NEAR c", u"|a |NEAR10(b c)"},
        {u"a NEAR b NEAR c", u"&NEAR10(NEAR10(a b) c)"},  // NEAR chains to the left
        {u"a NEAR:5 b", u"&NEAR5(a b)"},
        {u"a NEAR:007 b", u"&NEAR7(a b)"},
        {u"a NEAR:0 b", u"&NEAR10(a b)"},  // 0 stands for the configured default
        {u"a NEAR:999999999999 b", u"&NEAR2147483647(a b)"},
        {u"a NEAR NOT b", u"&NEAR10(a !b)"},
        {u"NOT a NEAR b", u"&NEAR10(!a b)"},  // NOT before the left side negates only that side
        {u"a NEAR (b OR c)", u"&NEAR10(a (|b |c))"},
        {u"a NEAR LINES:1-2 b", u"&NEAR10(a b@1-2)"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

TEST(ParserTree, GroupsCollapseUnlessTheirOperandCarriesModifiers)
{
    const TreeCase cases[] = {
        {u"()", u""},
        {u"(a)", u"&a"},
        {u"( a )", u"&a"},
        {u"((a))", u"&a"},
        {u"(a b)", u"&(&a &b)"},
        {u"((a b))", u"&(&a &b)"},
        {u"(NOT a)", u"&(&!a)"},
        {u"NOT (a)", u"&!a"},
        {u"NOT (a b)", u"&!(&a &b)"},
        {u"(a NEAR b)", u"&NEAR10(a b)"},
        {u"LIKE (a)", u"&a"},  // a modifier before "(" chooses nothing inside
        {u"LINES:4 (a b)", u"&(&a &b)@4"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

TEST(ParserTree, TextAfterANulIsNotParsed)
{
    ForEveryTree([](auto&& tree, const char* name) {
        SCOPED_TRACE(name);
        tree.Parse(std::u16string(u"a\0b c", 5));
        EXPECT_EQ(tree.Print(), u"&a");
    });
}

TEST(ParserTree, TheEightBitTreeHoldsTheTermInTheAnsiCodePage)
{
    Tree<LineA> narrow;
    Tree<LineW> wide;
    narrow.Parse(u"\u0109at caf\u00e9");
    wide.Parse(u"\u0109at caf\u00e9");
    EXPECT_EQ(narrow.Print(),
              u"&\x05"
              u"at &caf\u00e9");
    EXPECT_EQ(wide.Print(), u"&\u0109at &caf\u00e9");
}

// An OR group describes what moves into it: a NEAR in an AND run before an OR still makes the group
// evaluate every operand and hold a NEAR; and a second parse of a node starts with no flags.
TEST(ParserTree, AGroupTakesTheFlagsOfItsOperandsAndASecondParseClearsThem)
{
    Tree<FileW> tree;
    tree.Parse(u"a NEAR:1 b c OR d");
    ASSERT_EQ(tree.Print(), u"|(&NEAR1(a b) &c) |d");
    const auto group = std::dynamic_pointer_cast<FileW>(tree.root.GetChildOperands().front());
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->HasCompositeChild());
    EXPECT_TRUE(group->ContainsNear());
    EXPECT_TRUE(tree.root.ContainsNear());

    tree.Parse(u"LINES:2 x OR y");
    EXPECT_TRUE(tree.root.HasConditionedChild());
    tree.Parse(u"a b");
    EXPECT_FALSE(tree.root.ContainsNear());
    EXPECT_FALSE(tree.root.HasOr());
    EXPECT_FALSE(tree.root.HasCompositeChild());
    EXPECT_FALSE(tree.root.HasConditionedChild());
}

TEST(ParserTree, AnAndBeforeTheFirstTermStillLetsTheOrMatchInLineMode)
{
    Tree<LineW> wide;
    wide.Parse(u"AND a OR b");
    const CStringW text = u"b";
    EXPECT_TRUE(wide.root.Evaluate(std::make_shared<CSearchLine>(text), text));

    Tree<LineA> narrow;
    narrow.Parse(u"AND a OR b");
    const CStringA narrowText = "b";
    EXPECT_TRUE(narrow.root.Evaluate(std::make_shared<CSearchLine>(narrowText), narrowText));
}

}  // namespace
}  // namespace parser_test
