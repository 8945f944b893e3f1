#include "LanguageMgr.h"

#include <algorithm>
#include <vector>

#include "LanguageIds.h"
#include "LanguageTexts.h"

namespace PREFHOLD::detail {

namespace {

const LanguageText* FindText(UINT id)
{
    const auto texts = EnglishTexts();
    const auto it = std::lower_bound(texts.begin(), texts.end(), id,
                                     [](const LanguageText& entry, UINT wanted) { return entry.id < wanted; });
    return it != texts.end() && it->id == id ? &*it : nullptr;
}

bool IsKeywordPatternId(UINT id)
{
    return id >= TextId::PatternAnd && id <= TextId::PatternFileList;
}

// The patterns as strings, made once; the callers keep pointers to them.
class CEnglish final : public RES::ILanguage {
public:
    CEnglish()
    {
        for (UINT id = TextId::PatternAnd; id <= TextId::PatternFileList; ++id)
            patterns_.emplace_back(FindText(id)->text);
    }

    const std::u16string* GetKeywordPattern(UINT id) override
    {
        return IsKeywordPatternId(id) ? &patterns_[id - TextId::PatternAnd] : nullptr;
    }

private:
    std::vector<std::u16string> patterns_;
};

class CLanguageMgr final : public RES::ILanguageMgr {
public:
    const WCHAR* GetString(UINT id) override
    {
        const LanguageText* entry = FindText(id);
        return entry ? entry->text : nullptr;
    }

    std::shared_ptr<RES::ILanguage> GetCurrentLanguage() override { return english_; }

private:
    const std::shared_ptr<RES::ILanguage> english_ = std::make_shared<CEnglish>();
};

}  // namespace

std::shared_ptr<RES::ILanguageMgr> MakeLanguageMgr()
{
    return std::make_shared<CLanguageMgr>();
}

}  // namespace PREFHOLD::detail
