/*
 * Grows one text line by line: AddLine checks the length limit, lets PadToLine add the line breaks
 * due, then records the offset and appends.
 */
#include "common/TextBufferBuilder.h"

#include <algorithm>
#include <cstdint>

namespace {

// Another character type would get an empty break here, and PadToLine divides by its length.
template <typename Char>
constexpr std::basic_string_view<Char> kLineBreak;
template <>
constexpr std::basic_string_view<char> kLineBreak<char> = "\r\n";
template <>
constexpr std::basic_string_view<WCHAR> kLineBreak<WCHAR> = u"\r\n";

}  // namespace

template <typename Char>
CTextFileBuilder<Char>::CTextFileBuilder(int maxLength) : maxLength_(maxLength), separator_(kLineBreak<Char>)
{
    text_.Preallocate(kInitialReserve);
}

template <typename Char>
bool CTextFileBuilder<Char>::AddLine(View line, int lineNumber, int* startOffset)
{
    if (text_.GetLength() > maxLength_)
        return false;
    PadToLine(lineNumber);
    if (startOffset)
        *startOffset = text_.GetLength();
    text_.str().append(line);
    return true;
}

template <typename Char>
void CTextFileBuilder<Char>::PadToLine(int lineNumber)
{
    if (lineNumber <= 0 || lineNumber <= lineNumber_)
        return;
    const std::int64_t steps = std::int64_t{lineNumber} - lineNumber_;
    const std::int64_t room = std::max<std::int64_t>(std::int64_t{maxLength_} - text_.GetLength(), 0);
    const auto perStep = static_cast<std::int64_t>(separator_.size());
    // Rounded up so that padding reaches the limit: room for 5 characters allows 3 breaks of 2.
    // The cap also bounds the work for a huge line number.
    const std::int64_t pads = std::min(steps, (room + perStep - 1) / perStep);
    auto& text = text_.str();
    for (std::int64_t i = 0; i < pads; ++i)
        text.append(separator_);
    // Advances in full even when the cap cut the padding short.
    lineNumber_ = lineNumber;
}

template <typename Char>
int CTextFileBuilder<Char>::RemoveFront(int count)
{
    if (count < 0)
        return 0;
    const int length = text_.GetLength();
    if (count >= length) {
        text_.Empty();
        return length;
    }
    text_.str().erase(0, static_cast<size_t>(count));
    return count;
}

template class CTextFileBuilder<char>;
template class CTextFileBuilder<WCHAR>;
