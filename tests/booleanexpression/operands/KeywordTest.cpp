// Match criteria, keywords, operators and line ranges.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

#include "OperandTestSupport.h"
#include "Prefhold.h"
#include "Wordmill/booleanexpression/Keyword.h"
#include "Wordmill/booleanexpression/KeywordToken.h"
#include "Wordmill/booleanexpression/LineRangeFilter.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"

namespace operands_test {
namespace {

using namespace BOOLEANEXPRESSION;

// Pins down how option text and search tokens become matching rules, and how those rules answer
// for a line. ConfigWith feeds options to CMatchCriteria; ParseLineRange turns a token into a
// CSearchLineFilter, which a line range keyword carries as its condition; COperator then combines
// the conditions of its modifiers into one answer. Compiled supplies ready keywords to the later
// tests and sets the type before it compiles the parameter, since the type decides how the token
// is read. PatternLanguage takes the place of the host's language manager, so that a test can
// choose the keyword patterns.
std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> ConfigWith(const std::u16string& options)
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config;
    EXPECT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&config), S_OK);
    config->LoadFromString(u"[Options]\n" + options);
    return config;
}

TEST(MatchCriteria, DefaultsAndConfiguration)
{
    // Built without a configuration, the criteria have a like divisor of 0, while an empty
    // [Options] section gives 8, so the two ways of construction are not interchangeable.
    CMatchCriteria defaults;
    EXPECT_FALSE(defaults.IsCaseSensitive() || defaults.GetUseCharacterCollation() || defaults.GetNormalizeQuotes() ||
                 defaults.GetListExtraction() || defaults.GetStrictMatchFilename() || defaults.GetReservedFlag());
    EXPECT_EQ(defaults.GetLikeDivisor(), 0);
    EXPECT_EQ(defaults.GetMaxNearDistance(), 0);
    EXPECT_EQ(CStringW(defaults.GetNormalizeQuotesList()), u"");

    EXPECT_EQ(CMatchCriteria(ConfigWith(u"")).GetLikeDivisor(), 8);
    CMatchCriteria configured(
        ConfigWith(u"MaxNearDistance=12\nUseCharacterCollation=true\nNormalizeQuotes=true\nStrictMatchFilename=true\n"
                   u"NormalizeQuotesList=\u201c\u201d\nLikeSimilarity=3\n"));
    EXPECT_EQ(configured.GetMaxNearDistance(), 12);
    // In line with a division by 5 that drops the remainder: 12 / 5 = 2.4 gives 2.
    EXPECT_EQ(configured.GetScaledMaxNearDistance(), 2);
    EXPECT_TRUE(configured.GetUseCharacterCollation() && configured.GetNormalizeQuotes() &&
                configured.GetStrictMatchFilename());
    EXPECT_EQ(CStringW(configured.GetNormalizeQuotesList()), u"\u201c\u201d");
    EXPECT_EQ(configured.GetLikeDivisor(), 2);
}

TEST(MatchCriteria, LikeSimilarityOutsideItsRangeIsClamped)
{
    // From 0 to 3 the divisor follows 8 - 2 * similarity, so 1 gives 6 and 3 gives 2. Values
    // beyond an end get the result of that end: -5 counts as 0, INT_MAX as 3. The formula applied
    // before clamping would overflow for INT_MAX.
    const struct {
        int similarity;
        int divisor;
    } cases[] = {{-5, 8}, {0, 8}, {1, 6}, {2, 4}, {3, 2}, {4, 2}, {INT_MAX, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CMatchCriteria::LikeDivisorOf(c.similarity), c.divisor) << c.similarity;
}

TEST(MatchCriteria, ScalingTruncatesTowardZero)
{
    CMatchCriteria criteria;
    EXPECT_EQ(criteria.ScaleNearDistance(9), 1);
    // -9 / 5 is -1.8 and gives -1, where rounding down would give -2.
    EXPECT_EQ(criteria.ScaleNearDistance(-9), -1);
    EXPECT_EQ(criteria.ScaleNearDistance(4), 0);
}

TEST(LineRange, ParsesWhatTheKeywordCarries)
{
    // Between two numbers + and - mean the same and are written back as -; an open end may be
    // given as 5+ or 5- and is written 5+. In x:y LINES:7 the range is found although another
    // colon comes first. A number too large for LONGLONG becomes LLONG_MAX instead of wrapping.
    const struct {
        const char16_t* token;
        LONGLONG first;
        LONGLONG last;
        const char16_t* written;
    } cases[] = {
        {u"LINES:5-10", 5, 10, u"5-10"},
        {u"LINES:5+10", 5, 10, u"5-10"},
        {u"LINES:5+", 5, CSearchLineFilter::kNoEnd, u"5+"},
        {u"LINES:5-", 5, CSearchLineFilter::kNoEnd, u"5+"},
        {u"LINES:3", 3, 3, u"3"},
        {u"x:y LINES:7", 7, 7, u"7"},
        {u"LINES:99999999999999999999999", LLONG_MAX, LLONG_MAX, u"9223372036854775807"},
    };
    for (const auto& c : cases) {
        CSearchLineFilter filter;
        ASSERT_EQ(ParseLineRange(&filter, c.token), S_OK) << Narrow(c.token);
        EXPECT_EQ(filter.GetFirstLine(), c.first);
        EXPECT_EQ(filter.GetLastLine(), c.last);
        EXPECT_EQ(filter.ToString(), c.written);
        CSearchLineFilter again;
        // ToString leaves out the keyword, so a bare colon is put in front to make the text
        // parseable again. LINES:5- comes back as :5+ and must still end at kNoEnd.
        ASSERT_EQ(ParseLineRange(&again, CStringW(u":") + filter.ToString()), S_OK);
        EXPECT_EQ(again.GetLastLine(), filter.GetLastLine());
    }
}

TEST(LineRange, TokenWithoutRangeIsRefusedAndLogged)
{
    LogCapture log;
    for (const char16_t* token : {u"LINES", u"LINES:", u"LINES:-5"}) {
        CSearchLineFilter filter;
        EXPECT_EQ(ParseLineRange(&filter, token), kInvalidLineRange);
        // No half-read range may remain after a refusal: LINES:-5 does hold a number, but none
        // before the dash, and it must not end up as the first line.
        EXPECT_EQ(filter.GetFirstLine(), CSearchLineFilter::kUnset);
    }
    ASSERT_TRUE(log.HasLog());
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST(LineRange, AcceptsItsLinesAndStopsAfterThem)
{
    const struct {
        LONGLONG first;
        LONGLONG last;
        int line;
        bool accepted;
        bool goOn;
    } cases[] = {
        {5, 10, 4, false, true},
        {5, 10, 5, true, true},
        {5, 10, 10, true, true},
        {5, 10, 11, false, false},
        {5, CSearchLineFilter::kNoEnd, 1000000, true, true},
        {3, 3, 3, true, true},
        {3, 3, 4, false, false},
        {1, 1, kFileNameLineNumber, false, true},
        {10, 5, 5, false, true},
        {10, 5, 6, false, false},
    };
    for (const auto& c : cases) {
        CSearchLineFilter filter;
        filter.SetRange(c.first, c.last);
        CSearchLine line(c.line, u"text");
        // Starts as the opposite of the expected value, so that the check fails if Accept leaves
        // it unwritten.
        bool goOn = !c.goOn;
        EXPECT_EQ(filter.Accept(&line, &goOn), c.accepted) << c.first << ".." << c.last << " line " << c.line;
        EXPECT_EQ(goOn, c.goOn) << c.first << ".." << c.last << " line " << c.line;
    }
}

// A failed compile is recorded without ending the test, and the caller still gets a keyword it can
// dereference.
std::shared_ptr<CKeyword> Compiled(int type, const CStringW& token)
{
    auto keyword = std::make_shared<CKeyword>();
    keyword->SetType(type);
    EXPECT_EQ(keyword->CompileParameter(token), S_OK);
    return keyword;
}

TEST(Keyword, ParametersAndDisplayTexts)
{
    EXPECT_EQ(Compiled(KeywordType::Near, u"NEAR:5")->GetParameter(), u"5");
    EXPECT_EQ(Compiled(KeywordType::Near, u"NEAR:5")->GetDisplayText(), u"NEAR:5");
    // A NEAR without a number compiles too; ParseNearDistance reads its empty parameter as 0.
    EXPECT_EQ(Compiled(KeywordType::Near, u"NEAR")->GetParameter(), u"");
    EXPECT_EQ(Compiled(KeywordType::Regex, u"REGEX:a.c")->GetParameter(), u"a.c");
    EXPECT_EQ(Compiled(KeywordType::Regex, u"REGEX:a.c")->GetDisplayText(), u"REGEX:a.c");
    EXPECT_EQ(Compiled(KeywordType::LineRange, u"LINES:5-10")->GetDisplayText(), u"LINES:5-10");
    EXPECT_EQ(Compiled(KeywordType::And, u"AND")->GetDisplayText(), u"AND");
    // The token x shows up in neither text: the type alone selects EMPTY here and <unknown> for
    // 12.
    EXPECT_EQ(Compiled(KeywordType::None, u"x")->GetDisplayText(), u"EMPTY");
    EXPECT_EQ(Compiled(12, u"x")->GetDisplayText(), u"<unknown>");
}

TEST(Keyword, TypeFromTheTokenByTheHostsPatterns)
{
    // The whole token has to fit: NEARBY begins with NEAR and is still no keyword. Lower-case and
    // also ends as None, although IsKeywordTokenOf accepts near for the pattern used further down.
    const struct {
        const char16_t* token;
        int type;
    } cases[] = {
        {u"OR", KeywordType::Or},     {u"AND", KeywordType::And},           {u"NOT", KeywordType::Not},
        {u"LIKE", KeywordType::Like}, {u"NEAR:12", KeywordType::Near},      {u"REGEX:a+", KeywordType::Regex},
        {u"DOS", KeywordType::Dos},   {u"FILELIST", KeywordType::FileList}, {u"LINES:3-4", KeywordType::LineRange},
        {u"and", KeywordType::None},  {u"NEARBY", KeywordType::None},       {u"cat", KeywordType::None},
    };
    for (const auto& c : cases) {
        CKeyword keyword;
        keyword.SetTypeFromToken(c.token);
        EXPECT_EQ(keyword.GetType(), c.type) << Narrow(c.token);
    }
}

// A language manager of the test's own: one pattern per id, or none.
class PatternLanguage final : public RES::ILanguage,
                              public RES::ILanguageMgr,
                              public std::enable_shared_from_this<PatternLanguage> {
public:
    explicit PatternLanguage(std::map<UINT, std::u16string> patterns) : patterns_(std::move(patterns)) {}
    // The result points into patterns_ and is valid only while this object lives; null means that
    // the id has no pattern.
    const std::u16string* GetKeywordPattern(UINT id) override
    {
        const auto found = patterns_.find(id);
        return found == patterns_.end() ? nullptr : &found->second;
    }
    const WCHAR* GetString(UINT) override { return nullptr; }
    // shared_from_this needs a shared_ptr that already owns the object, hence make_shared in the
    // test; on a plain local object it would throw std::bad_weak_ptr.
    std::shared_ptr<RES::ILanguage> GetCurrentLanguage() override { return hasCurrent_ ? shared_from_this() : nullptr; }
    void SetCurrent() { hasCurrent_ = true; }

private:
    std::map<UINT, std::u16string> patterns_;
    bool hasCurrent_ = false;
};

TEST(Keyword, TokenIsAKeywordOnlyWhenTheWholeTokenMatchesItsPattern)
{
    constexpr UINT kNear = 433, kBroken = 434, kMissing = 435;
    auto language = std::make_shared<PatternLanguage>(
        std::map<UINT, std::u16string>{{kNear, u"NEAR(\\:\\d+)?"}, {kBroken, u"LIKE("}});
    // This case has to come first, because SetCurrent cannot be undone.
    EXPECT_FALSE(IsKeywordTokenOf(language.get(), u"NEAR", kNear)) << "no current language";
    language->SetCurrent();
    EXPECT_TRUE(IsKeywordTokenOf(language.get(), u"NEAR:12", kNear));
    EXPECT_TRUE(IsKeywordTokenOf(language.get(), u"near", kNear)) << "patterns ignore case";
    // A mere search for the pattern inside the token would find NEAR:12 here and NEAR in xNEAR.
    EXPECT_FALSE(IsKeywordTokenOf(language.get(), u"NEAR:12x", kNear)) << "the whole token";
    EXPECT_FALSE(IsKeywordTokenOf(language.get(), u"xNEAR", kNear));
    EXPECT_FALSE(IsKeywordTokenOf(language.get(), u"LIKE(", kBroken)) << "a pattern that does not compile";
    EXPECT_FALSE(IsKeywordTokenOf(language.get(), u"REGEX", kMissing));
    EXPECT_FALSE(IsKeywordTokenOf(language.get(), nullptr, kNear));
    EXPECT_FALSE(IsKeywordTokenOf(nullptr, u"NEAR", kNear));
}

TEST(Keyword, LineRangeWithoutRangeFails)
{
    CKeyword keyword;
    keyword.SetType(KeywordType::LineRange);
    EXPECT_EQ(keyword.CompileParameter(u"LINES"), kInvalidLineRange);
    // The condition exists even after the failure, so callers must go by the result and not by the
    // presence of a condition.
    ASSERT_TRUE(keyword.GetCondition());
}

TEST(Keyword, NearDistanceSaturates)
{
    EXPECT_EQ(ParseNearDistance(u""), 0);
    EXPECT_EQ(ParseNearDistance(u"12"), 12);
    // Fourteen digits do not fit an int, and wrapping could turn a huge distance into a small or
    // negative one.
    EXPECT_EQ(ParseNearDistance(u"99999999999999"), INT_MAX);
}

TEST(Operator, ModifiersAndConditions)
{
    COperator plain;
    EXPECT_EQ(plain.GetModifierText(), u"");
    EXPECT_TRUE(plain.HasOnlyBasicModifiers());
    // Starts false to show that TestConditions writes it even with no condition to test.
    bool inRange = false;
    CSearchLine line(1, u"x");
    EXPECT_TRUE(plain.TestConditions(&line, &inRange));
    EXPECT_TRUE(inRange);

    COperator negated;
    negated.AddModifier(Compiled(KeywordType::Not, u"NOT"));
    EXPECT_TRUE(negated.HasOnlyBasicModifiers());
    negated.AddModifier(Compiled(KeywordType::Like, u"LIKE"));
    EXPECT_EQ(negated.GetModifierText(), u"NOT LIKE");
    EXPECT_FALSE(negated.HasOnlyBasicModifiers());
    EXPECT_FALSE(negated.HasConditions());

    COperator ranged;
    ranged.AddModifier(Compiled(KeywordType::LineRange, u"LINES:2-4"));
    ranged.AddModifier(Compiled(KeywordType::LineRange, u"LINES:3-6"));
    EXPECT_FALSE(ranged.HasOnlyBasicModifiers());
    const struct {
        int line;
        bool accepted;
        bool inRange;
    } lines[] = {{2, false, true}, {3, true, true}, {5, false, true}, {7, false, false}};
    for (const auto& l : lines) {
        CSearchLine numbered(l.line, u"x");
        EXPECT_EQ(ranged.TestConditions(&numbered, &inRange), l.accepted) << l.line;
        EXPECT_EQ(inRange, l.inRange) << l.line;
    }
}

TEST(Operator, CopyTakesTheMainKeywordAndFlagsOnly)
{
    auto source = std::make_shared<COperator>();
    source->SetKeyword(Compiled(KeywordType::Near, u"NEAR:4"));
    source->SetImplicit(true);
    source->AddModifier(Compiled(KeywordType::LineRange, u"LINES:1"));
    COperator copy(source);
    EXPECT_EQ(copy.GetType(), KeywordType::Near);
    EXPECT_TRUE(copy.HasKeyword() && copy.IsImplicit());
    // The 4 of NEAR:4 is not carried over, so code that needs the distance must take it from the
    // source operator.
    EXPECT_EQ(copy.GetParameter(), u"");
    // Null rather than an empty list, so test the pointer before iterating over a copy's
    // modifiers.
    EXPECT_EQ(copy.GetModifiers(), nullptr);
    EXPECT_FALSE(copy.HasConditions());

    COperator orGroup(COperator::kOrGroup);
    EXPECT_EQ(orGroup.GetType(), KeywordType::Or);
    EXPECT_TRUE(orGroup.HasKeyword());
    EXPECT_FALSE(orGroup.IsImplicit());
}

TEST(Operator, ModifierParameterIsTheFirstRegexWithOne)
{
    // The first REGEX has no parameter and is passed over, b+ is taken, and the later c neither
    // replaces it nor is appended.
    COperator op;
    op.AddModifier(Compiled(KeywordType::Regex, u"REGEX"));
    op.AddModifier(Compiled(KeywordType::Regex, u"REGEX:b+"));
    op.AddModifier(Compiled(KeywordType::Regex, u"REGEX:c"));
    EXPECT_EQ(op.GetModifierParameter(), u"b+");
}

}  // namespace
}  // namespace operands_test
