#pragma once
// Found lines with a given number of hits, for items that are files with hit data.

#include <memory>

#include "Wordmill/linelist/LineList.h"
#include "Wordmill/linelist/TextLine.h"
#include "wordmill/Hits.h"

namespace fake {

inline std::shared_ptr<INTERNAL_IFC::ILineList> LinesWithHits(int hits)
{
    constexpr int kAnyLimit = 100;
    auto lines = std::make_shared<INTERNAL_LINELIST::CLineList>(kAnyLimit);
    if (hits == 0)
        return lines;
    CTextLineHits found;
    for (int at = 0; at < hits; ++at)
        found.push_back(CreateTextLineHit(at, 1, 0, nullptr, kNoTermId));
    lines->AddLine(
        std::make_shared<INTERNAL_LINELIST::CTextLine>(1, 1, CStringW(u'x', hits), kNoLengthLimit, 0, &found));
    return lines;
}

}  // namespace fake
