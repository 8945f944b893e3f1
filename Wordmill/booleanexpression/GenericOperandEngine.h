#pragma once
// The base of the operand engines that compile their term into a whole expression engine (regular
// expressions, DOS expressions) and let it decide each line. The inner engine reads the line's own
// text, applies the case handling it was compiled with and records its hits on the line, all of them
// for the operand's search term; the text the boolean engine prepared plays no part.
//
// Ownership: the operand engine owns its inner engine; a copy clones it, so two trees never share
// compiled state that keeps per-line or per-file memory. Threads: one tree, one thread.

#include <memory>

#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/booleanexpression/OperandBase.h"
#include "Wordmill/booleanexpression/SingleTermProvider.h"
#include "Wordmill/linelist/SearchLine.h"
#include "platform/CString.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/Hits.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CGenericOperandEngine {
public:
    using String = typename C::StringType;

    // The inner engine's verdict: Match for SEARCH_S_MATCH, NoMatch for every other answer,
    // failures included.
    LineStatus::Enum GetLineStatus(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& /*text*/)
    {
        return engine_->MatchLine(line) == INTERNAL_IFC::SEARCH_S_MATCH ? LineStatus::Match : LineStatus::NoMatch;
    }
    bool TestLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& /*text*/)
    {
        return engine_->MatchLine(line) == INTERNAL_IFC::SEARCH_S_MATCH;
    }
    // Runs the inner engine over a line of its own that collects nothing.
    bool TestText(const String& text, int* /*distance*/)
    {
        const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(text);
        return engine_->MatchLine(line) == INTERNAL_IFC::SEARCH_S_MATCH;
    }
    // The term exactly as it was given.
    const String& GetTerm() const { return term_; }
    // A match may hold blanks.
    bool HasPhrase() const { return true; }
    INTERNAL_IFC::IExpressionEngine& GetInnerEngine() const { return *engine_; }

protected:
    // Compiles the term (in its wide form) into the engine, case-sensitive as the criteria say; a
    // term the engine rejects throws CCP_Exception with the engine's message, complete as it stands
    // (or with the step's name when the engine gave none).
    CGenericOperandEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine, const String& term,
                          const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                          const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
        : term_(term), engine_(std::move(engine))
    {
        if (!engine_)
            throw CCP_Exception(E_UNEXPECTED, u"Making an operand's expression engine");
        CSingleTermProvider provider(searchTerm);
        CStringW error;
        const bool caseSensitive = criteria && criteria->IsCaseSensitive();
        const HRESULT hr = engine_->SetExpression(C::ToWide(term), caseSensitive, kReserved, &error, &provider);
        if (FAILED(hr) && error.IsEmpty())
            throw CCP_Exception(hr, kCompiling, GetLastError(), false, kNoSourceLine);
        if (FAILED(hr))
            throw CCP_Exception(hr, error.GetString(), GetLastError(), true, kNoSourceLine);
    }
    CGenericOperandEngine(const CGenericOperandEngine& other) : term_(other.term_)
    {
        ThrowIfFailed(other.engine_->Clone(&engine_), u"Cloning an operand's expression engine", __LINE__);
    }
    CGenericOperandEngine& operator=(const CGenericOperandEngine&) = delete;
    ~CGenericOperandEngine() = default;

private:
    // What the inner engine's SetExpression is given for its unused argument.
    static constexpr int kReserved = 1;
    // The context of a failure for which the inner engine gave no message of its own.
    static constexpr const WCHAR* kCompiling = u"Compiling an operand's expression";

    String term_;
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine_;
};

}  // namespace BOOLEANEXPRESSION
