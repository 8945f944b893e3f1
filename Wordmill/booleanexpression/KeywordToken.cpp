#include "Wordmill/booleanexpression/KeywordToken.h"

#include <array>
#include <boost/regex.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "LanguageIds.h"
#include "Wordmill/booleanexpression/Keyword.h"
#include "Wordmill/booleanexpression/RegexPrefilter.h"
#include "Wordmill/booleanexpression/RegexTraits.h"
#include "Wordmill/frame/Globals.h"
#include "wordmill/HostServices.h"

namespace BOOLEANEXPRESSION {

namespace {

using WideRegex = boost::basic_regex<WCHAR, CRegexTraits<WCHAR>>;

constexpr auto kPatternFlags =
    boost::regex_constants::perl | boost::regex_constants::icase | boost::regex_constants::collate;

constexpr bool kPerlSyntax = true;
constexpr bool kIgnoreCase = true;

// A compiled pattern, and the literals every token it recognises holds: every term of an expression
// is tried against every keyword, and most are turned away without the matcher.
struct CompiledPattern {
    WideRegex regex;
    CRegexPrefilter<WCHAR> prefilter;
};

// Compiled patterns by their text, so that a language change brings new patterns and an unchanged
// pattern is compiled once. A pattern that does not compile recognises nothing.
class CPatternCache final {
public:
    std::shared_ptr<const CompiledPattern> Get(const std::u16string& pattern)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = compiled_.find(pattern);
        if (found != compiled_.end())
            return found->second;
        std::shared_ptr<const CompiledPattern> compiled;
        try {
            const CRegexTraits<WCHAR> traits;
            compiled = std::make_shared<const CompiledPattern>(
                CompiledPattern{WideRegex(pattern.data(), pattern.data() + pattern.size(), kPatternFlags),
                                CRegexPrefilter<WCHAR>(pattern, kPerlSyntax, kIgnoreCase,
                                                       [&traits](WCHAR c) { return traits.translate(c, true); })});
        } catch (const std::exception&) {
        }
        compiled_.emplace(pattern, compiled);
        return compiled;
    }

private:
    std::mutex mutex_;
    std::map<std::u16string, std::shared_ptr<const CompiledPattern>> compiled_;
};

CPatternCache& PatternCache()
{
    static CPatternCache cache;
    return cache;
}

// Every term of an expression is tried against every keyword: each thread keeps the pattern it last
// used for each keyword and goes to the shared cache, and its lock, only when the text changed.
constexpr size_t kRecentSlots = 16;

struct RecentPattern {
    std::u16string text;
    std::shared_ptr<const CompiledPattern> compiled;
};

const CompiledPattern* CompiledFor(UINT keywordId, const std::u16string& pattern)
{
    thread_local std::array<RecentPattern, kRecentSlots> recent;
    RecentPattern& slot = recent[keywordId % kRecentSlots];
    if (!slot.compiled || slot.text != pattern) {
        slot.compiled = PatternCache().Get(pattern);
        slot.text = pattern;
    }
    return slot.compiled.get();
}

struct KeywordPattern {
    UINT id;
    int type;
};

// The order in which the patterns are tried: the first that recognises the token decides.
constexpr KeywordPattern kRecognitionOrder[] = {
    {TextId::PatternOr, KeywordType::Or},           {TextId::PatternAnd, KeywordType::And},
    {TextId::PatternNot, KeywordType::Not},         {TextId::PatternLike, KeywordType::Like},
    {TextId::PatternNear, KeywordType::Near},       {TextId::PatternRegex, KeywordType::Regex},
    {TextId::PatternDos, KeywordType::Dos},         {TextId::PatternFileList, KeywordType::FileList},
    {TextId::PatternLines, KeywordType::LineRange},
};

}  // namespace

bool IsKeywordToken(const WCHAR* token, UINT keywordId)
{
    return IsKeywordTokenOf(GetLanguageMgr().get(), token, keywordId);
}

bool IsKeywordTokenOf(RES::ILanguageMgr* languageMgr, const WCHAR* token, UINT keywordId)
{
    if (!languageMgr || !token)
        return false;
    const auto language = languageMgr->GetCurrentLanguage();
    const std::u16string* pattern = language ? language->GetKeywordPattern(keywordId) : nullptr;
    if (!pattern)
        return false;
    const CompiledPattern* compiled = CompiledFor(keywordId, *pattern);
    if (!compiled)
        return false;
    const std::u16string_view text(token);
    if (!compiled->prefilter.MayMatch(text))
        return false;
    try {
        return boost::regex_match(text.data(), text.data() + text.size(), compiled->regex);
    } catch (const std::exception&) {
        return false;  // the matcher gave up: the token is taken as a term
    }
}

void CKeyword::SetTypeFromToken(const CStringW& token)
{
    type_ = KeywordType::None;
    for (const auto& keyword : kRecognitionOrder)
        if (IsKeywordToken(token.GetString(), keyword.id)) {
            type_ = keyword.type;
            return;
        }
}

}  // namespace BOOLEANEXPRESSION
