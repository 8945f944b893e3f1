#pragma once
// One compiled regular expression over UTF-16 text (WCHAR) or text in the ANSI code page (char),
// behind a header that keeps Boost.Regex out of its includers.
//
// A compiled expression is immutable: any number of engines and threads may search with it at once.
// Searching allocates nothing once a thread has searched before.

#include <memory>
#include <string>
#include <string_view>

#include "Wordmill/booleanexpression/RegexPrefilter.h"
#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

struct RegexOptions {
    bool perlSyntax = true;  // false: POSIX extended syntax
    bool ignoreCase = false;
    bool collate = false;  // ranges follow the locale's collation
    // Texts lacking a literal that every match holds are answered without the matcher; off only to
    // hold the filtered search against the plain one.
    bool prefilter = true;
};

// Receives the matches of one search in order: position and length in units of the text.
class IRegexMatchReceiver {
public:
    virtual void OnMatch(int position, int length) = 0;

protected:
    ~IRegexMatchReceiver() = default;
};

template <typename Char>
class CRegularExpression final {
public:
    using View = std::basic_string_view<Char>;

    // The compiled expression, or empty with the reason in *error (when not null) when the
    // expression is rejected. An expression that cannot be compiled for collation is compiled
    // without it.
    static std::shared_ptr<const CRegularExpression> Compile(View pattern, const RegexOptions& options,
                                                             std::u16string* error);

    // Finds the successive matches in the whole text; after an empty match the next one may not be
    // empty at the same place. Each goes to the receiver; without a receiver the search stops at the
    // first. True when there was one. Throws std::runtime_error when the matcher gives up on an
    // expression too complex for the text; a text without the literals of every match is answered
    // before the matcher runs.
    bool Search(View text, IRegexMatchReceiver* receiver) const;

    // Whether the collation option is in force.
    bool IsCollating() const { return collating_; }

    ~CRegularExpression();
    CRegularExpression(const CRegularExpression&) = delete;
    CRegularExpression& operator=(const CRegularExpression&) = delete;

private:
    struct Compiled;
    CRegularExpression(std::unique_ptr<Compiled> compiled, bool collating, CRegexPrefilter<Char> prefilter);

    std::unique_ptr<Compiled> compiled_;
    bool collating_;
    CRegexPrefilter<Char> prefilter_;
};

// A receiver made of a callable taking (position, length).
template <typename Callable>
class CRegexMatchCallback final : public IRegexMatchReceiver {
public:
    explicit CRegexMatchCallback(Callable& callable) : callable_(callable) {}
    void OnMatch(int position, int length) override { callable_(position, length); }

private:
    Callable& callable_;
};

extern template class CRegularExpression<WCHAR>;
extern template class CRegularExpression<char>;

}  // namespace BOOLEANEXPRESSION
