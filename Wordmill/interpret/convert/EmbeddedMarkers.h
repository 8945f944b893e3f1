#pragma once
// The markers that stand for embedded documents in a converter's main text: the list's prefix, "-",
// decimal digits and "#", the prefix compared ignoring case and taken as plain text. A prefix is the
// plug-in's text and may hold any character, so it is never read as a pattern.
//
// One pass over the text: the prefix is found with its failure table, so a text or prefix made to
// slow a search costs no more than its length. Immutable once made; any thread may use it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CEmbeddedMarkerScanner final {
public:
    explicit CEmbeddedMarkerScanner(std::u16string_view prefix);

    // The leftmost marker that starts at from or later: true with its first position and the position
    // after it.
    bool Find(std::u16string_view text, size_t from, size_t* start, size_t* end) const;

private:
    // The position after the "-digits#" that begins at position, or npos.
    static size_t EndOfNumber(std::u16string_view text, size_t position);

    std::u16string prefix_;     // folded to lower case
    std::vector<size_t> fail_;  // the longest proper border of each leading piece of the prefix
};
