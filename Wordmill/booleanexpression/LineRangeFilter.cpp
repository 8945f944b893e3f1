/*
 * Finds a line range in a term's text and tests search lines against it. ParseLineRange takes the
 * leftmost range, stores its two numbers in the filter and throws inside the boundary when there
 * is none; Accept then compares line numbers with them, and ToString writes them back in the same
 * notation. A range without an end carries kNoEnd as its last number.
 */
#include "Wordmill/booleanexpression/LineRangeFilter.h"

#include <optional>
#include <string_view>

#include "Wordmill/booleanexpression/ParameterDigits.h"
#include "Wordmill/frame/Boundary.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"
#include "wordmill/SearchLine.h"

namespace {

using BOOLEANEXPRESSION::FindParameterDigits;
using BOOLEANEXPRESSION::IsDecimalDigit;
using BOOLEANEXPRESSION::ReadDecimal;

constexpr WCHAR kRangeDash = u'-';
constexpr WCHAR kRangePlus = u'+';
// The file-name pseudo line counts as this line.
constexpr LONGLONG kFileNameLineAs = 0;

struct LineRange {
    LONGLONG first;
    LONGLONG last;
};

// The leftmost ":N", optionally followed by "-" or "+" and optionally M.
std::optional<LineRange> FindLineRange(std::u16string_view text)
{
    std::size_t pos = FindParameterDigits(text);
    if (pos == std::u16string_view::npos)
        return std::nullopt;
    LineRange range{};
    range.first = ReadDecimal<LONGLONG>(text, pos);
    range.last = range.first;
    // ReadDecimal has moved pos past the first number. ":5-9" gives 5 and 9, ":5-" and ":5-x" give
    // 5 and kNoEnd, and ":5" keeps 5 as both ends.
    if (pos < text.size() && (text[pos] == kRangeDash || text[pos] == kRangePlus)) {
        ++pos;
        range.last = pos < text.size() && IsDecimalDigit(text[pos]) ? ReadDecimal<LONGLONG>(text, pos)
                                                                    : CSearchLineFilter::kNoEnd;
    }
    return range;
}

}  // namespace

bool CSearchLineFilter::Accept(INTERNAL_IFC::ISearchLine* line, bool* continueSearch)
{
    const int number = line->GetLineNumber();
    const LONGLONG n = number == kFileNameLineNumber ? kFileNameLineAs : number;
    // kNoEnd is -1, below every real line number, so without the first test an open range would
    // end the search at once.
    if (lastLine_ != kNoEnd && n > lastLine_) {
        *continueSearch = false;
        return false;
    }
    *continueSearch = true;
    // A line before the range fails but leaves the search going, as later lines can still pass.
    return n >= firstLine_;
}

CStringW CSearchLineFilter::ToString()
{
    CStringW text = FormatString(u"%d", firstLine_);
    if (lastLine_ == kNoEnd)
        text += kRangePlus;
    else if (lastLine_ != firstLine_)
        text += FormatString(u"-%d", lastLine_);
    return text;
}

HRESULT ParseLineRange(CSearchLineFilter* filter, const CStringW& text)
{
    return Boundary(__FILE__, [&] {
        const auto range = FindLineRange(text.view());
        if (!range)
            throw CCP_Exception(kInvalidLineRange, u"Checking range");
        filter->SetRange(range->first, range->last);
    });
}
