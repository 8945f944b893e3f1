#include "Wordmill/linelist/TextLine.h"

#include <algorithm>
#include <string_view>

namespace INTERNAL_LINELIST {

namespace {

constexpr std::u16string_view kEllipsis = u"...";

// The memory figure's share of a text buffer's header and of the line object itself.
constexpr LONGLONG kTextHeaderBytes = 10;
constexpr LONGLONG kLineObjectBytes = 36;
constexpr LONGLONG kBytesPerChar = sizeof(WCHAR);

// Up to count characters of text from first on; fewer at the end, none past it.
void AppendPiece(std::u16string& excerpt, std::u16string_view text, int first, int count)
{
    const auto from = std::min(text.size(), static_cast<size_t>(std::max(first, 0)));
    excerpt.append(text.substr(from, static_cast<size_t>(std::max(count, 0))));
}

}  // namespace

CStringW ShortenLineText(CTextLineHitListMgr& mgr, const CStringW& text, int maxLength, HitRewrite rewrite)
{
    if (text.GetLength() <= maxLength)
        return text;
    maxLength = std::max(maxLength, 0);
    if (mgr.IsEmpty())
        return text.Left(maxLength) + CStringW(kEllipsis);

    CTextLineHits& hits = mgr.SortedHits();
    mgr.DropMergedHits();
    const int length = text.GetLength();
    const int budget = maxLength / static_cast<int>(hits.size());
    std::u16string excerpt;
    excerpt.reserve(static_cast<size_t>(length));
    int takenEnd = 0;
    for (auto& hit : hits) {
        if (rewrite == HitRewrite::Detached)
            hit = std::make_shared<CTextLineHit>(*hit);
        // Reckoned in 64 bits and kept within the text, so that a hit placed beyond it cannot overflow.
        LONGLONG from = hit->GetStart();
        const bool fitsInShare = hit->GetLength() < budget;
        if (fitsInShare) {
            LONGLONG before = (budget - hit->GetLength()) / 2;
            const LONGLONG after = static_cast<LONGLONG>(length) - hit->GetStart() - hit->GetLength();
            if (after < before)
                before = 2 * before - after;  // the room the end of the line cannot use goes before the hit
            from -= before;
        } else {
            // Not moved up to the taken end: a hit that begins inside the previous piece brings that text
            // a second time.
            hit->SetLength(budget);
        }
        from = std::clamp<LONGLONG>(from, 0, length);
        if (fitsInShare && from < takenEnd)
            from = takenEnd;
        else if (from > takenEnd)
            excerpt.append(kEllipsis);
        const int pieceStart = static_cast<int>(from);
        const int shift = pieceStart - static_cast<int>(excerpt.size());
        hit->SetStart(hit->GetStart() - shift);
        hit->SetShift(hit->GetShift() + shift);
        const auto excerptBefore = excerpt.size();
        AppendPiece(excerpt, text.view(), pieceStart, budget);
        takenEnd = pieceStart + static_cast<int>(excerpt.size() - excerptBefore);
    }
    if (takenEnd < length)
        excerpt.append(kEllipsis);
    excerpt.shrink_to_fit();
    return CStringW(std::move(excerpt));
}

CTextLine::CTextLine(int lineNumber, int altLineNumber, const CStringW& text, int maxLength, int columnOffset,
                     const CTextLineHits* hits)
    : lineNumber_(lineNumber), altLineNumber_(altLineNumber), columnOffset_(columnOffset)
{
    const bool hitsCount = maxLength != 0 && hits && !hits->empty();
    hits_ = hitsCount ? std::make_shared<CTextLineHitListMgr>(hits) : SharedEmptyHitListMgr();
    if (maxLength == kNoLengthLimit || text.GetLength() < maxLength)
        text_ = text;
    else if (maxLength >= 1)
        text_ = ShortenLineText(*hits_, text, maxLength, HitRewrite::InPlace);
}

CTextLine::CTextLine(const CTextLine& source)
    : lineNumber_(source.lineNumber_),
      altLineNumber_(source.altLineNumber_),
      text_(source.text_),
      flagged_(source.flagged_),
      columnOffset_(source.columnOffset_),
      hits_(source.hits_ == SharedEmptyHitListMgr() ? source.hits_ : source.hits_->CloneMgr())
{
}

LONGLONG CTextLine::GetMemoryUsage()
{
    return hits_->GetMemoryUsage() + kBytesPerChar * text_.GetAllocLength() + kTextHeaderBytes + kLineObjectBytes;
}

HRESULT CTextLine::ApplyLimits(ILineLimits* limits, ILineLimitScope* scope)
{
    if (ExceedsLimits(limits, scope))
        text_ = ShortenLineText(*hits_, text_, limits->GetMaxLineLength(), HitRewrite::Detached);
    return S_OK;
}

bool CTextLine::ExceedsLimits(ILineLimits* limits, ILineLimitScope*)
{
    return limits && text_.GetLength() > limits->GetMaxLineLength();
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CTextLine::Clone()
{
    return std::shared_ptr<CTextLine>(new CTextLine(*this));
}

}  // namespace INTERNAL_LINELIST
