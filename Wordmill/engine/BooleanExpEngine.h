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
// The per-line path: a line that does not match costs no allocation and no reference count. As an
// ILineScreen the engine tells below which offset of many lines, before they are cut, its root's
// screens turn every line away.
//
// Ownership: the engine owns its trees; clones get trees of their own and share the criteria.
// Threads: one thread at a time.

#include <memory>
#include <vector>

#include "Wordmill/booleanexpression/ExpressionOperand.h"
#include "Wordmill/engine/BooleanExpEngineBase.h"
#include "Wordmill/frame/LineScreen.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/ExpressionEngine.h"

template <typename Kind>
class CBooleanExpEngineT final
    : public CBooleanExpEngineBase<CBooleanExpEngineT<Kind>, BOOLEANEXPRESSION::CExpressionOperandLine, Kind>,
      public INTERNAL_IFC::IMultiTermExprEngine,
      public ILineScreen {
    using Base = CBooleanExpEngineBase<CBooleanExpEngineT<Kind>, BOOLEANEXPRESSION::CExpressionOperandLine, Kind>;
    friend Base;

public:
    explicit CBooleanExpEngineT(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria) : Base(std::move(criteria)) {}
    // Trees of its own, no tracking state.
    CBooleanExpEngineT(const CBooleanExpEngineT& other) : Base(other) {}
    CBooleanExpEngineT& operator=(const CBooleanExpEngineT&) = delete;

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

    // Asked after every line: the current root is one of the two final root types, so no virtual call.
    bool ShouldContinue() override
    {
        if (!currentRoot_)
            return true;
        if (currentRoot_ == &trees_.GetRootA())
            return trees_.GetRootA().IsActive();
        return trees_.GetRootW().IsActive();
    }

    // The root's own screens, as it applies them to a line: a line without what they look for is
    // decided false and leaves the tree as the line before it left it.
    std::size_t FirstCandidate(std::string_view text) override { return Base::RootFirstCandidate(text, true); }
    std::size_t FirstCandidate(std::u16string_view text) override { return Base::RootFirstCandidate(text, true); }

private:
    using Base::currentRoot_;
    using Base::HitTermsOutsideMatch;
    using Base::trees_;

    template <typename Root, typename String>
    HRESULT MatchTree(Root& root, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text)
    {
        if (!root.Evaluate(line, text))
            return S_OK;
        lastResult_ = true;
        if (line->GetFlag())
            SettleHits(root, line, text);
        return INTERNAL_IFC::SEARCH_S_MATCH;
    }

    // A line decided before its fold does not match.
    template <typename Root, typename String>
    HRESULT MatchRejected(Root& /*root*/, INTERNAL_IFC::ISearchLine& /*line*/, const String& /*text*/)
    {
        return S_OK;
    }

    // Marks the line matched and keeps only the hits that took part in the match.
    template <typename Root, typename String>
    void SettleHits(Root& root, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text)
    {
        root.SetRawResult(true);
        line->SetMatchState(LineStatus::Match);
        // Operands that evaluation skipped search the line now, so that their hits are recorded too.
        root.GetLineStatus(line, text);
        // The tree that decided this line, whichever width the first line had.
        CTextLineHits& hits = line->HitList();
        hits.RemoveHitsOfTerms(HitTermsOutsideMatch(&root, hits));
        // What no NEAR confirmed takes no part either, also when no term was collected.
        std::erase_if(hits, [](const CTextLineHitPtr& hit) { return hit->GetStatus() != HitStatus::Confirmed; });
    }

    bool lastResult_ = false;
};
