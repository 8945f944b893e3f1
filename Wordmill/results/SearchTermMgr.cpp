/*
 * Registers search terms by key and gives them their highlight colours. AddTerm hands each new
 * term the next index; the index modulo the size of the colour table gives a colour number, which
 * picks both the built-in back colour and the configuration key that LoadTermColor reads. Colour
 * objects are made on demand through ColorOf, so a term may have none until colours are loaded or
 * set. The highlight colour is common to all terms.
 */
#include "Wordmill/results/SearchTermMgr.h"

#include <algorithm>
#include <array>

#include "common/StringUtil.h"
#include "wordmill/Hits.h"
#include "wordmill/HostServices.h"

namespace {

// This section and the key names below identify stored settings: renaming one leaves values saved
// under the old name unread.
constexpr WCHAR kColorSection[] = u"Window Settings";
constexpr WCHAR kBackColorKeyPrefix[] = u"TermBackColor";
constexpr WCHAR kHighlightColorKey[] = u"HighlightColor";
constexpr COLORREF kDefaultHighlightColor = 0;

// Back colours by colour number; term indexes repeat them.
constexpr std::array<COLORREF, 10> kDefaultBackColors = {
    0x92BFFC, 0xFCD3AC, 0xEE94D4, 0x00BFBF, 0x9E9CEA, 0xE6D5C2, 0x8EEB93, 0x0AF1F2, 0xBEBEBE, 0xF7ED94,
};
// Follows the table, so adding a colour also changes which number the indexes from 10 up map to.
constexpr int kColorCount = static_cast<int>(kDefaultBackColors.size());
// What a negative colour number falls back to.
constexpr int kFallbackColorNumber = 1;

// The index's colour number, negative for a negative index that is not a multiple of the count.
int ColorNumber(int index)
{
    // The remainder takes the sign of the index: 23 gives 3, -3 gives -3 and -20 gives 0.
    return index % kColorCount;
}

std::u16string BackColorKey(int number)
{
    return FormatString(u"%s%d", kBackColorKeyPrefix, number).str();
}

}  // namespace

// A new term has no colour object; GetColor returns null until one is attached.
CSearchTerm::CSearchTerm(const CStringW& key, int index, const CStringW& text)
    : key_(key), index_(index), text_(text), state_(HitStatus::Confirmed)
{
}

// For a known key the existing term comes back and the new text is ignored. Keys a, b, a, c get
// indexes 0, 1, 0, 2.
std::shared_ptr<INTERNAL_IFC::ISearchTerm> CSearchTermMgr::AddTerm(const CStringW& key, const CStringW& text)
{
    if (const auto found = terms_.find(key); found != terms_.end())
        return found->second.term;
    const int index = nextIndex_.load();
    auto term = std::make_shared<CSearchTerm>(key, index, text);
    terms_.emplace(key, CTermRecord{term, index});
    // Advanced only after the term is stored, so a failed allocation uses up no number.
    ++nextIndex_;
    return term;
}

std::shared_ptr<INTERNAL_IFC::ISearchTerm> CSearchTermMgr::FindTerm(const CStringW& key)
{
    const auto found = terms_.find(key);
    return found == terms_.end() ? nullptr : found->second.term;
}

// Scans in key order, so if two keys carry the same text the lower key wins.
std::shared_ptr<INTERNAL_IFC::ISearchTerm> CSearchTermMgr::FindTermByText(const CStringW& text)
{
    const auto found = std::find_if(terms_.begin(), terms_.end(),
                                    [&](const auto& entry) { return entry.second.term->Text() == text; });
    return found == terms_.end() ? nullptr : found->second.term;
}

COLORREF CSearchTermMgr::GetDefaultTermColor(int index)
{
    const int number = ColorNumber(index);
    // The sign is tested before the cast, since a negative number would index far outside the
    // table. Index 13 gives entry 3, 0x00BFBF; index -3 gives entry 1, 0xFCD3AC.
    return kDefaultBackColors[static_cast<size_t>(number >= 0 ? number : kFallbackColorNumber)];
}

// Appends to out in key order, not in index order.
void CSearchTermMgr::GetTerms(std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>>& out)
{
    for (const auto& entry : terms_)
        out.push_back(entry.second.term);
}

INTERNAL_IFC::ISearchTermColor& CSearchTermMgr::ColorOf(CSearchTerm& term)
{
    if (!term.GetColor())
        term.SetColor(std::make_shared<CSearchTermColor>());
    // The reference stays valid because the term itself owns the colour; replacing it with
    // SetColor may end that.
    return *term.GetColor();
}

// Changes existing colour objects in place, so anyone already holding one sees the new values.
void CSearchTermMgr::LoadTermColors(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    for (const auto& entry : terms_)
        LoadTermColor(configuration.get(), entry.second.index, ColorOf(*entry.second.term));
}

// Reaches only the terms registered now and writes nothing to the configuration.
void CSearchTermMgr::SetAllTermColors(COLORREF back, COLORREF highlight)
{
    for (const auto& entry : terms_) {
        auto& color = ColorOf(*entry.second.term);
        color.SetBackColor(back);
        color.SetHighlightColor(highlight);
    }
}

// The index need not belong to a registered term, and the new colour is attached to none.
std::shared_ptr<INTERNAL_IFC::ISearchTermColor> CSearchTermMgr::CreateTermColor(
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration, int index)
{
    auto color = std::make_shared<CSearchTermColor>();
    LoadTermColor(configuration.get(), index, *color);
    return color;
}

void CSearchTermMgr::LoadTermColor(INTERNAL_IFC::IConfigDataMgr* configuration, int index,
                                   INTERNAL_IFC::ISearchTermColor& color)
{
    const int number = ColorNumber(index);
    // Reducing an already reduced number changes nothing, so passing number here gives the same
    // default as passing index.
    auto back = GetDefaultTermColor(number);
    auto highlight = kDefaultHighlightColor;
    if (configuration) {
        back =
            static_cast<COLORREF>(configuration->GetInt(kColorSection, BackColorKey(number), static_cast<int>(back)));
        highlight = static_cast<COLORREF>(
            configuration->GetInt(kColorSection, kHighlightColorKey, static_cast<int>(kDefaultHighlightColor)));
    }
    color.SetBackColor(back);
    color.SetHighlightColor(highlight);
}

void CSearchTermMgr::SaveTermColor(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration, int index,
                                   const std::shared_ptr<INTERNAL_IFC::ISearchTermColor>& color)
{
    if (configuration && color)
        configuration->SetInt(kColorSection, BackColorKey(index), static_cast<int>(color->GetBackColor()));
}
