#pragma once
// The operand engine of LIKE terms: a phrase of N words matches a run of N words of a line when the
// two differ by at most a limit of single-character edits (insertions, deletions, substitutions and
// swaps of neighbours). The limit grows with the phrase's length and with "LikeSimilarity".
//
// Words are runs of characters that are neither blank nor punctuation; a punctuation character is a
// token of its own, glued without blanks to the words around it, and dropped before the first word.
// Both widths classify by the library's locale, so an ANSI line and its wide form agree.
//
// Threads: the engine keeps scratch space for its distance computation, so calls on one engine must
// not overlap; every tree, and so every engine, belongs to one thread at a time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/booleanexpression/OperandBase.h"
#include "platform/CString.h"
#include "wordmill/Hits.h"
#include "wordmill/SearchLine.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CLikeOperandEngine final {
public:
    using String = typename C::StringType;
    using Char = typename C::CharType;

    // The term is folded unless the criteria are case-sensitive, and normalised: its words joined by
    // single blanks, punctuation glued in. A term without words is kept as it is, as one word. The
    // quoted flag has no meaning here.
    CLikeOperandEngine(const String& term, bool quoted, const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                       const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm);

    // One hit for every window of words within the limit (windows overlap: each word starts one).
    LineStatus::Enum GetLineStatus(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text);
    bool TestLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& /*line*/, const String& text)
    {
        return Match(text.GetString(), nullptr);
    }
    bool TestText(const String& text, int* distance) { return Match(text.GetString(), distance); }
    // Whether some window of the text, read up to its first NUL, is within the limit. With a distance
    // pointer every window is computed to its end, and the pointer receives the distance of the window
    // that matched (or of the last one that was compared).
    bool Match(const Char* text, int* distance);

    // The normalised pattern.
    String GetTerm() const { return String(pattern_); }
    int GetSearchType() const { return SearchType::Like; }
    bool HasPhrase() const { return pattern_.find(Char(' ')) != Text::npos; }
    int GetWordCount() const { return wordCount_; }
    // The most edits a window may differ by.
    int GetLimit() const { return limit_; }

private:
    using Text = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;
    struct Token {
        size_t begin = 0;
        size_t end = 0;
        bool punctuation = false;
    };

    // classes: the locale's class table, read once per text.
    static bool NextToken(View text, size_t from, const WORD* classes, Token* token);
    void NormalizePattern(const String& term, bool caseSensitive);
    // Builds the window of up to N words that begins at *position and moves *position on by one word
    // (to the end when no word is left). False when the window holds no word. *window is the text's
    // own word for a pattern of one word, else window_, which it is built into.
    bool TakeWords(View text, const WORD* classes, size_t* position, size_t* firstWord, size_t* lastTokenEnd,
                   View* window);
    // Most windows differ from the pattern in length by more than the limit: they are turned away
    // before the distance is computed, as EditDistance would turn them away.
    bool WithinLength(View window) const
    {
        const int difference = static_cast<int>(window.size()) - patternLength_;
        return difference <= limit_ && -difference <= limit_;
    }
    bool EditDistance(View window, int* distance);

    Text pattern_;
    int wordCount_ = 0;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> searchTerm_;
    int patternLength_ = 0;
    int limit_ = 0;
    // Three columns of the distance table (pattern prefixes i - 2, i - 1 and i), each long enough for
    // the longest window that can still be within the limit.
    std::vector<int> columns_;
    Text window_;
};

extern template class CLikeOperandEngine<CCharFuncA>;
extern template class CLikeOperandEngine<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION
