/*
 * Checks the texts and keyword patterns that the language manager gives out for numeric ids.
 * Text() fetches a string by its id and Wide() turns it into the form Boost.Regex compiles here,
 * so the patterns are judged by what they match and not by their spelling. Recognises() joins the
 * two for whole tokens, while the last two tests search with a pattern or build it into a larger
 * one. The loops over the patterns need the ids from PatternAnd to PatternFileList to be
 * consecutive.
 */
#include <boost/regex.hpp>

#include "HostTestSupport.h"
#include "LanguageIds.h"
#include "Prefhold.h"

namespace {

// The flags with which the library compiles keyword patterns: Perl syntax, ignoring case, collating.
constexpr auto kLibraryFlags = boost::regex::perl | boost::regex::icase | boost::regex::collate;

// The manager arrives through the out parameter; the value GetGlobalMgr returns is not needed
// here. Callers dereference the result at once, so they rely on the pointer having been filled.
std::shared_ptr<RES::ILanguageMgr> Language()
{
    std::shared_ptr<RES::ILanguageMgr> language;
    PREFHOLD::GetGlobalMgr(&language);
    return language;
}

// Widens unit by unit without decoding, so a surrogate pair would come out as two characters. That
// is enough for the ASCII tokens tested here.
std::wstring Wide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

// Turns the null of an id without a text into an empty string, because constructing a
// std::u16string from null is undefined. A missing text then shows up as an ordinary failed
// expectation.
std::u16string Text(UINT id)
{
    const WCHAR* text = Language()->GetString(id);
    return text ? text : u"";
}

// Each id the library fetches, with the printf conversions its text must hold, in order.
struct TextCase {
    UINT id;
    // The letters that follow the percent signs, so "ds" stands for a %d and later a %s. The order
    // matters because printf arguments are matched to conversions by position.
    const char* conversions;
};
constexpr TextCase kTexts[] = {
    {TextId::ListFileNotLoaded, ""},
    {TextId::FolderType, ""},
    {TextId::EmbeddedFile, ""},
    {TextId::PathNotFound, "s"},
    {TextId::NearNeedsTwoSides, ""},
    {TextId::KeywordAnd, ""},
    {TextId::KeywordOr, ""},
    {TextId::KeywordNot, ""},
    {TextId::KeywordNear, ""},
    {TextId::KeywordLike, ""},
    {TextId::KeywordRegex, ""},
    {TextId::KeywordDos, ""},
    {TextId::KeywordLines, ""},
    {TextId::KeywordFileList, ""},
    {TextId::PatternAnd, ""},
    {TextId::PatternOr, ""},
    {TextId::PatternNot, ""},
    {TextId::PatternNear, ""},
    {TextId::PatternLike, ""},
    {TextId::PatternRegex, ""},
    {TextId::PatternDos, ""},
    {TextId::PatternLines, ""},
    {TextId::PatternFileList, ""},
    {TextId::TokensLeftOver, ""},
    {TextId::ParenthesisNotClosed, "ds"},
    {TextId::BadKeywordParameter, "s"},
    {TextId::ExpressionTooDeep, "d"},
    {TextId::FileListNamesItself, "s"},
    {TextId::FileListTooDeep, "d"},
    {TextId::SeverityError, ""},
    {TextId::SeverityNote, ""},
    {TextId::SeverityInformation, ""},
    {TextId::SearchStopped, ""},
    {TextId::TextNotWritten, ""},
    {TextId::BinaryFile, ""},
    {TextId::SearchFailed, ""},
    {TextId::RegisteredReaderFailed, ""},
    {TextId::LinesNoLongerKept, ""},
    {TextId::FileListNotResolved, ""},
    {TextId::NoTextExtracted, ""},
    {TextId::LinesSplit, ""},
    {TextId::PlainTextReader, ""},
    {TextId::SearchedInPart, ""},
    {TextId::Attachment, ""},
    {TextId::LaterReaderUsed, ""},
};

// Takes the character right after each percent sign: "%d of %s" gives "ds". A width or a doubled
// percent sign would show up as its own character ("%5d" gives "5", "%%" gives "%") and so fail
// against the table.
std::string ConversionsOf(std::u16string_view text)
{
    std::string conversions;
    // Stepping by two skips the character just taken. For a percent sign at the very end the next
    // search starts beyond the text, which find() answers with npos, so the loop ends after adding
    // '?'.
    for (size_t at = text.find(u'%'); at != std::u16string_view::npos; at = text.find(u'%', at + 2))
        conversions += at + 1 < text.size() ? static_cast<char>(text[at + 1]) : '?';
    return conversions;
}

TEST(Language, EveryIdTheLibraryFetchesHasATextWithItsArguments)
{
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.id);
        const std::u16string text = Text(c.id);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(ConversionsOf(text), c.conversions);
    }
    // An id without a text yields null rather than an empty string. This asks the manager directly
    // because Text() would hide the difference.
    EXPECT_EQ(Language()->GetString(1), nullptr);
}

TEST(Language, TheCurrentLanguageGivesEachKeywordsPatternAndNothingElse)
{
    const auto language = Language()->GetCurrentLanguage();
    ASSERT_TRUE(language);
    for (UINT id = TextId::PatternAnd; id <= TextId::PatternFileList; ++id) {
        // The result is a pointer so that null can mean "no pattern"; it is checked before the
        // dereferences below.
        const std::u16string* pattern = language->GetKeywordPattern(id);
        ASSERT_NE(pattern, nullptr) << id;
        EXPECT_EQ(*pattern, Text(id)) << "the same pattern under both ways of asking";
        // The wregex constructor throws on a syntax error, so building it is the whole check.
        EXPECT_NO_THROW(boost::wregex(Wide(*pattern), kLibraryFlags));
    }
    // The id of a display word has a text but no pattern, and the id just past the last pattern
    // has none either; both must give null.
    EXPECT_EQ(language->GetKeywordPattern(TextId::KeywordAnd), nullptr);
    EXPECT_EQ(language->GetKeywordPattern(TextId::PatternFileList + 1), nullptr);
}

// Matches the whole token, so a pattern that finds NEAR at the start of NEARBY does not count. The
// flags argument replaces the library's flags altogether: passing plain perl drops icase as well
// as collate.
bool Recognises(UINT patternId, std::u16string_view token, boost::regex::flag_type flags = kLibraryFlags)
{
    return boost::regex_match(Wide(token), boost::wregex(Wide(Text(patternId)), flags));
}

// Tries each token against each pattern, which also catches two patterns claiming the same token.
// Since "and" must be refused even under icase, a pattern has to switch case sensitivity back on
// by itself.
TEST(Language, EachPatternAcceptsExactlyItsUpperCaseKeywordAndSuffix)
{
    struct Case {
        const char16_t* token;
        UINT keyword;  // the pattern that recognises it, 0 for a term
    };
    const Case cases[] = {
        {u"AND", TextId::PatternAnd},
        {u"OR", TextId::PatternOr},
        {u"NOT", TextId::PatternNot},
        {u"LIKE", TextId::PatternLike},
        {u"NEAR", TextId::PatternNear},
        {u"NEAR:5", TextId::PatternNear},
        {u"NEAR:120", TextId::PatternNear},
        {u"REGEX", TextId::PatternRegex},
        {u"REGEX:^a.c$", TextId::PatternRegex},
        {u"DOS", TextId::PatternDos},
        {u"FILELIST", TextId::PatternFileList},
        {u"LINES:3", TextId::PatternLines},
        {u"LINES:5-10", TextId::PatternLines},
        {u"LINES:5+", TextId::PatternLines},
        {u"LINES:5+10", TextId::PatternLines},
        {u"LINES:5-", TextId::PatternLines},
        {u"and", 0},
        {u"Or", 0},
        {u"not", 0},
        {u"near:5", 0},
        {u"NEAR:", 0},
        {u"NEAR:x", 0},
        {u"NEAR5", 0},
        {u"NEARBY", 0},
        {u"ANDROID", 0},
        {u"XOR", 0},
        {u"NOTE", 0},
        {u"REGEX:", 0},
        {u"REGEXP", 0},
        {u"regex:a", 0},
        {u"LINES", 0},
        {u"LINES:", 0},
        {u"LINES:a-b", 0},
        {u"LINES:5-10x", 0},
        {u"lines:5", 0},
        {u"DOSE", 0},
        {u"FILELISTS", 0},
        {u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hosttest::Narrow(c.token));
        for (UINT id = TextId::PatternAnd; id <= TextId::PatternFileList; ++id) {
            // For NEAR:5 the right side is true just when id is PatternNear; for a term the
            // keyword is 0 and each pattern must refuse it.
            EXPECT_EQ(Recognises(id, c.token), id == c.keyword) << "pattern " << id;
            // The same answer is required without icase, so the patterns do not depend on the
            // flags they are compiled with.
            EXPECT_EQ(Recognises(id, c.token, boost::regex::perl), id == c.keyword) << "case-sensitive " << id;
        }
    }
}

// Guards the round trip: a display word with its suffix, such as the NEAR text followed by ":7",
// must be a token its own pattern accepts. A display text and its pattern therefore have to be
// changed together.
TEST(Language, WhatTheLibraryWritesFromTheDisplayTextsIsRecognisedAgain)
{
    struct Case {
        UINT display;
        const char16_t* suffix;
        UINT pattern;
    };
    const Case cases[] = {
        {TextId::KeywordAnd, u"", TextId::PatternAnd},           {TextId::KeywordOr, u"", TextId::PatternOr},
        {TextId::KeywordNot, u"", TextId::PatternNot},           {TextId::KeywordNear, u":7", TextId::PatternNear},
        {TextId::KeywordLike, u"", TextId::PatternLike},         {TextId::KeywordRegex, u":a|b", TextId::PatternRegex},
        {TextId::KeywordDos, u"", TextId::PatternDos},           {TextId::KeywordLines, u":5-10", TextId::PatternLines},
        {TextId::KeywordFileList, u"", TextId::PatternFileList},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Recognises(c.pattern, Text(c.display) + c.suffix)) << c.display;
}

TEST(Language, TheRegexPatternsFirstGroupCarriesTheExpression)
{
    const boost::wregex pattern(Wide(Text(TextId::PatternRegex)), kLibraryFlags);
    boost::wsmatch match;
    // The match results hold iterators into the searched string, so the token is a named variable
    // that outlives them.
    const std::wstring token = L"REGEX:^(ab|c)+\\d$";
    ASSERT_TRUE(boost::regex_search(token, match, pattern));
    // The group includes the colon, so code that takes the expression from it has to drop the
    // first character.
    EXPECT_EQ(match[1].str(), L":^(ab|c)+\\d$");
    const std::wstring bare = L"REGEX";
    ASSERT_TRUE(boost::regex_search(bare, match, pattern));
    // Without a suffix the group takes no part in the match, which matched tells apart from a
    // group that matched empty text.
    EXPECT_FALSE(match[1].matched);
}

// The pattern is pasted into larger ones, so it must hold no capturing group of its own, which
// would shift the group numbers used below, and no anchors, which would stop it matching after a
// separator.
TEST(Language, TheNotPatternServesInsideLargerPatterns)
{
    const std::wstring notPattern = Wide(Text(TextId::PatternNot));
    // The file list's prefix test: ignoring case outside, the keyword itself still upper case.
    const boost::wregex prefix(L"^(?:" + notPattern + L"):(.*)$", kLibraryFlags);
    boost::wsmatch match;
    const std::wstring line = L"NOT:secret.txt";
    ASSERT_TRUE(boost::regex_search(line, match, prefix));
    EXPECT_EQ(match[1].str(), L"secret.txt");
    EXPECT_FALSE(boost::regex_search(std::wstring(L"not:secret.txt"), prefix));
    // The DOS conversion's marker: the first group is the separator before the keyword.
    const boost::wregex marker(L"(^|;)\\s?(" + notPattern + L"):", boost::regex::perl);
    // In "*.txt; NOT:*.bak" group 1 is the semicolon, the optional blank is matched but not kept,
    // and the keyword with its colon becomes "#", which leaves "*.txt;#*.bak".
    EXPECT_EQ(boost::regex_replace(std::wstring(L"*.txt; NOT:*.bak"), marker, L"$1#"), L"*.txt;#*.bak");
}

}  // namespace
