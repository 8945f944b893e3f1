/*
 * Walks an expression as alternating pieces and one-character delimiters by moving two indices
 * over borrowed text; only Join copies characters. For "a (b" the tokens are "a", the blank, an
 * empty piece, "(" and "b".
 */
#include "Wordmill/engine/ExpressionTokens.h"

namespace BOOLEANEXPRESSION {

template <typename Char>
CTokenPosition<Char> CTokenPosition<Char>::First(View text)
{
    // The first token is a piece, empty when the text is empty or begins with a delimiter.
    CTokenPosition first(text, 0, 0, true);
    first.end_ = first.PieceEnd(0);
    return first;
}

template <typename Char>
CTokenPosition<Char> CTokenPosition<Char>::End(View text)
{
    return CTokenPosition(text, text.size(), text.size(), false);
}

template <typename Char>
bool CTokenPosition<Char>::OnDelimiter() const
{
    // A piece never holds a delimiter, so a one-character token that is one is a delimiter token.
    return end_ - begin_ == 1 && View(ExpressionChars<Char>::kDelimiters).find(text_[begin_]) != View::npos;
}

template <typename Char>
size_t CTokenPosition<Char>::PieceEnd(size_t from) const
{
    const size_t found = text_.find_first_of(ExpressionChars<Char>::kDelimiters, from);
    return found == View::npos ? text_.size() : found;
}

template <typename Char>
void CTokenPosition<Char>::Step()
{
    if (!valid_)
        return;
    // A piece follows every delimiter, even an empty one between two delimiters or at the end: ")"
    // alone gives "", ")", "".
    if (OnDelimiter()) {
        begin_ = end_;
        end_ = PieceEnd(begin_);
    } else if (end_ == text_.size()) {
        valid_ = false;
        begin_ = end_;
    } else {
        begin_ = end_;
        end_ = begin_ + 1;
    }
}

template <typename Char>
std::basic_string<Char> CTokenPosition<Char>::Join(const Char* stops)
{
    // Saved before the loop moves the position. If the current token already holds a stop
    // character, the result is empty and nothing is consumed.
    const size_t start = Offset();
    const View stopSet(stops);
    for (; valid_; Step()) {
        const View token = Token();
        if (!token.empty() && token.find_first_of(stopSet) != View::npos)
            break;
    }
    // The tokens are contiguous, so their joined text is the stretch up to the stop token.
    return std::basic_string<Char>(text_.substr(start, Offset() - start));
}

std::u16string MaskEscapedQuotes(const std::u16string& text)
{
    // Each escaped quote shrinks from two units to one, so the reserved size suffices, and later
    // token offsets count in the masked text.
    static constexpr std::u16string_view kEscapedQuote = u"\\\"";
    std::u16string masked;
    masked.reserve(text.size());
    size_t from = 0;
    for (size_t hit; (hit = text.find(kEscapedQuote, from)) != std::u16string::npos;
         from = hit + kEscapedQuote.size()) {
        masked.append(text, from, hit - from);
        masked.push_back(kEscapedQuoteMark);
    }
    masked.append(text, from);
    return masked;
}

template class CTokenPosition<char>;
template class CTokenPosition<WCHAR>;

}  // namespace BOOLEANEXPRESSION
