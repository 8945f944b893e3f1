#pragma once
// The NEAR operand joins two operands and holds when hits of its left operand lie within its distance
// of hits of its right operand; with a negated right operand (NOT NEAR) it holds for left hits that
// lie farther than the distance from every right hit. Distances count characters between hit
// positions in the file, so in file mode a NEAR spans lines: it keeps the hits of a moving window of
// lines, and each combination that passed the test waits as a pending list until no later line can
// change it; the first such list whose hits are all confirmed decides the NEAR, at the latest when
// the file ends (Complete).
//
//   CNearOperand<TOperand, C>   TOperand = COperandLine<C> or COperandFile<C>
//
// A side whose combinations hold several hits (an AND group, another NEAR) may have hits as far as
// twice the distance plus a line apart; the NEAR then keeps that much of the window (GetReach).
//
// Ownership: owns both operands; its managers and pending lists are private working state, never
// copied. Threads: as every operand, one at a time.

#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/booleanexpression/Operand.h"
#include "Wordmill/booleanexpression/ProximityMgr.h"
#include "Wordmill/booleanexpression/TermPrefilter.h"

namespace BOOLEANEXPRESSION {

template <typename TOperand, typename C = typename TOperand::CharFunc>
class CNearOperand final : public TOperand, public INTERNAL_IFC::IOperandNear {
    static_assert(std::is_same_v<typename TOperand::CharFunc, C>, "the sides and the NEAR share one width");

public:
    using typename TOperand::LinePtr;
    using typename TOperand::String;
    using SidePtr = std::shared_ptr<TOperand>;

    // What ResolvePending takes to settle every list: beyond every end, and never a real window start
    // (a line at offset 2 under a distance of 3 starts its window at -1).
    static constexpr LONGLONG kSettleAll = std::numeric_limits<LONGLONG>::max();

    // A distance of 0 or less stands for the criteria's default, used as it is. Throws CCP_Exception
    // without both sides.
    CNearOperand(const CStringW& id, SidePtr left, SidePtr right,
                 const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria, int distance);
    // Clones both sides; the working state starts empty.
    CNearOperand(const CNearOperand& other);
    CNearOperand& operator=(const CNearOperand&) = delete;

    CStringW GetText(bool withIds) override;
    int GetChildren(std::vector<INTERNAL_IFC::IOperandBase*>& children) override;
    int GetChildCount() override { return left_->GetChildCount() + right_->GetChildCount(); }
    int GetType() override { return OperandType::Composite; }
    bool IsFound() override { return right_->IsFound() || left_->IsFound(); }
    void ClearFound() override;
    void Reset() override;
    void Accept(INTERNAL_IFC::IBooleanExpressionVisitor* visitor) override { visitor->VisitNear(this); }
    void Complete() override;

    std::shared_ptr<INTERNAL_IFC::IOperandBase> Clone() override;
    bool Evaluate(const LinePtr& line, const String& text) override;
    bool TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart) override;
    bool CollectHits(CProximityMgr& target) override;
    // Pending when either side has hits on the line, else no match: a NEAR's verdict comes from
    // Evaluate alone.
    LineStatus::Enum GetLineStatus(const LinePtr& line, const String& text) override;
    bool ContainsNear() override { return true; }
    bool FormsCombinations() override { return true; }
    LONGLONG GetReach() override;

    int GetOperands(INTERNAL_IFC::IOperandBase** left, INTERNAL_IFC::IOperandBase** right) override;
    bool IsRightNegated() override { return rightNegated_; }
    int GetDistance() override { return distance_; }
    INTERNAL_IFC::IOperandBase* GetBase() override { return this; }

    // Refreshes the managers that are missing from the sides' recorded hits and runs the distance test
    // on the pairs that hold a hit of the line at position; the passing combinations join target when
    // given.
    void UpdateNearHits(LONGLONG position, LONGLONG end, CPendingLists* target);
    // Decides the lists that no later line can change: those that end before windowStart. True when one
    // of them holds only confirmed hits (all lists are then let go); the others settled are dropped.
    bool ResolvePending(CPendingLists& lists, LONGLONG windowStart) { return lists.Resolve(windowStart); }
    // Line mode, of a line whose text is not folded yet while matching ignores case: true when the
    // line is decided false without the fold, as Evaluate would decide it, and the NEAR is then left
    // as after Evaluate. False: the text is to be folded and evaluated.
    bool RejectsUnfolded(const String& text);
    // Line mode, of text that holds many lines, each followed by its line end: an offset such that a
    // line that ends below it holds neither term, as the screens Evaluate (caseSensitive) and
    // RejectsUnfolded start with find. Such a line leaves the sides without hits of their own, and the
    // next line a side tracks releases what an earlier one left, so a line left out changes nothing
    // a later line sees. text.size() while the NEAR takes no part; ILineScreen::kNoScreen when it has
    // no such screens.
    std::size_t FirstCandidate(std::basic_string_view<typename C::CharType> text, bool caseSensitive);

private:
    static constexpr bool kFileMode = TOperand::kFileMode;

    // File mode: the earliest end of a record that the sides must still keep.
    LONGLONG TrackingStart(LONGLONG position) const;
    void ReportLimit();
    void ClearWorkingState();

    // Line mode, a NEAR of two plain terms, neither negated nor conditioned: a line that holds neither
    // term leaves every side without hits, so it is decided false by a vector pair test of each term,
    // before the terms are searched and, ignoring case, before the line is folded.
    struct Screens {
        CTermPrefilter<C> terms;
        std::optional<CFoldScreen<C>> fold;
    };
    // Built on the first line, when the sides are final; null when the sides are of another kind.
    const Screens* GetScreens() { return screensChecked_ ? screens_.get() : BuildScreens(); }
    const Screens* BuildScreens();
    void ForgetSideHits();

    std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria_;
    bool rightNegated_;
    int distance_;
    // A side forms combinations of several hits (FormsCombinations).
    bool spanning_;
    std::optional<CProximityMgr> leftMgr_;
    std::optional<CProximityMgr> rightMgr_;
    SidePtr left_;
    SidePtr right_;
    CPendingLists pending_;
    // File mode: the longest line seen in this file, in characters of the width.
    LONGLONG longestLine_ = 0;
    // A budget was met in this file and reported.
    bool limitReported_ = false;
    // Read-only once built; shared by copies of the tree.
    std::shared_ptr<const Screens> screens_;
    bool screensChecked_ = false;
};

extern template class CNearOperand<COperandLine<CCharFuncA>>;
extern template class CNearOperand<COperandLine<CCharFuncW>>;
extern template class CNearOperand<COperandFile<CCharFuncA>>;
extern template class CNearOperand<COperandFile<CCharFuncW>>;

}  // namespace BOOLEANEXPRESSION
