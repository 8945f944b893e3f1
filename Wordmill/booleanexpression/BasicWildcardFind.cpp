/*
 * Compiles a search term once into a list of segments and finds it in a text by placing those
 * segments from left to right. SetPattern strips word anchors, cuts the rest at its wildcards and
 * hands the pieces to AddSegment. Find places the first segment, chains each further one to the
 * end of the one before it, and tests word boundaries last. FindSegment and FindGap tell a failed
 * attempt, after which Find tries again further on, from an exhausted text, which ends the search
 * at once.
 */
#include "Wordmill/booleanexpression/BasicWildcardFind.h"

#include <algorithm>

#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/SimdFind.h"
#include "Wordmill/frame/Globals.h"
#include "platform/Locale.h"

namespace BOOLEANEXPRESSION {
namespace {

// The syntax characters are ASCII, so the same constants serve narrow and wide text. A blank
// counts as special, which keeps a quoted phrase such as "foo bar" out of the whole-word rule.
template <typename Char>
struct Syntax {
    static constexpr Char kStar = '*';
    static constexpr Char kQuestion = '?';
    static constexpr Char kWordStart = '<';
    static constexpr Char kWordEnd = '>';
    static constexpr Char kBlank = ' ';
    static constexpr Char kUnderscore = '_';
    static constexpr Char kNul = 0;

    static bool IsWildcard(Char c) { return c == kStar || c == kQuestion; }
    // What makes a quoted term more than a plain word.
    static bool IsSpecial(Char c) { return IsWildcard(c) || c == kWordStart || c == kWordEnd || c == kBlank; }
};

bool IsLetterOrDigitOf(char c)
{
    // The table is indexed by byte value; without the cast a char of 0x80 or above could be
    // negative and index before it.
    return (_locale_pctype(GetNarrowLocale())[static_cast<unsigned char>(c)] & C1_ALNUM) != 0;
}

bool IsLetterOrDigitOf(WCHAR c)
{
    return _iswalnum_l(c, GetWideLocale()) != 0;
}

}  // namespace

template <typename C, int N>
CBasicWildcardFind<C, N>::CBasicWildcardFind(const String& searchText, bool quoted)
    : gapClass_(N == WildcardGap::AlphaNumeric ? WildcardGap::Word : N)
{
    // This must come before SetPattern, which uses wordChars_ to recognise anchors and copies it
    // into every segment. For AlphaNumeric it stays empty, and that alone sets the class apart
    // from Word, since gapClass_ is then the same.
    if (N != WildcardGap::AlphaNumeric)
        wordChars_ = String(Syntax<Char>::kUnderscore);
    SetPattern(searchText, quoted);
}

template <typename C, int N>
bool CBasicWildcardFind<C, N>::IsIn(Char c, const String& set)
{
    return set.view().find(c) != String::view_type::npos;
}

template <typename C, int N>
bool CBasicWildcardFind<C, N>::IsLetterOrDigit(Char c)
{
    return IsLetterOrDigitOf(c);
}

template <typename C, int N>
bool CBasicWildcardFind<C, N>::IsWordChar(Char c) const
{
    return IsLetterOrDigit(c) || IsIn(c, wordChars_);
}

template <typename C, int N>
bool CBasicWildcardFind<C, N>::InGap(const Segment& segment, Char c)
{
    // This class ignores extraChars here, but FindGap still uses them to decide where a pattern of
    // wildcards may begin.
    if (segment.gapClass == WildcardGap::Any)
        return c != Syntax<Char>::kNul;
    return IsLetterOrDigit(c) || IsIn(c, segment.extraChars);
}

template <typename C, int N>
void CBasicWildcardFind<C, N>::AddSegment(const String& literal, int gapClass, int questionCount, bool star,
                                          bool sawQuestion)
{
    // extraChars starts as a copy of wordChars_, so InGap can stay static and needs only the
    // segment.
    Segment segment{literal, gapClass, questionCount, star, wordChars_};
    if (sawQuestion)
        segment.extraChars += Syntax<Char>::kQuestion;
    if (star)
        segment.extraChars += Syntax<Char>::kStar;
    segments_.push_back(std::move(segment));
}

template <typename C, int N>
void CBasicWildcardFind<C, N>::SetPattern(const String& pattern, bool quoted)
{
    using S = Syntax<Char>;
    minimumLength_ = 0;
    if (pattern.IsEmpty())
        return;
    String copy = pattern;
    const auto view = pattern.view();
    if (quoted) {
        // anchored_ stays false on this path: a quoted foo found in "<foo>" is a match of length
        // 3, without the brackets.
        if (std::none_of(view.begin(), view.end(), S::IsSpecial)) {
            startBoundary_ = IsWordChar(view.front());
            endBoundary_ = IsWordChar(view.back());
            AddSegment(copy, WildcardGap::None, 0, false, false);
            return;
        }
        const bool onlySpecials = std::all_of(view.begin(), view.end(), S::IsSpecial);
        const bool spacedAnchor =
            (view.size() >= 2 && view[0] == S::kWordStart && view[1] == S::kBlank) ||
            (view.size() >= 2 && view[view.size() - 2] == S::kBlank && view.back() == S::kWordEnd);
        // Here "<" and ">" have no word next to them to anchor, so a term such as "<>" or "< foo"
        // is searched for exactly as written, without boundary tests.
        if (onlySpecials || spacedAnchor) {
            AddSegment(copy, WildcardGap::None, 0, false, false);
            return;
        }
    }
    // view still shows the whole pattern, and copy equals it up to here. The word character test
    // leaves "<*foo" alone, where "<" remains literal text.
    if (copy.GetLength() >= 2 && copy[0] == S::kWordStart && IsWordChar(view[1])) {
        copy = copy.Mid(1);
        startBoundary_ = true;
    }
    const int length = copy.GetLength();
    // The length is taken after a leading "<" is gone: "<foo>" has become "foo>" and now becomes
    // "foo".
    if (length >= 2 && IsWordChar(copy[length - 2]) && copy[length - 1] == S::kWordEnd) {
        copy.Truncate(length - 1);
        endBoundary_ = true;
    }
    anchored_ = startBoundary_ || endBoundary_;
    if (quoted) {
        AddSegment(copy, WildcardGap::None, 0, false, false);
        return;
    }

    int gapClass = WildcardGap::None;
    int questions = 0;
    bool star = false;
    const auto text = copy.view();
    // Adjacent wildcards merge into one gap whatever their order. "a*?b" gives "a" without a gap,
    // then "b" with star set and one question, and a minimum length of 3.
    for (size_t i = 0; i < text.size();) {
        if (text[i] == S::kStar) {
            gapClass = gapClass_;
            star = true;
            ++i;
        } else if (text[i] == S::kQuestion) {
            gapClass = gapClass_;
            ++questions;
            ++minimumLength_;
            ++i;
        } else {
            const size_t end = std::find_if(text.begin() + i, text.end(), S::IsWildcard) - text.begin();
            AddSegment(String(text.substr(i, end - i)), gapClass, questions, star, questions > 0);
            minimumLength_ += static_cast<int>(end - i);
            gapClass = WildcardGap::None;
            questions = 0;
            star = false;
            i = end;
        }
    }
    // Wildcards at the end have no literal to carry them, so they get a segment with an empty one,
    // which FindSegment passes to FindGap.
    if (questions > 0 || star)
        AddSegment(String(), gapClass, questions, star, questions > 0);
}

// A gap with no literal after it: the last segment, or the whole of a pattern made of wildcards.
template <typename C, int N>
typename CBasicWildcardFind<C, N>::Outcome CBasicWildcardFind<C, N>::FindGap(const Segment& segment, bool first,
                                                                             int from, typename String::view_type text,
                                                                             Placement* placement) const
{
    const int end = static_cast<int>(text.size());
    const int questions = segment.questionCount;
    for (int p = from;;) {
        // A pattern of wildcards begins where a word does, whatever its gap may hold.
        if (first) {
            while (p < end && !(IsLetterOrDigit(text[p]) || IsIn(text[p], segment.extraChars)))
                ++p;
            if (p == end)
                return Outcome::Exhausted;
        }
        // Without a star the gap is exactly as long as its question count; with one it may run to
        // the end of the text.
        const int limit = segment.star ? end : p + questions;
        if (limit > end)
            return Outcome::Exhausted;
        int run = p;
        while (run < limit && InGap(segment, text[run]))
            ++run;
        if (run - p >= questions) {
            *placement = {p, p, run};
            return Outcome::Found;
        }
        if (!first)
            return Outcome::Failed;
        if (end - run < questions)
            return Outcome::Exhausted;
        p = run;
    }
}

// Places segment index after the text matched so far, which ends at from. The first segment's
// literal is searched from literalFrom: a failed attempt moves only that search on, while the
// search position (from) stays the lower bound of a leading gap.
template <typename C, int N>
typename CBasicWildcardFind<C, N>::Outcome CBasicWildcardFind<C, N>::FindSegment(size_t index, int from,
                                                                                 int literalFrom,
                                                                                 typename String::view_type text,
                                                                                 Placement* placement) const
{
    const Segment& segment = segments_[index];
    const bool first = index == 0;
    if (segment.literal.IsEmpty())
        return FindGap(segment, first, first ? std::max(from, literalFrom) : from, text, placement);

    const int end = static_cast<int>(text.size());
    const auto literal = segment.literal.view();
    const int literalLength = static_cast<int>(literal.size());
    const int questions = segment.questionCount;
    int literalStart;
    // With no star the literal can stand in one place only, so it is compared there instead of
    // searched for.
    if (!first && !segment.star) {
        literalStart = from + questions;
        if (literalStart + literalLength > end)
            return Outcome::Exhausted;
        placement->literal = literalStart;
        if (text.substr(static_cast<size_t>(literalStart), literal.size()) != literal)
            return Outcome::Failed;
    } else {
        // A leading gap needs room for its questions after the search position, even when
        // literalFrom is smaller.
        const int begin = first ? std::max(from + questions, literalFrom) : from + questions;
        if (begin >= end)
            return Outcome::Exhausted;
        const size_t found = SIMDFIND::Find(text, literal, static_cast<size_t>(begin));
        if (found == SIMDFIND::kNotFound)
            return Outcome::Exhausted;
        literalStart = static_cast<int>(found);
        placement->literal = literalStart;
    }
    placement->end = literalStart + literalLength;
    if (literalStart == from || segment.gapClass == WildcardGap::None) {
        placement->start = literalStart;
        return Outcome::Found;
    }
    // The gap is checked backwards from the literal. A star may reach back to from, while
    // questions alone take exactly their count.
    const int lowerBound = segment.star ? from : literalStart - questions;
    int gapStart = literalStart;
    while (gapStart > lowerBound && InGap(segment, text[gapStart - 1]))
        --gapStart;
    // A later segment's gap must join the text already matched. For "a*b" in "a b ab" with class
    // Word, the blank breaks the gap from the first "a", so the attempt fails and the next one
    // matches at 4.
    if ((!first && gapStart != lowerBound) || gapStart > literalStart - questions)
        return Outcome::Failed;
    placement->start = gapStart;
    return Outcome::Found;
}

template <typename C, int N>
int CBasicWildcardFind<C, N>::Find(const String& text, int start, int* length) const
{
    using S = Syntax<Char>;
    if (segments_.empty())
        return -1;
    const auto view = text.view();
    const int end = static_cast<int>(view.size());
    start = std::max(start, 0);
    // Too little text is left for the literals and questions. As the minimum is never negative,
    // this also rejects a start beyond the end.
    if (start > end - minimumLength_)
        return -1;
    // start stays fixed while literalFrom moves on. For "*ab?c" in "xabab1c" the "ab" at 1 fails,
    // the one at 3 succeeds, and its gap still reaches back to 0, giving length 7.
    for (int literalFrom = start;;) {
        Placement head;
        const Outcome outcome = FindSegment(0, start, literalFrom, view, &head);
        if (outcome == Outcome::Exhausted)
            return -1;
        literalFrom = head.literal + 1;
        if (outcome == Outcome::Failed)
            continue;
        int matchStart = head.start;
        int matchEnd = head.end;
        bool placed = true;
        for (size_t i = 1; i < segments_.size() && placed; ++i) {
            Placement next;
            const Outcome step = FindSegment(i, matchEnd, matchEnd, view, &next);
            // A later attempt would reach this segment even further right, so giving up here loses
            // no match.
            if (step == Outcome::Exhausted)
                return -1;
            placed = step == Outcome::Found;
            matchEnd = next.end;
        }
        if (!placed)
            continue;
        // The start of the text counts as a boundary. For "<foo>" in "xfoo <foo>" the "foo" at 1
        // is refused because of the "x"; the one at 6 takes in both brackets, giving position 5
        // and length 5.
        if (startBoundary_ && matchStart > 0) {
            const Char before = view[matchStart - 1];
            if (IsWordChar(before))
                continue;
            if (anchored_ && before == S::kWordStart)
                --matchStart;
        }
        if (endBoundary_ && matchEnd < end) {
            const Char after = view[matchEnd];
            if (IsWordChar(after))
                continue;
            if (anchored_ && after == S::kWordEnd)
                ++matchEnd;
        }
        if (length)
            *length = matchEnd - matchStart;
        return matchStart;
    }
}

// The member functions are defined in this source file, so each combination used elsewhere must be
// instantiated here or it will not link.
template class CBasicWildcardFind<CCharFuncA, WildcardGap::Word>;
template class CBasicWildcardFind<CCharFuncA, WildcardGap::AlphaNumeric>;
template class CBasicWildcardFind<CCharFuncA, WildcardGap::Any>;
template class CBasicWildcardFind<CCharFuncW, WildcardGap::Word>;
template class CBasicWildcardFind<CCharFuncW, WildcardGap::AlphaNumeric>;
template class CBasicWildcardFind<CCharFuncW, WildcardGap::Any>;

}  // namespace BOOLEANEXPRESSION
