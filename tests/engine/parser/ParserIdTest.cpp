// Operand ids: how the parser numbers what it makes, how marked text gives terms their ids back, and
// that both trees of an engine share one search term per term.

#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "Wordmill/booleanexpression/TextOperand.h"

namespace parser_test {
namespace {

// A marked token as a tree writes it: begin marker, id, end marker, then the text.
std::u16string Marked(const std::u16string& id, const std::u16string& text)
{
    return std::u16string(kOperandIdMarkerBegin) + id + kOperandIdMarkerEnd + text;
}

struct IdCase {
    std::u16string expression;
    std::u16string tree;
};

TEST(ParserIds, EachNodeNumbersWhatIsMadeInItAcrossAllLetters)
{
    const IdCase cases[] = {
        {u"a b", u"&a=R:T0 &b=R:T1"},
        {u"(a) b", u"&a=R:X0:T0 &b=R:T1"},  // an operand keeps the id of the group it collapsed from
        {u"(a b)", u"&(&a=R:X0:T0 &b=R:X0:T1)=R:X0"},
        {u"a NEAR b", u"&NEAR10(a=R:T0 b=R:T1)=R:N2"},
        {u"a NEAR b NEAR c", u"&NEAR10(NEAR10(a=R:T0 b=R:T1)=R:N2 c=R:T3)=R:N4"},
        {u"a b OR c", u"|(&a=R:T0 &b=R:T1)=R:X2 |c=R:X3:T0"},
        {u"a b OR c d OR e", u"|(&a=R:T0 &b=R:T1)=R:X2 |(&c=R:X3:T0 &d=R:X3:T1)=R:X3:X2 |e=R:X4:T0"},
        {u"a OR OR b", u"|a=R:T0 |b=R:X1:X0:T0"},
        {u"\"\" a", u"&a=R:T0"},  // an empty phrase takes no number
    };
    for (const auto& c : cases)
        ForEveryTree([&](auto&& tree, const char* name) {
            SCOPED_TRACE(testing::Message() << name << ": " << testing::PrintToString(c.expression));
            tree.Parse(c.expression);
            EXPECT_EQ(tree.Print(true), c.tree);
        });
}

TEST(ParserIds, AMarkedTokenKeepsItsIdAndLeavesTheCounterAlone)
{
    const IdCase cases[] = {
        {Marked(u"R:X1:T0", u"foo") + u" bar", u"&foo=R:X1:T0 &bar=R:T0"},
        {u"c " + Marked(u"R:T1", u"a") + u" b", u"&c=R:T0 &a=R:T1 &b=R:T1"},  // ids may coincide
        {Marked(u"R", u"x"), u"&x=R"},
        {u"{y}" + Marked(u"R:T5", u"abc"), u"&abc=R:T5"},  // what stands before the marker goes
        {Marked(u"R:T5", u"a" + Marked(u"R:T6", u"b")), u"&a" + Marked(u"R:T6", u"b") + u"=R:T5"},
        {Marked(u"R:T5", u"NOT") + u" a", u"&!a=R:T5"},           // a marked keyword hands its id on
        {Marked(u"R:T7", u"\"big cat\""), u"&\"big cat\"=R:T7"},  // a phrase written with its id
        {Marked(u"R:T7", u"(x"), u"&(x=R:T7"},
        // No marker: the text stays in the term.
        {Marked(u"r:t0", u"foo"), u"&" + Marked(u"r:t0", u"foo") + u"=R:T0"},
        {Marked(u"", u"foo"), u"&" + Marked(u"", u"foo") + u"=R:T0"},
        {u"x" + Marked(u"R:T5", u"y"), u"&x" + Marked(u"R:T5", u"y") + u"=R:T0"},
    };
    for (const auto& c : cases)
        ForEveryTree([&](auto&& tree, const char* name) {
            SCOPED_TRACE(testing::Message() << name << ": " << testing::PrintToString(c.expression));
            tree.Parse(c.expression);
            EXPECT_EQ(tree.Print(true), c.tree);
        });
}

TEST(ParserIds, TextWrittenWithIdsParsesBackToTheSameTermsAndSearchTerms)
{
    Tree<LineW> first;
    first.Parse(u"\"big cat\" dog NOT (a OR b\\\"c) LIKE \"x y\"");
    std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>> before;
    first.terms->GetTerms(before);

    Tree<LineW> again(first.terms);
    again.Parse(first.root.GetText(true).str());
    EXPECT_EQ(again.Print(), first.Print());
    EXPECT_EQ(again.root.GetText(true), first.root.GetText(true));
    std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>> after;
    again.terms->GetTerms(after);
    EXPECT_EQ(after, before);
}

TEST(ParserIds, ASecondParseOfANodeNumbersOn)
{
    Tree<FileA> tree;
    tree.Parse(u"a b");
    tree.Parse(u"c");
    EXPECT_EQ(tree.Print(true), u"&c=R:T2");
}

TEST(ParserIds, BothTreesOfAnEngineShareOneSearchTermPerTerm)
{
    const auto terms = std::make_shared<CSearchTermMgr>();
    Tree<FileA> narrow(terms);
    Tree<FileW> wide(terms);
    narrow.Parse(u"a (b OR c) NEAR d");
    wide.Parse(u"a (b OR c) NEAR d");
    std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>> made;
    terms->GetTerms(made);
    EXPECT_EQ(made.size(), 4u);
    EXPECT_EQ(narrow.Print(true), wide.Print(true));
}

TEST(ParserIds, ARegexParameterIsTheSearchTermsTextAndTheTermThePattern)
{
    Tree<LineW> tree;
    tree.Parse(u"REGEX:x.y a.c");
    EXPECT_EQ(tree.Print(), u"&re:a.c");
    const auto term = tree.terms->FindTerm(u"R:T0");
    ASSERT_TRUE(term);
    EXPECT_EQ(term->GetText(), u"x.y");
}

}  // namespace
}  // namespace parser_test
