/*
 * Evaluates NEAR and NOT NEAR by recording the hits of both sides line by line and testing their
 * distances. Evaluate lets the sides track the line, drops the manager of each side that has new
 * hits, and has UpdateNearHits refill it and add passing combinations to the pending lists. Line
 * mode settles these lists on the same line; file mode settles them once the window has moved past
 * them, and Complete settles the rest. When the NEAR is itself a side of another NEAR, TrackHits
 * and CollectHits pass its combinations upward instead.
 */
#include "Wordmill/booleanexpression/NearOperand.h"

#include <algorithm>

#include "Wordmill/booleanexpression/OperandVisitors.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/TextOperand.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/Log.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"

namespace BOOLEANEXPRESSION {

namespace {

// A side whose combinations hold several hits reaches this many distances back, plus a line.
constexpr LONGLONG kSpanningDistances = 2;

LONGLONG Gap(LONGLONG a, LONGLONG b)
{
    return a >= b ? a - b : b - a;
}

// Clone returns the base operand type, so the copy is cast back to the type of the side.
template <typename Side>
std::shared_ptr<Side> CloneSide(const std::shared_ptr<Side>& side)
{
    return std::dynamic_pointer_cast<Side>(side->Clone());
}

}  // namespace

// rightNegated_ is declared before right_, so it reads the parameter before the move empties it.
// spanning_ is set in the body because both sides must be known to exist before they are asked.
template <typename TOperand, typename C>
CNearOperand<TOperand, C>::CNearOperand(const CStringW& id, SidePtr left, SidePtr right,
                                        const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria, int distance)
    : TOperand(id),
      criteria_(criteria),
      rightNegated_(right && right->IsNegated()),
      distance_(distance > 0 ? distance : (criteria ? criteria->GetMaxNearDistance() : 0)),
      spanning_(false),
      left_(std::move(left)),
      right_(std::move(right))
{
    if (!left_ || !right_)
        throw CCP_Exception(kInvalidArgument, u"Creating a NEAR operand without both of its sides");
    spanning_ = left_->FormsCombinations() || right_->FormsCombinations();
}

// The managers, pending lists and screens are not taken over: they may refer to the hits or terms
// of the other tree's sides, and the copy builds its own when it needs them.
template <typename TOperand, typename C>
CNearOperand<TOperand, C>::CNearOperand(const CNearOperand& other)
    : TOperand(other),
      criteria_(other.criteria_),
      rightNegated_(other.rightNegated_),
      distance_(other.distance_),
      spanning_(other.spanning_),
      left_(CloneSide(other.left_)),
      right_(CloneSide(other.right_))
{
}

template <typename TOperand, typename C>
CStringW CNearOperand<TOperand, C>::GetText(bool withIds)
{
    CToStringVisitor visitor(withIds);
    Accept(&visitor);
    return visitor.GetText();
}

template <typename TOperand, typename C>
int CNearOperand<TOperand, C>::GetChildren(std::vector<INTERNAL_IFC::IOperandBase*>& children)
{
    const int leftCount = left_->GetChildren(children);
    return leftCount + right_->GetChildren(children);
}

// The managers were filled from the sides' hits, so they are dropped along with them.
template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::ClearFound()
{
    right_->ClearFound();
    left_->ClearFound();
    leftMgr_.reset();
    rightMgr_.reset();
    left_->Reset();
    right_->Reset();
}

template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::ClearWorkingState()
{
    pending_.Reset();
    leftMgr_.reset();
    rightMgr_.reset();
    longestLine_ = 0;
    limitReported_ = false;
}

// The sides are reset before spanning_ is worked out again from them.
template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::Reset()
{
    TOperand::Reset();
    ClearWorkingState();
    right_->Reset();
    left_->Reset();
    spanning_ = left_->FormsCombinations() || right_->FormsCombinations();
}

// Lists still waiting for a later line are settled here, as none will come. A verdict already
// reached is kept.
template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::Complete()
{
    if (!this->IsEvaluated() && ResolvePending(pending_, kSettleAll))
        this->SetRawResult(true);
}

template <typename TOperand, typename C>
std::shared_ptr<INTERNAL_IFC::IOperandBase> CNearOperand<TOperand, C>::Clone()
{
    return std::make_shared<CNearOperand>(*this);
}

// At position 1000 with a distance of 50 and a longest line of 80, a spanning NEAR keeps records
// from 1000 - 100 - 80 = 820 on, any other from 950.
template <typename TOperand, typename C>
LONGLONG CNearOperand<TOperand, C>::TrackingStart(LONGLONG position) const
{
    if (kFileMode && spanning_)
        return position - kSpanningDistances * distance_ - longestLine_;
    return position - distance_;
}

template <typename TOperand, typename C>
bool CNearOperand<TOperand, C>::Evaluate(const LinePtr& line, const String& text)
{
    if (!this->TakesPart(*line))
        return false;
    if constexpr (!kFileMode) {
        // The screen proves that neither term is on the line. The sides' hits are forgotten so
        // that none from an earlier line is left to be collected.
        if (const Screens* screens = GetScreens(); screens && !screens->terms.MayHoldAny(text)) {
            ForgetSideHits();
            return false;
        }
    }
    const LONGLONG position = line->GetOffset();
    // Must precede TrackingStart, which reads longestLine_: a long current line widens the window
    // at once.
    if constexpr (kFileMode)
        longestLine_ = std::max<LONGLONG>(longestLine_, text.GetLength());
    const LONGLONG trackingStart = TrackingStart(position);
    // Both sides track every line that gets here, whatever the other finds. A manager caches the
    // hits of its side, so it is dropped as soon as that side records new ones; otherwise it is
    // kept for later lines.
    const bool leftTracked = left_->TrackHits(line, text, position, trackingStart);
    if (leftTracked)
        leftMgr_.reset();
    const bool rightTracked = right_->TrackHits(line, text, position, trackingStart);
    if (rightTracked)
        rightMgr_.reset();
    bool matched = true;
    if constexpr (!kFileMode) {
        // In line mode both sides must hold on this very line, except that a negated right side is
        // left to the distance test. Managers and lists are then emptied, so nothing from an
        // earlier line is measured against this one.
        matched = left_->Evaluate(line, text) && (rightNegated_ || right_->Evaluate(line, text));
        if (matched) {
            pending_.Clear();
            rightMgr_.reset();
            leftMgr_.reset();
        }
    }
    // Once a file's verdict is known no new lists are gathered, hence the null target, but the
    // distance test still runs.
    if ((leftTracked || rightTracked) && matched)
        UpdateNearHits(position, line->GetEndOffset(), kFileMode && this->IsEvaluated() ? nullptr : &pending_);
    if (pending_.IsLimited())
        ReportLimit();
    if constexpr (kFileMode) {
        // With position 1000 and a distance of 50, lists that end before 950 are out of reach of
        // this line and all later ones, so they can be decided now.
        if (!this->IsEvaluated() && ResolvePending(pending_, position - distance_))
            this->SetRawResult(true);
        return this->IsEvaluated() && this->GetResult();
    } else {
        return matched && ResolvePending(pending_, kSettleAll);
    }
}

template <typename TOperand, typename C>
bool CNearOperand<TOperand, C>::RejectsUnfolded(const String& text)
{
    // An inactive NEAR takes no part: Evaluate answers false and changes nothing.
    if (!this->IsActive())
        return true;
    const Screens* screens = GetScreens();
    // A screen that may hold a term proves nothing, and without a fold screen unfolded text cannot
    // be judged, so in both cases the line goes on to Evaluate.
    if (!screens || !screens->fold || screens->fold->MayHoldAny(text))
        return false;
    ForgetSideHits();
    return true;
}

template <typename TOperand, typename C>
std::size_t CNearOperand<TOperand, C>::FirstCandidate(std::basic_string_view<typename C::CharType> text,
                                                      bool caseSensitive)
{
    if (!this->IsActive())
        return text.size();
    const Screens* screens = GetScreens();
    if (!screens)
        return ILineScreen::kNoScreen;
    // The term screen compares the text as it stands; when case is ignored, only the fold screen
    // can judge text that has not been folded.
    if (caseSensitive)
        return screens->terms.FirstCandidate(text);
    return screens->fold ? screens->fold->FirstCandidate(text) : ILineScreen::kNoScreen;
}

template <typename TOperand, typename C>
auto CNearOperand<TOperand, C>::BuildScreens() -> const Screens*
{
    using PlainText = CTextOperand<TOperand, CPlainTextEngine<C, CPlainTextFind<C>>, C>;
    // Set before the early returns, so that a NEAR without screens remembers this and does not try
    // again on each line.
    screensChecked_ = true;
    if constexpr (kFileMode) {
        return nullptr;
    } else {
        if (rightNegated_ || this->HasConditions())
            return nullptr;
        auto screens = std::make_shared<Screens>();
        std::vector<String> searchTexts;
        for (TOperand* side : {left_.get(), right_.get()}) {
            // The cast succeeds only for a plain text term; a side of any other kind leaves the
            // NEAR without screens.
            auto* term = dynamic_cast<PlainText*>(side);
            if (!term || side->HasConditions() || side->IsNegated())
                return nullptr;
            const String& searchText = term->GetEngine().GetSearchText();
            // An empty term is never found, but the other side still records its hits.
            if (searchText.IsEmpty())
                return nullptr;
            screens->terms.Add(searchText, static_cast<std::uint32_t>(searchTexts.size()));
            searchTexts.push_back(searchText);
        }
        // The fold screen is optional: without it the term screen still serves Evaluate.
        if (CFoldScreen<C> fold(searchTexts); fold.IsUsable())
            screens->fold.emplace(std::move(fold));
        screens_ = std::move(screens);
        return screens_.get();
    }
}

template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::ForgetSideHits()
{
    if constexpr (!kFileMode) {
        left_->ForgetHits();
        right_->ForgetHits();
    }
}

// Lets a NEAR act as a side of another one: the outer window start goes to both sides, and neither
// is skipped when the other has hits. The flag is stored even when false, so CollectHits cannot
// answer from an earlier line.
template <typename TOperand, typename C>
bool CNearOperand<TOperand, C>::TrackHits(const LinePtr& line, const String& text, LONGLONG position,
                                          LONGLONG windowStart)
{
    bool tracked = false;
    if (this->TakesPart(*line)) {
        const bool leftTracked = left_->TrackHits(line, text, position, windowStart);
        const bool rightTracked = right_->TrackHits(line, text, position, windowStart);
        tracked = leftTracked || rightTracked;
    }
    this->SetTracked(tracked);
    return tracked;
}

// Works on local managers, so a failed distance test leaves target untouched. What passes remains
// in left and is added with this NEAR's own negation. A met budget is reported even when nothing
// passed.
template <typename TOperand, typename C>
bool CNearOperand<TOperand, C>::CollectHits(CProximityMgr& target)
{
    if (!this->WasTracked())
        return false;
    CProximityMgr left;
    if (!left_->CollectHits(left))
        return false;
    CProximityMgr right;
    const bool passed = right_->CollectHits(right) && left.FilterByDistance(right, distance_);
    if (left.IsLimited())
        ReportLimit();
    if (!passed)
        return false;
    target.AddHitLists(left, false, this->IsNegated());
    return true;
}

template <typename TOperand, typename C>
LineStatus::Enum CNearOperand<TOperand, C>::GetLineStatus(const LinePtr& line, const String& text)
{
    if (!this->TakesPart(*line))
        return LineStatus::NoMatch;
    line->HitList();
    const LineStatus::Enum rightStatus = right_->GetLineStatus(line, text);
    const LineStatus::Enum status = std::max(rightStatus, left_->GetLineStatus(line, text));
    // Even a side's certain match counts only as pending, because hits on the line say nothing yet
    // about their distance.
    return status >= LineStatus::Pending ? LineStatus::Pending : LineStatus::NoMatch;
}

template <typename TOperand, typename C>
LONGLONG CNearOperand<TOperand, C>::GetReach()
{
    // The default distance is used as it is and may be negative, so the reach is held at 0 or
    // more.
    return std::max<LONGLONG>(0, spanning_ ? kSpanningDistances * distance_ + longestLine_ : distance_);
}

template <typename TOperand, typename C>
int CNearOperand<TOperand, C>::GetOperands(INTERNAL_IFC::IOperandBase** left, INTERNAL_IFC::IOperandBase** right)
{
    // The pointers are borrowed: this NEAR goes on owning its sides. Either argument may be null.
    if (left)
        *left = left_.get();
    if (right)
        *right = right_.get();
    return 0;
}

template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::UpdateNearHits(LONGLONG position, LONGLONG end, CPendingLists* target)
{
    // A manager filled at a line farther back than the distance holds no hit near this line.
    const auto outOfReach = [&](const std::optional<CProximityMgr>& manager) {
        return manager && manager->GetAnchor() != CProximityMgr::kNoAnchor &&
               Gap(position, manager->GetAnchor()) > distance_;
    };
    // A manager still present here got no new hits on this line. If it was filled at a line ending
    // at 900 and this one starts at 1000, a distance of 50 rules out any pair. For NOT NEAR, far
    // right hits are no reason to stop.
    if (outOfReach(leftMgr_) || (outOfReach(rightMgr_) && !rightNegated_))
        return;
    const auto fill = [&](std::optional<CProximityMgr>& manager, TOperand& side) {
        if (manager)
            return;
        manager.emplace();
        // The anchor is the end of the line at which the manager was filled. A side with nothing
        // to collect leaves the manager empty, so the next call tries again.
        if (side.CollectHits(*manager))
            manager->SetAnchor(end);
        else
            manager.reset();
    };
    fill(rightMgr_, *right_);
    // Without right hits only a NOT NEAR has something to decide: the left side waits until then.
    if (!rightMgr_ && !rightNegated_)
        return;
    fill(leftMgr_, *left_);
    if (!leftMgr_)
        return;
    if (rightMgr_)
        leftMgr_->CollectNearHits(*rightMgr_, target, distance_, position);
    else if (rightNegated_ && target)
        leftMgr_->CollectLineHits(*target, position);
    if (leftMgr_->IsLimited() || (rightMgr_ && rightMgr_->IsLimited()))
        ReportLimit();
}

template <typename TOperand, typename C>
void CNearOperand<TOperand, C>::ReportLimit()
{
    if (limitReported_)
        return;
    // Set before the log is fetched, so the message is attempted once until ClearWorkingState
    // clears the flag, even when there is no log.
    limitReported_ = true;
    if (const auto log = GetLog())
        log->LogText(FormatString(u"Search expression \"%s\": the NEAR met its budget of hit combinations in this "
                                  u"file and went on without the rest.",
                                  GetText(false))
                         .str());
}

// The member templates are defined in this source file, so these four instantiations, matching the
// extern declarations in the header, provide them to other files. A further operand type needs a
// line in both places.
template class CNearOperand<COperandLine<CCharFuncA>>;
template class CNearOperand<COperandLine<CCharFuncW>>;
template class CNearOperand<COperandFile<CCharFuncA>>;
template class CNearOperand<COperandFile<CCharFuncW>>;

}  // namespace BOOLEANEXPRESSION
