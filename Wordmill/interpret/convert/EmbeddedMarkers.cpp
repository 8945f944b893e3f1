/*
 * Finds the markers of embedded documents in a text by a linear search that never steps back in
 * it. The constructor folds the prefix and builds the failure table; Find runs through the text
 * with it and has EndOfNumber check what follows each prefix it meets. A caller goes through all
 * markers by passing the end of one as the start of the next search.
 */
#include "EmbeddedMarkers.h"

#include "platform/CharClass.h"

namespace {

constexpr char16_t kNumberMark = u'-';
constexpr char16_t kEndMark = u'#';

char16_t Fold(char16_t unit)
{
    return GetLowerCaseTableW()[unit];
}

}  // namespace

CEmbeddedMarkerScanner::CEmbeddedMarkerScanner(std::u16string_view prefix) : fail_(prefix.size(), 0)
{
    for (const char16_t unit : prefix)
        prefix_.push_back(Fold(unit));
    // For the prefix "abab" the table becomes 0, 0, 1, 2: after a mismatch behind "abab", the last
    // two units still count as a matched "ab".
    for (size_t i = 1, border = 0; i < prefix_.size(); ++i) {
        while (border > 0 && prefix_[i] != prefix_[border])
            border = fail_[border - 1];
        if (prefix_[i] == prefix_[border])
            ++border;
        fail_[i] = border;
    }
}

size_t CEmbeddedMarkerScanner::EndOfNumber(std::u16string_view text, size_t position)
{
    if (position >= text.size() || text[position] != kNumberMark)
        return std::u16string_view::npos;
    size_t digits = position + 1;
    while (digits < text.size() && IsCharDigitW(text[digits]))
        ++digits;
    // At least one digit is required: "-12#" at position 5 gives 9, while "-#" and a number cut
    // off by the end of the text give npos.
    if (digits == position + 1 || digits >= text.size() || text[digits] != kEndMark)
        return std::u16string_view::npos;
    return digits + 1;
}

bool CEmbeddedMarkerScanner::Find(std::u16string_view text, size_t from, size_t* start, size_t* end) const
{
    const size_t length = prefix_.size();
    for (size_t i = from, matched = 0; i < text.size(); ++i) {
        if (length > 0) {
            const char16_t unit = Fold(text[i]);
            while (matched > 0 && unit != prefix_[matched])
                matched = fail_[matched - 1];
            if (unit == prefix_[matched])
                ++matched;
            if (matched < length)
                continue;
            // Falling back to the border instead of 0 keeps overlapping prefixes. With the prefix
            // "aa", the text "aaa-1#" fails at 0 but is found at 1, with the end at 6.
            matched = fail_[length - 1];
        }
        // With an empty prefix a marker may start at i itself.
        const size_t first = length > 0 ? i + 1 - length : i;
        if (const size_t after = EndOfNumber(text, first + length); after != std::u16string_view::npos) {
            *start = first;
            *end = after;
            return true;
        }
    }
    return false;
}
