#pragma once
// The file-mode boolean expression engine: one boolean search expression decided over all lines of
// one file. Terms found on different lines satisfy an AND together, a NOT term found anywhere defeats
// the expression, and a NEAR pairs hits across lines.
//
//   CBooleanExpEngineFileT<Kind>   Kind = the kind of the terms (ParserKinds.h)
//
// A collecting line whose only hits belong to NEAR pairs that a later line may still complete is held
// back as pending (match state Pending): it is promoted to Match as soon as one of its hits is
// confirmed, and expires to NoMatch once the running position has left it further behind than the
// tree can still reach back.
//
// The per-line path: a line that does not match costs no allocation and no reference count; only a
// pending line is kept, by a shared reference, until it is decided.
//
// Ownership: the engine owns its trees and shares the pending lines with their source; clones get
// trees of their own and share the criteria. Threads: one thread and one file at a time.

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "Wordmill/booleanexpression/ExpressionOperandFile.h"
#include "Wordmill/engine/BooleanExpEngineBase.h"
#include "Wordmill/frame/LineScreen.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/LineList.h"

template <typename Kind>
class CBooleanExpEngineFileT final
    : public CBooleanExpEngineBase<CBooleanExpEngineFileT<Kind>, BOOLEANEXPRESSION::CExpressionOperandFile, Kind>,
      public ILineScreen {
    using Base = CBooleanExpEngineBase<CBooleanExpEngineFileT<Kind>, BOOLEANEXPRESSION::CExpressionOperandFile, Kind>;
    friend Base;

public:
    explicit CBooleanExpEngineFileT(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria) : Base(std::move(criteria))
    {
    }
    // Trees of its own, no per-file state.
    CBooleanExpEngineFileT(const CBooleanExpEngineFileT& other) : Base(other) {}
    CBooleanExpEngineFileT& operator=(const CBooleanExpEngineFileT&) = delete;

    // Final only after FinishFile when the result depends on the absence of a term.
    bool IsFileMatched() override { return currentRoot_ && currentRoot_->IsEvaluated() && currentRoot_->GetResult(); }
    // The pending lines are released with their match states as they are.
    void ResetFile() override
    {
        currentRoot_ = nullptr;
        lastLineEnd_ = 0;
        pendingLines_.clear();
        trees_.GetRootA().Reset();
        trees_.GetRootW().Reset();
    }
    // Settles the file's result. A NEAR decided only now promotes the pending lines it confirms.
    void FinishFile(int /*lastLineNumber*/) override
    {
        if (!currentRoot_)
            return;
        currentRoot_->Complete();
        currentRoot_->SetResult(currentRoot_->GetResult());
        PromotePendingLines();
    }
    // For a matched file, removes from the lines the hits of the terms that took no part.
    void ReportMatchedTerms(INTERNAL_IFC::ILineList* lines) override
    {
        if (!lines || !IsFileMatched())
            return;
        auto* view = dynamic_cast<INTERNAL_IFC::IOperandExpression*>(currentRoot_);
        if (!view)
            return;
        const std::vector<int>& outside = TermsOutsideMatch(view);
        if (!outside.empty())
            lines->RemoveHitsOfTerms(outside);
    }

    void ClearFound() override
    {
        trees_.GetRootA().ClearFound();
        trees_.GetRootW().ClearFound();
    }

    // Goes on after the file matched, so that later lines still collect their hits; stops once the
    // file is settled as not matching or the line ranges are passed.
    // Asked after every line: the current root is one of the two final root types, so no virtual call.
    bool ShouldContinue() override
    {
        if (!currentRoot_)
            return true;
        if (currentRoot_ == &trees_.GetRootA())
            return Continues(trees_.GetRootA());
        return Continues(trees_.GetRootW());
    }

    // The root's screens of a line without terms. Such a line goes through MatchRejected: with no line
    // pending, the expired lines and the running position it leaves are read by no later line before
    // it sets them anew, and a second walk without terms in a row changes nothing; so while no line is
    // pending the lines below the answer may be left out, and none may while one is.
    std::size_t FirstCandidate(std::string_view text) override
    {
        return Base::RootFirstCandidate(text, pendingLines_.empty());
    }
    std::size_t FirstCandidate(std::u16string_view text) override
    {
        return Base::RootFirstCandidate(text, pendingLines_.empty());
    }

private:
    using Base::currentRoot_;
    using Base::TermsOutsideMatch;
    using Base::trees_;

    // SEARCH_S_MATCH when the line holds hits (a line that collects none: terms) while the file's
    // result is open or settled as matched; the line may then be pending.
    template <typename Root, typename String>
    HRESULT MatchTree(Root& root, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text)
    {
        if (root.HoldsNoTerm(text))
            return MatchRejected(root, *line, text);
        DropExpiredLines();
        HRESULT result = S_OK;
        if (ContinuesWith(root)) {
            root.Evaluate(line, text);
            if (ContinuesWith(root)) {
                // Also makes every term search the line, so that lines after the match still collect.
                const LineStatus::Enum status = root.GetLineStatus(line, text);
                if (HoldsTerms(*line, status)) {
                    if (line->GetFlag() && status == LineStatus::Pending) {
                        line->SetMatchState(LineStatus::Pending);
                        pendingLines_.push_back(line);
                    }
                    result = INTERNAL_IFC::SEARCH_S_MATCH;
                }
            }
        }
        PromotePendingLines();
        lastLineEnd_ = line->GetOffset() + text.GetLength();
        return result;
    }

    // A line that holds none of the root's terms does not match; the tree, the pending lines and the
    // running position move on as after any line.
    template <typename Root, typename String>
    HRESULT MatchRejected(Root& root, INTERNAL_IFC::ISearchLine& line, const String& text)
    {
        DropExpiredLines();
        if (ContinuesWith(root))
            root.EvaluateWithoutTerms();
        PromotePendingLines();
        lastLineEnd_ = line.GetOffset() + text.GetLength();
        return S_OK;
    }

    template <typename Root>
    static bool Continues(Root& root)
    {
        return root.IsActive() && (!root.IsEvaluated() || root.GetResult());
    }
    // ShouldContinue, without the test of which root is current when root, the tree of the line's
    // width, is.
    template <typename Root>
    bool ContinuesWith(Root& root)
    {
        if (static_cast<INTERNAL_IFC::IOperandBase*>(&root) != currentRoot_)
            return ShouldContinue();
        return Continues(root);
    }

    // A collecting line holds the hits of the terms it has; a line that collects none is known by the
    // status of its terms.
    static bool HoldsTerms(INTERNAL_IFC::ISearchLine& line, LineStatus::Enum status)
    {
        if (!line.GetFlag())
            return status >= LineStatus::Pending;
        const CTextLineHits* hits = line.FindHitList();
        return hits && !hits->empty();
    }

    // How far behind the running position the current tree may still confirm a hit.
    LONGLONG CurrentReach()
    {
        const auto reachOf = [](auto& root) { return std::max<LONGLONG>(root.GetMaxNearDistance(), root.GetReach()); };
        return currentRoot_ == &trees_.GetRootW() ? reachOf(trees_.GetRootW()) : reachOf(trees_.GetRootA());
    }

    // The pending lines are in file order: the first one that has not expired ends the pass.
    void DropExpiredLines()
    {
        if (pendingLines_.empty())
            return;
        const LONGLONG reach = CurrentReach();
        if (lastLineEnd_ <= reach)
            return;
        const LONGLONG limit = lastLineEnd_ - reach;
        while (!pendingLines_.empty() && pendingLines_.front()->GetEndOffset() < limit) {
            pendingLines_.front()->SetMatchState(LineStatus::NoMatch);
            pendingLines_.pop_front();
        }
    }

    void PromotePendingLines()
    {
        if (pendingLines_.empty())
            return;
        std::erase_if(pendingLines_, [](const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) {
            const CTextLineHits* hits = line->FindHitList();
            const bool confirmed = hits && std::any_of(hits->begin(), hits->end(), [](const CTextLineHitPtr& hit) {
                                       return hit->GetStatus() == HitStatus::Confirmed;
                                   });
            if (confirmed)
                line->SetMatchState(LineStatus::Match);
            return confirmed;
        });
    }

    LONGLONG lastLineEnd_ = 0;
    std::list<std::shared_ptr<INTERNAL_IFC::ISearchLine>> pendingLines_;
};
