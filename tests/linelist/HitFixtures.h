#pragma once
// Hits, terms and lines made by hand for the line model's tests, and the numbers of the lines a list
// holds.

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "wordmill/Hits.h"
#include "wordmill/LineList.h"
#include "wordmill/SearchTerms.h"
#include "wordmill/TextLine.h"

namespace linelist_test {

// The line numbers of the list, in its order.
inline std::vector<int> Numbers(INTERNAL_IFC::ILineList& list)
{
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        numbers.push_back(list.GetAt(i)->GetLineNumber());
    return numbers;
}

// A term with a fixed index and a settable state; nothing else is asked of it here.
class FakeTerm final : public INTERNAL_IFC::ISearchTerm {
public:
    explicit FakeTerm(int index, int state = HitStatus::Confirmed) : index_(index), state_(state) {}
    CStringW GetText() override { return {}; }
    CStringW GetKey() override { return {}; }
    int GetIndex() override { return index_; }
    int GetState() override { return state_; }
    void SetState(int state) override { state_ = state; }
    void SetColor(const std::shared_ptr<INTERNAL_IFC::ISearchTermColor>&) override {}
    std::shared_ptr<INTERNAL_IFC::ISearchTermColor> GetColor() override { return nullptr; }

private:
    int index_;
    int state_;
};

struct HitDesc {
    int start;
    int length;
    int termId = kNoTermId;
    int status = HitStatus::Confirmed;
};

// Hits without terms, in the given order, on a line at lineOffset.
inline CTextLineHits MakeHits(std::initializer_list<HitDesc> descs, LONGLONG lineOffset = 0)
{
    CTextLineHits hits;
    for (const auto& desc : descs) {
        hits.push_back(CreateTextLineHit(desc.start, desc.length, lineOffset, nullptr, desc.termId));
        hits.back()->SetStatus(desc.status);
    }
    return hits;
}

using Span = std::pair<int, int>;  // start, length

inline std::vector<Span> Spans(const CTextLineHits& hits)
{
    std::vector<Span> spans;
    for (const auto& hit : hits)
        spans.emplace_back(hit->GetStart(), hit->GetLength());
    return spans;
}

struct FakeLimits final : ILineLimits {
    FakeLimits(int maxLines, int maxLineLength, bool surroundingHidden = false)
        : maxLines(maxLines), maxLineLength(maxLineLength), surroundingHidden(surroundingHidden)
    {
    }
    int GetMaxLines() override { return maxLines; }
    int GetMaxLineLength() override { return maxLineLength; }
    bool IsSurroundingHidden() override { return surroundingHidden; }

    int maxLines;
    int maxLineLength;
    bool surroundingHidden;
};

// "abc...zabc...": a piece taken from a place up to 25 characters off shows.
inline CStringW AlphabetText(int length)
{
    std::u16string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char16_t>(u'a' + i % 26);
    return CStringW(text);
}

}  // namespace linelist_test
