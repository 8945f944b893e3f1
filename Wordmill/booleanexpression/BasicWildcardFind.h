#pragma once
// The find policy of wildcard terms. A pattern is compiled into segments (a literal run and the gap
// before it) and searched for its leftmost match.
//
//   *      part of a gap without an upper length: in the middle it ends at the first occurrence of the
//          next literal (it never backtracks), at the start it reaches back over gap characters as far
//          as they go (never before the search position), at the end it takes every gap character
//   ?      part of a gap: exactly one character
//   <x     at the start, before a word character: the match must begin a word; a "<" in the text
//          right before it is taken into the match
//   x>     at the end, after a word character: the match must end a word; a ">" right after it is
//          taken in
//
// N, the gap class, says what a gap may hold and what counts as a word character:
//   WildcardGap::Word          letters, digits and "_" (a gap with "?" also a literal "?", one with
//                              "*" a literal "*")
//   WildcardGap::AlphaNumeric  letters and digits only
//   WildcardGap::Any           anything but NUL; word characters are letters, digits and "_"
// Letters and digits follow the library's locale. A quoted term is literal: only "<" and ">" keep
// their meaning, and a quoted word without any of "*?<> " must stand as a whole word wherever its
// end character is a word character.
//
// Threads: read-only after construction; searches keep no state.

#include <vector>

#include "Wordmill/booleanexpression/OperandBase.h"
#include "platform/CString.h"

namespace BOOLEANEXPRESSION {

namespace WildcardGap {
inline constexpr int None = 0;
inline constexpr int Word = 1;
inline constexpr int AlphaNumeric = 2;
inline constexpr int Any = 4;
}  // namespace WildcardGap

template <typename C, int N>
class CBasicWildcardFind final {
public:
    using String = typename C::StringType;
    using Char = typename C::CharType;
    static constexpr int kSearchType = SearchType::Wildcard;

    // One literal run and the gap before it. A segment with an empty literal is a gap after the last
    // literal, or the whole pattern when it holds none.
    struct Segment {
        String literal;
        int gapClass = WildcardGap::None;
        int questionCount = 0;
        bool star = false;
        // Besides letters and digits, what the gap may hold.
        String extraChars;
    };

    // The search text is already folded as the lines will be.
    CBasicWildcardFind(const String& searchText, bool quoted);

    // The leftmost match at or after start, or -1; *length (when not null) receives its length.
    int Find(const String& text, int start, int* length) const;

    const std::vector<Segment>& GetSegments() const { return segments_; }
    bool HasStartBoundary() const { return startBoundary_; }
    bool HasEndBoundary() const { return endBoundary_; }
    // Literal characters and "?" of an unquoted pattern; 0 for a quoted one.
    int GetMinimumLength() const { return minimumLength_; }

private:
    enum class Outcome {
        Found,
        Failed,     // this attempt fails; a later start may still match
        Exhausted,  // no later attempt can match either
    };
    struct Placement {
        int start = 0;
        int literal = 0;
        int end = 0;
    };

    void SetPattern(const String& pattern, bool quoted);
    void AddSegment(const String& literal, int gapClass, int questionCount, bool star, bool sawQuestion);
    Outcome FindSegment(size_t index, int from, int literalFrom, typename String::view_type text,
                        Placement* placement) const;
    Outcome FindGap(const Segment& segment, bool first, int from, typename String::view_type text,
                    Placement* placement) const;
    bool IsWordChar(Char c) const;
    static bool IsIn(Char c, const String& set);
    static bool IsLetterOrDigit(Char c);
    static bool InGap(const Segment& segment, Char c);

    std::vector<Segment> segments_;
    bool startBoundary_ = false;
    bool endBoundary_ = false;
    // Set by an anchor: a "<" before or a ">" after the match is taken into it.
    bool anchored_ = false;
    int minimumLength_ = 0;
    String wordChars_;
    int gapClass_;
};

}  // namespace BOOLEANEXPRESSION
