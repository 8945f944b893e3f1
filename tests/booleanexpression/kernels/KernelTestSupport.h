#pragma once
// Lines, terms and hit views for the kernels' tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Wordmill/linelist/SearchLine.h"
#include "Wordmill/results/SearchTermMgr.h"
#include "common/CharConv.h"
#include "wordmill/Hits.h"

namespace kernels_test {

using Span = std::pair<int, int>;  // start, length
using Spans = std::vector<Span>;

// The two forms a line reaches an engine in.
enum class Width { Narrow, Wide };
inline constexpr Width kBothWidths[] = {Width::Narrow, Width::Wide};

inline const char* NameOf(Width width)
{
    return width == Width::Narrow ? "narrow" : "wide";
}

// A line of the text in the given form (narrow: the ANSI code page), collecting hits or not.
inline std::shared_ptr<CSearchLine> MakeLine(Width width, std::u16string_view text, bool collect = true,
                                             int lineNumber = 1, LONGLONG offset = 0)
{
    auto line = std::make_shared<CSearchLine>(collect);
    if (width == Width::Wide)
        line->TextRecord().SetWideText(text);
    else
        line->TextRecord().SetNarrowText(WideToNarrowExpression(std::u16string(text), nullptr));
    line->SetLineNumber(lineNumber);
    line->SetOffset(offset);
    return line;
}

inline std::shared_ptr<CSearchLine> MakeNarrowLine(std::string_view bytes, bool collect = true)
{
    auto line = std::make_shared<CSearchLine>(collect);
    line->TextRecord().SetNarrowText(bytes);
    return line;
}

inline Spans SpansOf(INTERNAL_IFC::ISearchLine& line)
{
    Spans spans;
    if (const auto* hits = line.FindHitList())
        for (const auto& hit : *hits)
            spans.emplace_back(hit->GetStart(), hit->GetLength());
    return spans;
}

inline size_t HitCount(INTERNAL_IFC::ISearchLine& line)
{
    const auto* hits = line.FindHitList();
    return hits ? hits->size() : 0;
}

inline std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(c);
    return out;
}

// A term provider of its own for each test.
class Terms {
public:
    INTERNAL_IFC::ISearchTermProvider* get() { return mgr_.get(); }
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> Term(const CStringW& key, const CStringW& text = u"")
    {
        return mgr_->GetSearchTerm(key, text);
    }

private:
    std::shared_ptr<CSearchTermMgr> mgr_ = std::make_shared<CSearchTermMgr>();
};

}  // namespace kernels_test
