#pragma once
// The file-hash engine: a list of hash values (separated by blanks, line breaks, semicolons or
// commas) joined by the OR word and matched, ignoring case, by a line-mode boolean engine with
// plain-text terms. A line matches when it holds any of the values, as the hash lines of a file do
// ("SHA-256:..." and the like).
//
// Ownership: each SetExpression makes a new inner engine; a clone owns a clone of it. Threads: one at
// a time.

#include <memory>

#include "wordmill/ExpressionEngine.h"

class CFileHashExpEngine final : public INTERNAL_IFC::IExpressionEngine {
public:
    CFileHashExpEngine() = default;

    // Replaces the inner engine by one for the joined list. A boundary: a failure is logged and
    // returned; only the inner engine writes errorText. caseSensitive is not used.
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override;
    // E_FAIL before the first SetExpression.
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    // The joined expression; empty before the first SetExpression.
    CStringW GetExpression() override;
    // Without an inner engine, a clone without one.
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override;
    bool HasPhrase() override { return false; }

private:
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> inner_;
};
