#pragma once
// The tokens of a search expression, and the text they are cut from.
//
// The text is cut before and after each delimiter: the blank, "(", ")" and the double quote. The
// tokens alternate between pieces, which may be empty, and delimiters of one character, beginning and
// ending with a piece; n delimiters give 2n + 1 tokens, and the tokens joined give back the text. Only
// the blank U+0020 separates words: a tab or a no-break space stays inside its piece.
//
// A CTokenPosition borrows the text it walks; the text must outlive it. Positions are small values,
// copied freely.

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

// An escaped quote (a backslash and a double quote) is this character while an expression is parsed,
// so that it never splits a token nor opens a phrase; terms turn it back into a double quote.
inline constexpr WCHAR kEscapedQuoteMark = u'\x0001';

// The characters the parser reads, in the width of a tree, and the sets of them that end a join.
template <typename Char>
struct ExpressionChars {
    static constexpr Char kBlank = ' ';
    static constexpr Char kOpen = '(';
    static constexpr Char kClose = ')';
    static constexpr Char kQuote = '"';
    static constexpr Char kEscapedQuote = static_cast<Char>(kEscapedQuoteMark);
    static constexpr Char kDelimiters[] = {kBlank, kOpen, kClose, kQuote, 0};
    static constexpr Char kQuoteStop[] = {kQuote, 0};
    static constexpr Char kTermStop[] = {kBlank, 0};
    static constexpr Char kTermStopInGroup[] = {kBlank, kClose, 0};
};

template <typename Char>
class CTokenPosition final {
public:
    using View = std::basic_string_view<Char>;

    // The first token of the text (an empty text has one empty token).
    static CTokenPosition First(View text);
    // The place past the last token.
    static CTokenPosition End(View text);

    bool AtEnd() const { return !valid_; }
    // The current token as it stands in the text; empty past the end.
    View Token() const { return valid_ ? text_.substr(begin_, end_ - begin_) : View(); }
    // Where the current token starts in the text, in units of the width; the text's length past the end.
    size_t Offset() const { return valid_ ? begin_ : text_.size(); }
    // The current token is the delimiter ch.
    bool Is(Char ch) const { return valid_ && end_ - begin_ == 1 && text_[begin_] == ch; }
    void Step();
    // The text of the tokens from here up to the first non-empty token that holds one of the stop
    // characters, or the end; the position is left on that token, unconsumed.
    std::basic_string<Char> Join(const Char* stops);

    // Both past the end, or both on the same token.
    friend bool operator==(const CTokenPosition& a, const CTokenPosition& b)
    {
        return a.valid_ == b.valid_ && (!a.valid_ || (a.begin_ == b.begin_ && a.end_ == b.end_));
    }

private:
    CTokenPosition(View text, size_t begin, size_t end, bool valid)
        : text_(text), begin_(begin), end_(end), valid_(valid)
    {
    }
    bool OnDelimiter() const;
    size_t PieceEnd(size_t from) const;

    View text_;
    size_t begin_;
    size_t end_;
    bool valid_;
};

// A copy of the text with every escaped quote replaced by kEscapedQuoteMark. A backslash before an
// escaped quote stays: two backslashes and a quote become a backslash and the mark.
std::u16string MaskEscapedQuotes(const std::u16string& text);

extern template class CTokenPosition<char>;
extern template class CTokenPosition<WCHAR>;

}  // namespace BOOLEANEXPRESSION
