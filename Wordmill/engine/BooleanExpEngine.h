#pragma once
// The line-mode boolean expression engine: one boolean search expression decided for each line by
// itself. What carries over from line to line is only the tracking state: whether a line matched since
// ResetFile, which tree is current, the found flags and the line-range state of the operands.
//
//   CBooleanExpEngineT<Kind>   Kind = the kind of the terms (ParserKinds.h)
//
// On a matching line that collects hits, the line is marked matched and keeps only the hits that took
// part in the match: the hits of terms whose operand or group did not hold go, and so do the hits that
// no NEAR confirmed.
//
// The per-line path: a line that does not match costs no allocation and no reference count.
//
// Ownership: the engine owns its trees; clones get trees of their own and share the criteria.
// Threads: one thread at a time.

#include <memory>
#include <vector>

#include "Wordmill/booleanexpression/ExpressionOperand.h"
#include "Wordmill/booleanexpression/OperandVisitors.h"
#include "Wordmill/engine/BooleanEngineTrees.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/ExpressionEngine.h"

template <typename Kind>
class CBooleanExpEngineT final : public INTERNAL_IFC::IExpressionEngine,
                                 public INTERNAL_IFC::ITrackPositiveSearch,
                                 public INTERNAL_IFC::ITrackFileExprEngine,
                                 public INTERNAL_IFC::IMultiTermExprEngine,
                                 public INTERNAL_IFC::ILimitExprEngine,
                                 public INTERNAL_IFC::IExpressionQuery,
                                 public INTERNAL_IFC::IBooleanExpEngine {
public:
    explicit CBooleanExpEngineT(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria) : trees_(std::move(criteria)) {}
    // Trees of its own, no tracking state.
    CBooleanExpEngineT(const CBooleanExpEngineT& other) : trees_(other.trees_) {}
    CBooleanExpEngineT& operator=(const CBooleanExpEngineT&) = delete;

    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int /*reserved*/, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override
    {
        return trees_.Compile(expression, caseSensitive, errorText, terms, __FILE__);
    }
    // An empty expression matches every line and changes nothing.
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        if (trees_.GetExpression().IsEmpty())
            return INTERNAL_IFC::SEARCH_S_MATCH;
        return trees_.WithTreeOf(*line, [&](auto& root, const auto& text) { return MatchTree(root, line, text); });
    }
    CStringW GetExpression() override { return trees_.GetExpression(); }
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override
    {
        *out = std::make_shared<CBooleanExpEngineT>(*this);
        return S_OK;
    }
    bool HasPhrase() override { return trees_.GetRootA().HasPhrase(); }

    bool IsFound() override { return currentRoot_ && currentRoot_->IsFound(); }
    void ClearFound() override
    {
        if (currentRoot_)
            currentRoot_->ClearFound();
        currentRoot_ = nullptr;
    }

    bool IsFileMatched() override { return lastResult_; }
    void ResetFile() override
    {
        lastResult_ = false;
        trees_.GetRootA().Reset();
        trees_.GetRootW().Reset();
    }
    void FinishFile(int /*lastLineNumber*/) override {}
    void ReportMatchedTerms(INTERNAL_IFC::ILineList* /*lines*/) override {}

    int GetTopLevelOperands(std::vector<INTERNAL_IFC::IOperandBase*>* out) override
    {
        return trees_.GetRootW().GetChildren(*out);
    }

    bool ShouldContinue() override { return !currentRoot_ || currentRoot_->IsActive(); }

    void Accept(INTERNAL_IFC::IBooleanExpressionVisitor* visitor) override { trees_.GetRootW().Accept(visitor); }

    std::shared_ptr<INTERNAL_IFC::IMatchCriteria> GetMatchCriteria() override { return trees_.GetCriteria(); }
    INTERNAL_IFC::IOperandBase* GetRootExpression() override { return &trees_.GetRootW(); }
    bool IsEmpty() override { return trees_.GetRootW().GetChildCount() == 0; }

private:
    template <typename Root, typename String>
    HRESULT MatchTree(Root& root, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text)
    {
        if (!currentRoot_)
            currentRoot_ = &root;
        if (!root.Evaluate(line, text))
            return S_OK;
        lastResult_ = true;
        if (line->GetFlag())
            SettleHits(root, line, text);
        return INTERNAL_IFC::SEARCH_S_MATCH;
    }

    // Marks the line matched and keeps only the hits that took part in the match.
    template <typename Root, typename String>
    void SettleHits(Root& root, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text)
    {
        root.SetRawResult(true);
        line->SetMatchState(LineStatus::Match);
        // Operands that evaluation skipped search the line now, so that their hits are recorded too.
        root.GetLineStatus(line, text);
        if (!termVisitor_)
            termVisitor_ = std::make_unique<BOOLEANEXPRESSION::CExtractTermListVisitor>(kSkipMatched);
        else
            termVisitor_->Clear();
        // The tree that decided this line, whichever width the first line had.
        termVisitor_->VisitExpression(&root);
        CTextLineHits& hits = line->HitList();
        hits.RemoveHitsOfTerms(termVisitor_->GetTermIndexes());
        // What no NEAR confirmed takes no part either, also when no term was collected.
        std::erase_if(hits, [](const CTextLineHitPtr& hit) { return hit->GetStatus() != HitStatus::Confirmed; });
    }

    static constexpr bool kSkipMatched = true;

    CBooleanEngineTrees<BOOLEANEXPRESSION::CExpressionOperandLine, Kind> trees_;
    std::unique_ptr<BOOLEANEXPRESSION::CExtractTermListVisitor> termVisitor_;
    INTERNAL_IFC::IOperandBase* currentRoot_ = nullptr;
    bool lastResult_ = false;
};
