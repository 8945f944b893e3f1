#pragma once
// The plain-text engine: one literal text found anywhere in a line. Every character that a regular
// expression would read specially is escaped, and a line regular-expression engine matches the result.
//
// Threads: one at a time; clones share the compiled expression.

#include <memory>

#include "Wordmill/booleanexpression/BoostRegExpEngine.h"
#include "wordmill/ExpressionEngine.h"

class CPlainTextExpEngine final : public INTERNAL_IFC::IExpressionEngine {
public:
    CPlainTextExpEngine();
    CPlainTextExpEngine(const CPlainTextExpEngine&) = default;
    CPlainTextExpEngine& operator=(const CPlainTextExpEngine&) = delete;

    // The embedded engine's answer, unchanged: it reports its own failures.
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override;
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        return regex_.MatchLine(line);
    }
    // The literal text as given.
    CStringW GetExpression() override { return text_; }
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override;
    // The text holds a blank.
    bool HasPhrase() override { return hasPhrase_; }

private:
    CBoostRegExpEngine regex_;
    CStringW text_;
    bool hasPhrase_ = false;
};
