#pragma once
// What a matcher of this library can say of many lines at once, before they are cut: where the first
// line that could match may lie. The line loop of a content search uses it to leave out the lines in
// between, when the host's searcher declares that its verdict on a line is the matcher's alone
// (IContentSearcher::BorrowLineMatcher).
//
// Threads: as the matcher's.

#include <cstddef>
#include <string_view>

class ILineScreen {
public:
    // The expression, or this width of text, has no screen: the answer stays the same for the rest of
    // the file, and the loop asks no more.
    static constexpr std::size_t kNoScreen = static_cast<std::size_t>(-1);

    // text holds whole lines in the order read, each followed by its line end, and each line's text is
    // the slice of text the matcher is handed as that line; it may end with the beginning of a line
    // not yet read in full, which is not left out on this answer. The answer is an offset below which
    // the screen finds nothing that a line of text needs in order to match (at most the start of the
    // first thing it finds), text.size() when it finds nothing, or kNoScreen.
    //
    // The promise: a line whose text and line end lie wholly below the answer, handed to the matcher
    // right after a line that also lay wholly below it, or below an earlier answer for the same lines,
    // does not match and leaves the matcher as it was; it may be left out. 0 is a valid answer (no
    // line may be left out now), also before the matcher has seen the file's first line.
    virtual std::size_t FirstCandidate(std::string_view text) = 0;
    virtual std::size_t FirstCandidate(std::u16string_view text) = 0;

protected:
    ~ILineScreen() = default;
};

// Offered by the library's pattern matcher, reached by a cast from INTERNAL_IFC::IPatternMatcher.
class ILineScreenSource {
public:
    // The screen of the matcher's current engine; null when it has none. Valid until the matcher's
    // expression or engine changes.
    virtual ILineScreen* BorrowLineScreen() = 0;

protected:
    ~ILineScreenSource() = default;
};
