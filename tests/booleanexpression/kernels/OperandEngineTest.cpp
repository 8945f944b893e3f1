/*
 * Tests the engines behind text operands: regular expression, DOS expression, and the basic,
 * file-name and index wildcards. The regular expression and DOS operands wrap an inner expression
 * engine that matches the line's own text, and their hits must carry the operand's term. For the
 * DOS operand that inner engine is the small one defined here, which MakeDOSExpEngine supplies, so
 * its verdicts and call counts are known to the tests. The wildcard tests check which finder a
 * term selects and how the term is rewritten. At the end each kind of engine runs inside a
 * CTextOperand, in both widths.
 */
#include <gtest/gtest.h>

#include "Wordmill/booleanexpression/BasicWildcardOperandEngine.h"
#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/DOSExprOperandEngine.h"
#include "Wordmill/booleanexpression/FileNameWildcardOperandEngine.h"
#include "Wordmill/booleanexpression/IndexWildcardOperandEngine.h"
#include "Wordmill/booleanexpression/LikeOperandEngine.h"
#include "Wordmill/booleanexpression/RegExOperandEngine.h"
#include "Wordmill/booleanexpression/TextOperand.h"
#include "booleanexpression/kernels/KernelTestSupport.h"
#include "common/StringUtil.h"

namespace {

using namespace kernels_test;
using namespace BOOLEANEXPRESSION;

// A DOS-expression engine of the test's own: patterns separated by ";", each a plain text, negated by
// "NOT:". A line matches when a plain pattern occurs and no negated one does, so its verdict is not
// that of any one pattern. It asks the provider for a term per pattern, as an engine that builds an
// operand per pattern does.
class TestDosEngine final : public INTERNAL_IFC::IExpressionEngine {
public:
    // Compared exactly as written, so a lower-case "not:" is part of a plain pattern.
    static constexpr const WCHAR* kNegation = u"NOT:";

    // The unnamed arguments are ignored and matching is by exact characters, so tests use texts in
    // the case of the pattern.
    HRESULT SetExpression(const CStringW& expression, bool, int, CStringW*,
                          INTERNAL_IFC::ISearchTermProvider* terms) override
    {
        expression_ = expression;
        std::vector<std::u16string> pieces;
        SplitTokens(expression.str(), u";", &pieces);
        for (const auto& piece : pieces) {
            // For "a;NOT:b" this yields a as a plain pattern and b as a negated one, with the
            // prefix cut off.
            const bool negated = piece.starts_with(kNegation);
            const std::u16string text = negated ? piece.substr(std::char_traits<WCHAR>::length(kNegation)) : piece;
            // Each pattern asks under a key of its own. When the provider is a
            // CSingleTermProvider, the answers are nevertheless one and the same term.
            patterns_.push_back({text, negated, terms->GetSearchTerm(u"R:T" + CStringW(text), CStringW(text))});
        }
        return S_OK;
    }
    // Reads the text from the line's record in wide form, whatever width the line was given in.
    // SEARCH_S_MATCH means a match, while S_OK means the line was handled without one.
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        ++linesMatched;
        const std::u16string text = line->TextRecord().GetWideText().str();
        bool found = false;
        for (const auto& p : patterns_) {
            const size_t at = text.find(p.text);
            if (at == std::u16string::npos)
                continue;
            // A negated pattern that occurs settles the verdict at once, whatever was found before
            // it.
            if (p.negated)
                return S_OK;
            found = true;
            // Recording depends on the line's flag, but the verdict does not. One hit is made per
            // pattern, at its first occurrence.
            if (line->GetFlag())
                line->HitList().push_back(
                    CreateTextLineHit(static_cast<int>(at), static_cast<int>(p.text.size()), 0, p.term, kNoTermId));
        }
        return found ? INTERNAL_IFC::SEARCH_S_MATCH : S_OK;
    }
    CStringW GetExpression() override { return expression_; }
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override
    {
        // Copies the patterns and shares their terms. The count starts again at 0, so a test can
        // tell which engine did the matching.
        auto copy = std::make_shared<TestDosEngine>(*this);
        copy->linesMatched = 0;
        *out = copy;
        return S_OK;
    }
    bool HasPhrase() override { return true; }

    // Counts calls of MatchLine, with or without a match; public so that tests can read it.
    int linesMatched = 0;

private:
    struct Pattern {
        std::u16string text;
        bool negated;
        std::shared_ptr<INTERNAL_IFC::ISearchTerm> term;
    };
    CStringW expression_;
    std::vector<Pattern> patterns_;
};

}  // namespace

// Has to stand outside the unnamed namespace, as the DOS-expression operand links to it by name to
// get its inner engine.
std::shared_ptr<INTERNAL_IFC::IExpressionEngine> MakeDOSExpEngine()
{
    return std::make_shared<TestDosEngine>();
}

namespace {

std::shared_ptr<CMatchCriteria> Criteria(bool caseSensitive = false)
{
    auto criteria = std::make_shared<CMatchCriteria>();
    criteria->SetCaseSensitive(caseSensitive);
    return criteria;
}

TEST(SingleTermProvider, AnswersEveryKeyWithItsTerm)
{
    Terms terms;
    const auto term = terms.Term(u"R:T1");
    // Even an empty key gets the term. An inner engine given such a provider can invent keys
    // freely and its hits still belong to the operand.
    CSingleTermProvider provider(term);
    EXPECT_EQ(provider.GetSearchTerm(u"REGEX", u"a+"), term);
    EXPECT_EQ(provider.GetSearchTerm(u"", u""), term);
}

TEST(RegExOperandEngine, HitsOfTheInnerEngineBelongToTheOperandsTerm)
{
    Terms terms;
    const auto term = terms.Term(u"R:T0", u"b+");
    CRegExOperandEngine<CCharFuncW> engine(u"B+", false, Criteria(), term);
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = MakeLine(Width::Wide, u"abbcb");
    // The passed text plays no part: the inner engine matches the line's own record, "abbcb",
    // where B+ ignoring case finds bb at 1 and b at 4.
    EXPECT_EQ(engine.GetLineStatus(line, u"ignored"), LineStatus::Match);
    EXPECT_EQ(SpansOf(*line), (Spans{{1, 2}, {4, 1}}));
    for (const auto& hit : *line->FindHitList())
        EXPECT_EQ(hit->GetTerm(), term);
    EXPECT_EQ(engine.GetEngineName(), CStringW(u"Regex"));
    EXPECT_EQ(engine.GetSearchType(), SearchType::RegularExpression);
    EXPECT_TRUE(engine.HasPhrase());
}

TEST(RegExOperandEngine, NarrowTermIsCompiledInItsWideFormAndCaseFollowsTheCriteria)
{
    Terms terms;
    CRegExOperandEngine<CCharFuncA> insensitive("caf\xE9", false, Criteria(), terms.Term(u"R:T0"));
    CRegExOperandEngine<CCharFuncA> sensitive("caf\xE9", false, Criteria(true), terms.Term(u"R:T1"));
    // The inner engine holds the wide form of the term, while GetTerm still returns the narrow
    // bytes the operand was given.
    EXPECT_EQ(insensitive.GetInnerEngine().GetExpression(), CStringW(u"caf\u00e9"));
    EXPECT_EQ(insensitive.GetTerm(), CStringA("caf\xE9"));
    for (const Width width : kBothWidths) {
        const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = MakeLine(width, u"CAF\u00c9", false);
        // The text argument can be empty, since the line carries its text. The line does not
        // collect hits, so the verdict is all that is checked.
        EXPECT_TRUE(insensitive.TestLine(line, {}));
        EXPECT_FALSE(sensitive.TestLine(line, {}));
    }
    EXPECT_TRUE(insensitive.TestText("un caf\xC9", nullptr));
}

TEST(RegExOperandEngine, RejectedTermThrowsTheEnginesMessageComplete)
{
    Terms terms;
    // The parenthesis is never closed, so the term cannot compile and the constructor has to
    // throw. The exception's context must contain the term, so that a message can show which one
    // was refused.
    try {
        CRegExOperandEngine<CCharFuncW> engine(u"(a", false, Criteria(), terms.Term(u"R:T0"));
        FAIL() << "the term compiled";
    } catch (const CCP_Exception& e) {
        EXPECT_EQ(e.GetHResult(), INTERNAL_IFC::SEARCH_E_BAD_REGEX);
        EXPECT_TRUE(e.IsComplete());
        EXPECT_NE(e.GetContext().find(u"(a"), std::u16string::npos);
    }
}

TEST(RegExOperandEngine, CopyClonesTheInnerEngine)
{
    Terms terms;
    CRegExOperandEngine<CCharFuncW> engine(u"x", false, Criteria(), terms.Term(u"R:T0"));
    CRegExOperandEngine<CCharFuncW> copy = engine;
    // The two operands must not share an inner engine; the searches below then show that both work
    // after the copy.
    EXPECT_NE(&copy.GetInnerEngine(), &engine.GetInnerEngine());
    EXPECT_TRUE(copy.TestLine(MakeLine(Width::Wide, u"axe", false), {}));
    EXPECT_FALSE(engine.TestLine(MakeLine(Width::Wide, u"abc", false), {}));
}

// The operand's verdict is the DOS engine's own: a negated pattern decides against a plain one.
TEST(DOSExprOperandEngine, TakesTheVerdictOfTheWholeDosExpression)
{
    Terms terms;
    const auto term = terms.Term(u"R:T0");
    // In "xa" the a decides for a match. In "ab" the a is found too, but the negated b overrides
    // it, and so it does for "b a" whatever the order in the text.
    CDOSExprOperandEngine<CCharFuncW> engine(u"a;NOT:b", true, Criteria(), term);
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> plain = MakeLine(Width::Wide, u"xa");
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> both = MakeLine(Width::Wide, u"ab");
    EXPECT_EQ(engine.GetLineStatus(plain, {}), LineStatus::Match);
    EXPECT_EQ(engine.GetLineStatus(both, {}), LineStatus::NoMatch);
    EXPECT_FALSE(engine.TestText(u"b a", nullptr));
    ASSERT_EQ(HitCount(*plain), 1u);
    // The inner engine asked for a term under its own key, yet the hit carries the operand's term.
    EXPECT_EQ(plain->FindHitList()->front()->GetTerm(), term);
    EXPECT_FALSE(CDOSExprOperandEngine<CCharFuncW>::kKeepsQuotes);
    EXPECT_EQ(engine.GetEngineName(), CStringW(u"DOSExp"));
    EXPECT_EQ(engine.GetSearchType(), SearchType::DosExpression);

    CDOSExprOperandEngine<CCharFuncW> copy = engine;
    copy.TestLine(plain, {});
    // The casts hold because MakeDOSExpEngine and Clone both create a TestDosEngine. The original
    // counts two line searches and one TestText, which makes 3, and the copy, cloned with a fresh
    // count, just its own 1.
    EXPECT_EQ(static_cast<TestDosEngine&>(copy.GetInnerEngine()).linesMatched, 1);
    EXPECT_EQ(static_cast<TestDosEngine&>(engine.GetInnerEngine()).linesMatched, 3);
}

// Passes the text both in the line's record and as the argument, so it serves engines that read
// either. Nothing is folded here, so callers give lower-case texts.
template <typename Engine>
bool Finds(const Engine& engine, const std::u16string& text, int lineNumber = 1)
{
    const auto line = MakeLine(Width::Wide, text, false, lineNumber);
    return engine.TestLine(line, CStringW(text));
}

TEST(WildcardOperandEngines, TermsWithoutWildcardsAreFoundAsPlainText)
{
    Terms terms;
    const auto term = terms.Term(u"R:T0");
    const CBasicWildcardOperandEngine<CCharFuncW, WildcardGap::Word> bare(u"cat", false, Criteria(), term);
    const CBasicWildcardOperandEngine<CCharFuncW, WildcardGap::Word> quoted(u"cat", true, Criteria(), term);
    const CBasicWildcardOperandEngine<CCharFuncA, WildcardGap::Word> bracket("a<b", false, Criteria(), term);
    // Exactly one of the two inner engines exists. A bare term without wildcard signs takes the
    // plain one and is found inside words; quoting it, or an angle bracket in it, selects the
    // wildcard one.
    EXPECT_TRUE(bare.GetPlainEngine() && !bare.GetWildcardEngine());
    EXPECT_TRUE(quoted.GetWildcardEngine() && !quoted.GetPlainEngine());
    EXPECT_TRUE(bracket.GetWildcardEngine());
    EXPECT_TRUE(Finds(bare, u"concatenate"));
    // As a quoted term cat has to stand as a word of its own, so the occurrence inside
    // "concatenate" does not count.
    EXPECT_FALSE(Finds(quoted, u"concatenate"));
    EXPECT_TRUE(Finds(quoted, u"a cat"));
    EXPECT_TRUE(bracket.TestText("xa<by", nullptr));
    EXPECT_EQ(bare.GetSearchType(), SearchType::Wildcard);
}

TEST(WildcardOperandEngines, OnlyTheBasicKindHasPhrases)
{
    Terms terms;
    const auto term = terms.Term(u"R:T0");
    // For the basic kind the blank decides: "big cat" has a phrase and "big*" has none. The
    // file-name and index kinds answer false even for terms with a blank.
    EXPECT_TRUE(
        (CBasicWildcardOperandEngine<CCharFuncW, WildcardGap::Word>(u"big cat", true, Criteria(), term).HasPhrase()));
    EXPECT_FALSE(
        (CBasicWildcardOperandEngine<CCharFuncW, WildcardGap::Word>(u"big*", false, Criteria(), term).HasPhrase()));
    const CFileNameWildcardOperandEngine<CCharFuncW> fileName(u"my *.txt", false, Criteria(), term);
    EXPECT_FALSE(fileName.HasPhrase());
    EXPECT_TRUE(Finds(fileName, u"my notes.txt"));
    EXPECT_FALSE(CIndexWildcardOperandEngine<CCharFuncW>(u"big cat", true, Criteria(), term).HasPhrase());
}

TEST(IndexWildcardOperandEngine, AnchorsTermsAtAWordStartOutsideChineseJapaneseAndKorean)
{
    Terms terms;
    const auto term = terms.Term(u"R:T0");
    // The second field is the term as the engine reports it after anchoring. A term that starts
    // with a star or already has the bracket stays as it is, as does an empty one.
    struct Anchoring {
        const char16_t* term;
        const char16_t* shown;
    };
    const Anchoring cases[] = {
        {u"cat", u"<cat"}, {u"*cat", u"*cat"}, {u"<cat", u"<cat"},
        {u"?x", u"<?x"},   {u"", u""},         {u"\u65e5\u672c\u8a9e", u"\u65e5\u672c\u8a9e"},
    };
    for (const auto& c : cases) {
        const CIndexWildcardOperandEngine<CCharFuncW> engine(c.term, false, Criteria(), term);
        EXPECT_EQ(engine.GetTerm(), CStringW(c.shown)) << Utf8(c.term);
        EXPECT_EQ(engine.GetSearchType(), SearchType::Wildcard);
    }
    const CIndexWildcardOperandEngine<CCharFuncA> narrow("cat", false, Criteria(), term);
    EXPECT_EQ(narrow.GetTerm(), CStringA("<cat"));
    const CIndexWildcardOperandEngine<CCharFuncW> cat(u"cat", false, Criteria(), term);
    EXPECT_TRUE(Finds(cat, u"a cat"));
    // The added bracket asks for a word start, which the cat in "bobcat" does not have.
    EXPECT_FALSE(Finds(cat, u"bobcat"));
    // The anchor needs a word character after it: before "?" the bracket is literal.
    const CIndexWildcardOperandEngine<CCharFuncW> question(u"?x", false, Criteria(), term);
    // The term has become <?x, so the text needs a real bracket: the question mark covers b in
    // "<bx", and "bx" alone is not enough.
    EXPECT_TRUE(question.TestText(u"a <bx", nullptr));
    EXPECT_FALSE(question.TestText(u"a bx", nullptr));
}

TEST(IndexWildcardOperandEngine, GapsDoNotCrossAnUnderscoreOnTheFileNameLine)
{
    Terms terms;
    const CIndexWildcardOperandEngine<CCharFuncW> engine(u"a*b", false, Criteria(), terms.Term(u"R:T0"));
    EXPECT_TRUE(Finds(engine, u"a_b"));
    // The text is the same as above and just the line number differs, so the engine picks its gap
    // by the number of the line.
    EXPECT_FALSE(Finds(engine, u"a_b", kFileNameLineNumber));
    EXPECT_TRUE(Finds(engine, u"axb", kFileNameLineNumber));
    // Text given to test is taken as an ordinary line.
    EXPECT_TRUE(engine.TestText(u"a_b", nullptr));
}

// Each engine in the text operand that holds it: the operand's evaluation reaches the engine and the
// hits it records, in both widths. The texts are lower case, as IsMatch takes its text unfolded.
template <typename Mode, typename Engine>
size_t HitsThroughOperand(const char16_t* term, bool quoted, const char16_t* text)
{
    using C = typename Mode::CharFunc;
    Terms terms;
    // The operand gets the term unfolded and criteria that ignore case, as the criteria helper
    // gives by default.
    const auto operand = CTextOperand<Mode, Engine>::Make(C::FromWide(term), quoted, Criteria(), terms.Term(u"R:T0"));
    auto folded = C::FromWide(text);
    C::MakeLower(folded);
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = MakeLine(C::kWide ? Width::Wide : Width::Narrow, text);
    // The line keeps its own text and the folded form is passed beside it, so engines of both
    // sorts find what they read.
    EXPECT_TRUE(operand->Evaluate(line, folded)) << Utf8(term);
    // IsMatch is not given the line, so the count returned below comes from Evaluate alone.
    EXPECT_TRUE(operand->IsMatch(text, nullptr)) << Utf8(term);
    return HitCount(*line);
}

template <typename C>
void CheckEnginesInOperands()
{
    using Line = COperandLine<C>;
    using File = COperandFile<C>;
    // The expected number is the count of hits on the line: c.t finds both cat and cot.
    EXPECT_EQ((HitsThroughOperand<Line, CRegExOperandEngine<C>>(u"c.t", false, u"a cat, a cot")), 2u);
    // The negated dog does not occur, so it neither blocks the match nor adds a hit.
    EXPECT_EQ((HitsThroughOperand<Line, CDOSExprOperandEngine<C>>(u"cat;NOT:dog", false, u"a cat")), 1u);
    EXPECT_EQ((HitsThroughOperand<File, CLikeOperandEngine<C>>(u"hello", false, u"hello there")), 1u);
    EXPECT_EQ((HitsThroughOperand<Line, CBasicWildcardOperandEngine<C, WildcardGap::Word>>(u"c?t", false, u"cat")), 1u);
    EXPECT_EQ((HitsThroughOperand<Line, CFileNameWildcardOperandEngine<C>>(u"*.txt", false, u"my notes.txt")), 1u);
    // The anchored term begins at the word start of "catalog" and the star covers the rest, which
    // makes one hit.
    EXPECT_EQ((HitsThroughOperand<File, CIndexWildcardOperandEngine<C>>(u"cat*", false, u"a catalog")), 1u);
}

TEST(OperandEngines, PlugIntoTheTextOperandInBothWidths)
{
    CheckEnginesInOperands<CCharFuncA>();
    CheckEnginesInOperands<CCharFuncW>();
}

}  // namespace
