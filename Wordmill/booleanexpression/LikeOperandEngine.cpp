/*
 * Finds approximate occurrences of a phrase by sliding a window of as many words over the text and
 * measuring its edit distance to the normalised pattern. The constructor fixes the pattern, the
 * limit and the scratch space; after that each window passes through TakeWords, the cheap length
 * test and EditDistance, in that order. Match stops at the first window within the limit, while
 * GetLineStatus goes on and records a hit for each. Only the pattern is folded here, so for a
 * search that ignores case the text must arrive in lower case already.
 */
#include "Wordmill/booleanexpression/LikeOperandEngine.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "Wordmill/frame/Globals.h"
#include "platform/Locale.h"

namespace BOOLEANEXPRESSION {
namespace {

constexpr char kBlank = ' ';
// Stands for "no column minimum yet": above any limit.
constexpr int kNoMinimum = 99999;
// Swaps of neighbours are looked for from the third character of both texts on.
constexpr size_t kFirstSwapPosition = 3;

// The class bits of the width's locale, as _isspace_l and _ispunct_l (or their wide forms) read
// them: looked up once per token, not once per character.
const WORD* ClassTable(char)
{
    return _locale_pctype(GetNarrowLocale());
}
const WORD* ClassTable(WCHAR)
{
    const _locale_t locale = GetWideLocale();
    return locale ? locale->wideTypes : GetCharTypeTableW();
}

template <typename Char>
bool HasClass(const WORD* classes, Char c, WORD mask)
{
    // Plain char may be signed: without the cast a byte such as 0xE4 would become a negative index
    // and read before the table.
    return (classes[static_cast<std::make_unsigned_t<Char>>(c)] & mask) != 0;
}

// Every "LikeSimilarity" outside the valid settings was clamped to the nearest one; so is a divisor
// that did not come from one (criteria made without a configuration have none).
int ClampedDivisor(int divisor)
{
    // A larger divisor gives a smaller limit, so the highest similarity setting supplies the lower
    // bound. The 0 that the constructor passes when it has no criteria is raised to that bound and
    // never reaches the division.
    const int mostTolerant = CMatchCriteria::LikeDivisorOf(CMatchCriteria::kLikeSimilarityMax);
    const int strictest = CMatchCriteria::LikeDivisorOf(CMatchCriteria::kLikeSimilarityMin);
    return std::clamp(divisor, mostTolerant, strictest);
}

}  // namespace

template <typename C>
CLikeOperandEngine<C>::CLikeOperandEngine(const String& term, bool /*quoted*/,
                                          const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                                          const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
    : searchTerm_(searchTerm)
{
    NormalizePattern(term, criteria && criteria->IsCaseSensitive());
    patternLength_ = static_cast<int>(pattern_.size());
    const int divisor = ClampedDivisor(criteria ? criteria->GetLikeDivisor() : 0);
    // The added 1 allows at least one edit however short the pattern is. With 11 characters and a
    // divisor of 4 the limit is 11 / 4 + 1 = 3.
    limit_ = patternLength_ / divisor + 1;
    const size_t longestWindow = pattern_.size() + static_cast<size_t>(limit_);
    // One extra cell per column holds the empty window prefix: 11 characters and a limit of 3 need
    // 15 cells, 45 in all. EditDistance relies on this size and refuses longer windows before it
    // writes.
    columns_.assign(3 * (longestWindow + 1), 0);
    window_.reserve(longestWindow);
}

// Inlined: it runs once for every word of every line.
template <typename C>
[[gnu::always_inline]] inline bool CLikeOperandEngine<C>::NextToken(View text, size_t from, const WORD* classes,
                                                                    Token* token)
{
    // Callers continue from token.end. "a, bc" yields "a" at 0 to 1, the comma at 1 to 2 and "bc"
    // at 3 to 5; when only blanks are left, *token stays unchanged.
    size_t begin = from;
    while (begin < text.size() && HasClass(classes, text[begin], C1_SPACE))
        ++begin;
    if (begin == text.size())
        return false;
    size_t end = begin + 1;
    const bool punctuation = HasClass(classes, text[begin], C1_PUNCT);
    if (!punctuation)
        while (end < text.size() && !HasClass(classes, text[end], C1_SPACE | C1_PUNCT))
            ++end;
    *token = {begin, end, punctuation};
    return true;
}

// Has to join tokens by the same rules as TakeWords, or equal phrases would differ in blanks.
// "(foo , bar" becomes "foo,bar" with two words: the leading bracket is dropped and the comma
// cancels the blank.
template <typename C>
void CLikeOperandEngine<C>::NormalizePattern(const String& term, bool caseSensitive)
{
    String folded = term;
    if (!caseSensitive)
        C::MakeLower(folded);
    const View text = folded.view();
    pattern_.clear();
    wordCount_ = 0;
    bool blankNeeded = false;
    Token token;
    const WORD* const classes = ClassTable(Char());
    for (size_t at = 0; NextToken(text, at, classes, &token); at = token.end) {
        const View piece = text.substr(token.begin, token.end - token.begin);
        if (token.punctuation) {
            if (!pattern_.empty())
                pattern_.append(piece);
            blankNeeded = false;
            continue;
        }
        if (blankNeeded)
            pattern_.push_back(Char(kBlank));
        pattern_.append(piece);
        ++wordCount_;
        blankNeeded = true;
    }
    // With a word count of 0 TakeWords would never deliver a window, so the term counts as one
    // word. It is taken from term, unfolded.
    if (wordCount_ == 0) {
        pattern_.assign(term.view());
        wordCount_ = 1;
    }
}

template <typename C>
bool CLikeOperandEngine<C>::TakeWords(View text, const WORD* classes, size_t* position, size_t* firstWord,
                                      size_t* lastTokenEnd, View* window)
{
    Token token;
    // A single word needs no joining, so the view points straight into the text and nothing is
    // copied.
    if (wordCount_ == 1) {
        // The window is the next word as it stands: punctuation before it is dropped.
        for (size_t at = *position; NextToken(text, at, classes, &token); at = token.end) {
            if (token.punctuation)
                continue;
            *position = *lastTokenEnd = token.end;
            *firstWord = token.begin;
            *window = text.substr(token.begin, token.end - token.begin);
            return true;
        }
        *position = text.size();
        return false;
    }
    window_.clear();
    int count = 0;
    bool blankNeeded = false;
    size_t at = *position;
    // Stops right after the last word needed, so punctuation behind that word stays out of the
    // window.
    while (count < wordCount_ && NextToken(text, at, classes, &token)) {
        const View piece = text.substr(token.begin, token.end - token.begin);
        at = token.end;
        if (token.punctuation) {
            if (!window_.empty())
                window_.append(piece);
            blankNeeded = false;
            *lastTokenEnd = token.end;
            continue;
        }
        // Only the first word moves *position, which makes the next window start one word later.
        // As every call moves it forward or to the end, the callers' loops terminate.
        if (count == 0) {
            *position = token.end;
            *firstWord = token.begin;
        } else if (blankNeeded) {
            window_.push_back(Char(kBlank));
        }
        window_.append(piece);
        ++count;
        blankNeeded = true;
        *lastTokenEnd = token.end;
    }
    if (count == 0)
        *position = text.size();
    *window = window_;
    // A shorter run at the end of the text is still a window. This lets the pattern "in formation"
    // match a final "information", which is one edit away.
    return count > 0;
}

template <typename C>
bool CLikeOperandEngine<C>::EditDistance(View window, int* distance)
{
    const int n = static_cast<int>(window.size());
    const int m = patternLength_;
    // The difference in length is the least number of edits possible. The test also keeps n within
    // the columns; *distance is not written here.
    if (std::abs(n - m) > limit_)
        return false;
    // Happens only for an empty term; each character of the window is then one insertion.
    if (m == 0) {
        if (distance)
            *distance = n;
        return n <= limit_;
    }
    const size_t height = columns_.size() / 3;
    int* beforeLast = columns_.data();
    int* last = beforeLast + height;
    int* current = last + height;
    // Column 0: reaching j characters from an empty pattern prefix takes j insertions. beforeLast
    // needs no start values, as it is first read at i = 3, when it holds column 1.
    for (int j = 0; j <= n; ++j)
        last[j] = j;
    const View p = pattern_;
    for (int i = 1; i <= m; ++i) {
        current[0] = i;
        int columnMinimum = kNoMinimum;
        for (int j = 1; j <= n; ++j) {
            const int substitution = last[j - 1] + (p[i - 1] != window[j - 1] ? 1 : 0);
            int v = std::min(substitution, std::min(current[j - 1], last[j]) + 1);
            // Counts a swap as one edit instead of two substitutions: for "abcd" and "abdc" the
            // cell at 4, 4 is beforeLast[2] + 1 = 1. The later of the two characters must be at
            // least the third, so "bacd" still costs 2.
            if (static_cast<size_t>(i) >= kFirstSwapPosition && static_cast<size_t>(j) >= kFirstSwapPosition) {
                const int swap =
                    beforeLast[j - 2] + 1 + (p[i - 2] != window[j - 1] ? 1 : 0) + (p[i - 1] != window[j - 2] ? 1 : 0);
                v = std::min(v, swap);
            }
            current[j] = v;
            columnMinimum = std::min(columnMinimum, v);
        }
        // Later columns cannot fall below this minimum, so the window is lost. When the caller
        // wants the distance, the loop must run on to get the exact number.
        if (!distance && columnMinimum > limit_)
            return false;
        // Rotates the three columns without copying; the oldest becomes the space for the next.
        // The finished column is therefore in last, also after the loop.
        std::swap(beforeLast, last);
        std::swap(last, current);
    }
    if (distance)
        *distance = last[n];
    return last[n] <= limit_;
}

template <typename C>
bool CLikeOperandEngine<C>::Match(const Char* text, int* distance)
{
    // text must not be null. If no window passes the length test, *distance keeps the caller's
    // value.
    const View line(text);
    const WORD* const classes = ClassTable(Char());
    size_t position = 0;
    size_t firstWord = 0;
    size_t lastTokenEnd = 0;
    View window;
    while (position < line.size())
        if (TakeWords(line, classes, &position, &firstWord, &lastTokenEnd, &window) && WithinLength(window) &&
            EditDistance(window, distance))
            return true;
    return false;
}

template <typename C>
LineStatus::Enum CLikeOperandEngine<C>::GetLineStatus(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line,
                                                      const String& text)
{
    const View view(text.GetString());
    const WORD* const classes = ClassTable(Char());
    size_t position = 0;
    size_t firstWord = 0;
    size_t lastTokenEnd = 0;
    View window;
    bool found = false;
    while (position < view.size()) {
        if (!TakeWords(view, classes, &position, &firstWord, &lastTokenEnd, &window) || !WithinLength(window) ||
            !EditDistance(window, nullptr))
            continue;
        const int start = static_cast<int>(firstWord);
        // Measured in the text, not in the window, whose blanks are normalised: "foo   bar" with
        // three blanks gives a window of 7 characters but a hit of length 9.
        const int length = static_cast<int>(lastTokenEnd - firstWord);
        line->HitList().push_back(CreateTextLineHit(start, length, line->GetOffset(), searchTerm_, kNoTermId));
        found = true;
    }
    return found ? LineStatus::Match : LineStatus::NoMatch;
}

// The member definitions are visible only here, so another character policy needs its own
// instantiation, matched by an extern declaration in the header.
template class CLikeOperandEngine<CCharFuncA>;
template class CLikeOperandEngine<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION
