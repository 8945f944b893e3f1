#pragma once
// The engine for one regular expression matched against each line by itself. It keeps the expression
// compiled for UTF-16 text and, where the expression survives the trip into the ANSI code page
// unchanged, also for ANSI text, so that ANSI lines are matched without being converted. Every match
// on a line that collects hits becomes a hit of the engine's search term.
//
// Threads: one thread at a time per engine; clones share the compiled expressions, which never
// change, and may run on other threads.

#include <memory>
#include <string_view>

#include "Wordmill/booleanexpression/RegularExpression.h"
#include "platform/CString.h"
#include "wordmill/ExpressionEngine.h"

class CBoostRegExpEngine : public INTERNAL_IFC::IExpressionEngine {
public:
    // The key under which the engine asks the term provider for its search term.
    static constexpr const WCHAR* kSearchTermKey = u"REGEX";

    // perlSyntax false: POSIX extended syntax. collate: ranges follow the locale's collation when
    // the expression allows it.
    CBoostRegExpEngine(bool perlSyntax, bool collate);
    CBoostRegExpEngine(const CBoostRegExpEngine&) = default;
    CBoostRegExpEngine& operator=(const CBoostRegExpEngine&) = delete;

    // SEARCH_E_BAD_REGEX with the reason in *errorText when the expression is rejected; the
    // engine then matches no line. E_POINTER without a term provider.
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override;
    // An empty expression matches every line and records nothing. A failure of the matcher is
    // reported to the host's log and returned; the hits recorded before it stay.
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    CStringW GetExpression() override { return expression_; }
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override;
    bool HasPhrase() override { return true; }

protected:
    using WideExpression = BOOLEANEXPRESSION::CRegularExpression<WCHAR>;
    using NarrowExpression = BOOLEANEXPRESSION::CRegularExpression<char>;

    bool IsEmpty() const { return expression_.IsEmpty(); }
    // Null when the expression did not compile.
    const WideExpression* Wide() const { return wide_.get(); }
    // Null unless ANSI lines can be matched as they are.
    const NarrowExpression* Narrow() const { return narrowUsable_ ? narrow_.get() : nullptr; }
    const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& Term() const { return term_; }

private:
    template <typename Char>
    HRESULT MatchText(const BOOLEANEXPRESSION::CRegularExpression<Char>* expression, std::basic_string_view<Char> text,
                      INTERNAL_IFC::ISearchLine& line) const;

    std::shared_ptr<const NarrowExpression> narrow_;
    std::shared_ptr<const WideExpression> wide_;
    CStringW expression_;
    bool narrowUsable_ = false;
    bool perlSyntax_;
    bool collate_;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> term_;
};
