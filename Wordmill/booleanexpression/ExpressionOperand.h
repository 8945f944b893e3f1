#pragma once
// The expression operand: an inner node of a compiled expression, an ordered list of children each
// joined to its left neighbour by its operator. The root of every tree is one (id "R"), and so is each
// parenthesised group, each OR group the parser forms and each resolved file list.
//
//   CExpressionOperand<Mode, Derived>   what both modes share
//   CExpressionOperandLine<C>           the node of line-mode trees (this file)
//   CExpressionOperandFile<C>           the node of file-mode trees (ExpressionOperandFile.h)
//
// A node decides a line from its children: AND-joined children must all hold, one OR-joined child
// that holds is enough, NOT inverts a child. Its line status is the highest of its children's; it
// passes the NEAR bookkeeping down to the leaves and combines their hits; after parsing it optimises
// itself (hit statuses, the largest NEAR distance, text operands first).
//
// Ownership: a node owns its children; it shares the match criteria with the engine and the other
// nodes. A copy is deep: every child is cloned; operators and criteria stay shared. Threads: as every
// operand, one at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/booleanexpression/Operand.h"
#include "Wordmill/booleanexpression/TermPrefilter.h"
#include "wordmill/SearchTerms.h"

namespace INTERNAL_IFC {
class IFileListMgr;
}  // namespace INTERNAL_IFC

namespace BOOLEANEXPRESSION {

template <typename TOperand, typename C>
class CNearOperand;

template <typename Mode, typename Derived>
class CExpressionOperand : public Mode, public IOperandOptimizable, public INTERNAL_IFC::IOperandExpression {
public:
    using typename Mode::LinePtr;
    using typename Mode::String;
    using ChildPtr = std::shared_ptr<Mode>;

    CStringW GetText(bool withIds) override;
    int GetChildren(std::vector<INTERNAL_IFC::IOperandBase*>& children) override;
    int GetChildCount() override { return static_cast<int>(children_.size()); }
    int GetType() override { return OperandType::Composite; }
    bool IsFound() override;
    void ClearFound() override;
    void Reset() override;
    void Accept(INTERNAL_IFC::IBooleanExpressionVisitor* visitor) override { visitor->VisitExpression(this); }
    void Complete() override;

    std::shared_ptr<INTERNAL_IFC::IOperandBase> Clone() override;
    bool TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart) override;
    bool CollectHits(CProximityMgr& target) override;
    LineStatus::Enum GetLineStatus(const LinePtr& line, const String& text) override;
    bool ContainsNear() override { return containsNear_; }
    bool HasPhrase() override { return phrase_; }
    bool FormsCombinations() override;
    LONGLONG GetReach() override;

    int GetOperands(std::vector<INTERNAL_IFC::IOperandBase*>& operands) override { return GetChildren(operands); }
    INTERNAL_IFC::IOperandBase* GetBase() override { return this; }

    bool Optimize(bool keepOrder) override;

    // Building, for the parser. AddChild appends a child that already has its operator and NOT flag,
    // and raises the node's child flags from it (composite child, contains NEAR, conditioned child,
    // has OR); nothing but TakeChildren lowers them.
    void AddChild(ChildPtr child);
    // Removes and returns the last child (empty when there is none); the flags stay.
    ChildPtr TakeLastChild();
    // Removes and returns every child; the flags are lowered.
    std::vector<ChildPtr> TakeChildren();
    const std::vector<ChildPtr>& GetChildOperands() const { return children_; }

    bool HasCompositeChild() const { return compositeChild_; }
    bool HasOr() const { return hasOr_; }
    bool HasConditionedChild() const { return conditionedChild_; }
    // Set by Optimize: the larger of the tree's largest NEAR distance and the criteria's default.
    int GetMaxNearDistance() const { return maxNearDistance_; }
    // The number for the next child id made under this node; counts up.
    int NextIdNumber() { return idCounter_++; }

    const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& GetMatchCriteria() const { return criteria_; }
    void SetMatchCriteria(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria) { criteria_ = std::move(criteria); }
    const std::shared_ptr<INTERNAL_IFC::IFileListMgr>& GetFileListMgr() const { return fileListMgr_; }
    void SetFileListMgr(std::shared_ptr<INTERNAL_IFC::IFileListMgr> fileListMgr)
    {
        fileListMgr_ = std::move(fileListMgr);
    }

protected:
    explicit CExpressionOperand(const CStringW& id) : Mode(id) {}
    // Deep: the children are cloned; the criteria shared; the file-list manager not taken.
    CExpressionOperand(const CExpressionOperand& other);

    static bool IsOrJoined(Mode& child) { return child.GetOperatorType() == KeywordType::Or; }

    std::vector<ChildPtr> children_;
    bool compositeChild_ = false;
    bool containsNear_ = false;
    bool hasOr_ = false;
    bool conditionedChild_ = false;
    int maxNearDistance_ = 0;
    int idCounter_ = 0;
    bool phrase_ = false;
    std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria_;
    std::shared_ptr<INTERNAL_IFC::IFileListMgr> fileListMgr_;
};

// Line mode: each line is decided by itself.
template <typename C>
class CExpressionOperandLine final : public CExpressionOperand<COperandLine<C>, CExpressionOperandLine<C>> {
    using Base = CExpressionOperand<COperandLine<C>, CExpressionOperandLine<C>>;

public:
    using typename Base::LinePtr;
    using typename Base::String;

    explicit CExpressionOperandLine(const CStringW& id) : Base(id) {}
    CExpressionOperandLine(const CExpressionOperandLine& other) = default;

    // AND-joined children must all hold and one OR-joined child that holds is enough. The walk stops
    // at the first AND-joined child that fails unless the node has a composite or conditioned child.
    // A non-negated AND-joined child whose line range is passed makes the node inactive for good,
    // unless the node has OR-joined children.
    bool Evaluate(const LinePtr& line, const String& text) override;
    // With a prefilter, the children whose terms cannot occur on the line are not asked: their status
    // is NoMatch and they record no hits.
    LineStatus::Enum GetLineStatus(const LinePtr& line, const String& text) override;
    void Reset() override;
    // Of a line whose text is not folded yet, while matching ignores case: true when the line is
    // decided false without the fold, as Evaluate would decide it, and then the children know it as
    // after Evaluate. False: the text is to be folded and evaluated.
    bool RejectsUnfolded(const String& text);
    // The screens and what the walk learnt of the children, forgotten when the children are taken.
    void ForgetScreens()
    {
        prefilter_.reset();
        prefilterChecked_ = false;
        lead_.reset();
        foldScreen_.reset();
        foldScreenChecked_ = false;
        withoutTerms_ = {};
        anyOfTerms_ = false;
        raised_.clear();
        allRaised_ = true;
        candidates_.clear();
        nearLookedAt_ = nullptr;
        near_ = nullptr;
    }
    // Of text that holds many lines, each followed by its line end, not folded: an offset such that a
    // line of it that ends below it, handed to Evaluate (caseSensitive) or first to RejectsUnfolded,
    // is decided false by the screens those calls start with, and leaves the node as the line before
    // it left it when that line was decided so too. text.size() when no line can hold; 0 while the
    // screens are not built; ILineScreen::kNoScreen when the node has no such screen, for good.
    std::size_t FirstCandidate(std::basic_string_view<typename C::CharType> text, bool caseSensitive);

private:
    struct Decision {
        bool holds = false;
        bool deactivates = false;
        // The children walked, in order, before the decision was reached.
        std::size_t walked = 0;
    };

    // The walk over the children that Evaluate makes; rawResult gives each child's raw result, which
    // the child keeps when store is set.
    template <typename RawResult>
    Decision Decide(RawResult&& rawResult, bool store);
    // Set on the first evaluation, when the children are final: a node of plain-text terms without
    // line conditions skips their searches on a line its prefilter rejects.
    const CTermPrefilter<C>* Prefilter() { return prefilterChecked_ ? prefilter_.get() : BuildPrefilter(); }
    const CTermPrefilter<C>* BuildPrefilter();
    // Of a node of OR-joined terms, none negated: only the terms the prefilter names are searched.
    bool EvaluateCandidates(const LinePtr& line, const String& text);
    // Every child the walk without terms reaches holds the raw result false, as after a line the
    // prefilter rejects; only the children raised since are told.
    void LowerRawResults()
    {
        if (allRaised_ || !raised_.empty())
            LowerRaisedResults();
    }
    void LowerRaisedResults();

    const CFoldScreen<C>* FoldScreen(const CTermPrefilter<C>& prefilter);
    // What the walk leaves when the lead term fails: the first child holds the raw result false and
    // no other child is asked.
    void RejectByLead();
    // The node's one child when it is a NEAR, not negated, without a line condition; else null.
    CNearOperand<COperandLine<C>, C>* LoneNear();
    // A node whose one child is a NEAR, not negated: the NEAR's own screen decides the unfolded line.
    bool NearRejectsUnfolded(const String& text);
    // FirstCandidate of such a node, by the NEAR's screens.
    std::size_t NearFirstCandidate(std::basic_string_view<typename C::CharType> text, bool caseSensitive);

    std::shared_ptr<const CTermPrefilter<C>> prefilter_;
    // Of a node of terms whose first child is AND-joined and not negated: the walk stops at that child
    // when it fails, so a line that cannot hold its term is decided by its screens alone (the fold
    // screen null when unusable). Read-only, shared by copies of the tree.
    struct LeadScreens {
        CTermPrefilter<C> term;
        std::optional<CFoldScreen<C>> fold;
    };
    std::shared_ptr<const LeadScreens> lead_;
    std::shared_ptr<const CFoldScreen<C>> foldScreen_;
    bool foldScreenChecked_ = false;
    Decision withoutTerms_;
    bool prefilterChecked_ = false;
    bool anyOfTerms_ = false;
    // The children whose raw result may be other than false; all of them when allRaised_.
    std::vector<std::uint32_t> raised_;
    bool allRaised_ = true;
    std::vector<std::uint32_t> candidates_;
    // The child last looked at by NearRejectsUnfolded, and that child as a NEAR (null when it is none);
    // a copy of the tree has children of its own, so it looks again.
    const COperandLine<C>* nearLookedAt_ = nullptr;
    CNearOperand<COperandLine<C>, C>* near_ = nullptr;
};

extern template class CExpressionOperand<COperandLine<CCharFuncA>, CExpressionOperandLine<CCharFuncA>>;
extern template class CExpressionOperand<COperandLine<CCharFuncW>, CExpressionOperandLine<CCharFuncW>>;
extern template class CExpressionOperandLine<CCharFuncA>;
extern template class CExpressionOperandLine<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION
