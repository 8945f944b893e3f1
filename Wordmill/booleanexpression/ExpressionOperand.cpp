/*
 * Combines the results of child operands joined by AND, OR and NOT, once for matching line by line
 * and once for matching a whole file. The shared base owns the children, keeps summary flags about
 * them and gathers their hits. The line node decides each line afresh, by cheap screens over its
 * search terms where it can and by a walk over the children otherwise. The file node carries its
 * children's results from line to line until it can settle its own. Screens refer to children by
 * index, so children are added and optimised before the first line is evaluated.
 */
#include "Wordmill/booleanexpression/ExpressionOperand.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Wordmill/booleanexpression/ExpressionOperandFile.h"
#include "Wordmill/booleanexpression/NearOperand.h"
#include "Wordmill/booleanexpression/OperandVisitors.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/TextOperand.h"

namespace BOOLEANEXPRESSION {

namespace {

// The order of the children after optimising: text operands first, and among operands of one type
// the OR-joined ones first.
template <typename Child>
std::pair<bool, bool> OrderKey(Child& child)
{
    // False sorts before true, so an OR-joined text operand has the key (false, false), an
    // AND-joined one (false, true), and an OR-joined operand of another type (true, false), which
    // puts them in that order.
    return {child.GetType() != OperandType::Text, child.GetOperatorType() != KeywordType::Or};
}

}  // namespace

// Copies the tree below this node: each child is cloned, so the copy's results and hits do not mix
// with the original's. The summary flags are copied, not worked out again, which holds because the
// clones stand in the same order.
template <typename Mode, typename Derived>
CExpressionOperand<Mode, Derived>::CExpressionOperand(const CExpressionOperand& other)
    : Mode(other),
      compositeChild_(other.compositeChild_),
      containsNear_(other.containsNear_),
      hasOr_(other.hasOr_),
      conditionedChild_(other.conditionedChild_),
      maxNearDistance_(other.maxNearDistance_),
      phrase_(other.phrase_),
      criteria_(other.criteria_)
{
    children_.reserve(other.children_.size());
    for (const auto& child : other.children_)
        children_.push_back(std::dynamic_pointer_cast<Mode>(child->Clone()));
}

template <typename Mode, typename Derived>
CStringW CExpressionOperand<Mode, Derived>::GetText(bool withIds)
{
    CToStringVisitor visitor(withIds);
    Accept(&visitor);
    return visitor.GetText();
}

// Appends to the caller's vector without clearing it, and returns the number of this node's own
// children, not the size of the vector. The pointers stay owned by this node.
template <typename Mode, typename Derived>
int CExpressionOperand<Mode, Derived>::GetChildren(std::vector<INTERNAL_IFC::IOperandBase*>& children)
{
    for (const auto& child : children_)
        children.push_back(child.get());
    return static_cast<int>(children_.size());
}

template <typename Mode, typename Derived>
bool CExpressionOperand<Mode, Derived>::IsFound()
{
    return std::any_of(children_.begin(), children_.end(), [](const ChildPtr& child) { return child->IsFound(); });
}

template <typename Mode, typename Derived>
void CExpressionOperand<Mode, Derived>::ClearFound()
{
    for (const auto& child : children_)
        child->ClearFound();
}

template <typename Mode, typename Derived>
void CExpressionOperand<Mode, Derived>::Reset()
{
    Mode::Reset();
    for (const auto& child : children_)
        child->Reset();
}

template <typename Mode, typename Derived>
void CExpressionOperand<Mode, Derived>::Complete()
{
    for (const auto& child : children_)
        child->Complete();
}

// Copies through the derived class's copy constructor, so that its own fields come along too; the
// cast relies on Derived being the actual type of this object.
template <typename Mode, typename Derived>
std::shared_ptr<INTERNAL_IFC::IOperandBase> CExpressionOperand<Mode, Derived>::Clone()
{
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
}

template <typename Mode, typename Derived>
bool CExpressionOperand<Mode, Derived>::TrackHits(const LinePtr& line, const String& text, LONGLONG position,
                                                  LONGLONG windowStart)
{
    bool tracked = false;
    // The call stands to the left of the || so that each child sees the line even after an earlier
    // one has tracked something; swapped, the remaining children would miss their hits.
    if (this->TakesPart(*line))
        for (const auto& child : children_)
            tracked = child->TrackHits(line, text, position, windowStart) || tracked;
    // Stored also when the node takes no part, as false, because CollectHits reads it to decide
    // whether there is anything to gather.
    this->SetTracked(tracked);
    return tracked;
}

// Gathers the children's hits first and hands them to target only at the end. When an AND node
// lacks the hits of a child that is not negated, it returns false with target untouched, so no
// partial combination gets in. With OR, or for a negated child, a child without hits is just
// passed over.
template <typename Mode, typename Derived>
bool CExpressionOperand<Mode, Derived>::CollectHits(CProximityMgr& target)
{
    if (children_.empty() || !this->WasTracked())
        return false;
    std::vector<CProximityMgr> collected;
    std::optional<CProximityMgr> spare;
    for (const auto& child : children_) {
        // A manager is made only when the last one was moved into the collection; one that a child
        // left unused serves the next child.
        if (!spare)
            spare.emplace();
        if (child->CollectHits(*spare)) {
            collected.push_back(std::move(*spare));
            spare.reset();
        } else if (!hasOr_ && !child->IsNegated()) {
            return false;
        }
    }
    if (collected.empty())
        return false;
    for (const auto& manager : collected)
        target.AddHitLists(manager, hasOr_, this->IsNegated());
    return true;
}

// The highest status of the children wins, so the result depends on the order of the LineStatus
// values, with NoMatch as the floor for a node that takes no part.
template <typename Mode, typename Derived>
LineStatus::Enum CExpressionOperand<Mode, Derived>::GetLineStatus(const LinePtr& line, const String& text)
{
    LineStatus::Enum status = LineStatus::NoMatch;
    if (this->TakesPart(*line))
        for (const auto& child : children_)
            status = std::max(status, child->GetLineStatus(line, text));
    return status;
}

template <typename Mode, typename Derived>
bool CExpressionOperand<Mode, Derived>::FormsCombinations()
{
    const bool childForms = std::any_of(children_.begin(), children_.end(),
                                        [](const ChildPtr& child) { return child->FormsCombinations(); });
    // A node forms combinations itself only when two or more children are joined without any OR: a
    // AND b does, a single child or a OR b does not, unless a child does so in turn.
    return childForms || (!hasOr_ && children_.size() > 1);
}

template <typename Mode, typename Derived>
LONGLONG CExpressionOperand<Mode, Derived>::GetReach()
{
    // Starts from the distance that Optimize stored, so before Optimize has run only the
    // children's own reach can raise it.
    LONGLONG reach = maxNearDistance_;
    for (const auto& child : children_)
        reach = std::max(reach, child->GetReach());
    return reach;
}

// Prepares the finished tree from the bottom up: nested expressions first, then this node's hit
// status, NEAR distance, order and phrase flag. It must run before any screen is built, since the
// sort moves children while the screens name them by index.
template <typename Mode, typename Derived>
bool CExpressionOperand<Mode, Derived>::Optimize(bool keepOrder)
{
    for (const auto& child : children_)
        if (auto* optimizable = dynamic_cast<IOperandOptimizable*>(child.get()))
            optimizable->Optimize(keepOrder);
    CDefaultHitStatusVisitor statusVisitor(HitStatus::Confirmed);
    statusVisitor.VisitExpression(this);
    CNearMaxDistanceVisitor distanceVisitor;
    distanceVisitor.VisitExpression(this);
    // The larger of the two distances counts: 5 in the tree and 12 in the criteria give 12.
    // Without criteria the tree's value stands alone.
    maxNearDistance_ = std::max(distanceVisitor.GetMaxDistance(), criteria_ ? criteria_->GetMaxNearDistance() : 0);
    // The sort is stable, so operands with equal keys keep the order of the expression. Bringing
    // text operands forward also lets a required text term become the lead term of a line node.
    if (!keepOrder)
        std::stable_sort(children_.begin(), children_.end(),
                         [](const ChildPtr& a, const ChildPtr& b) { return OrderKey(*a) < OrderKey(*b); });
    phrase_ = std::any_of(children_.begin(), children_.end(), [](const ChildPtr& child) { return child->HasPhrase(); });
    return phrase_;
}

// A null child is ignored. The summary flags are only ever raised here, and are read from the
// child before it is moved into the list.
template <typename Mode, typename Derived>
void CExpressionOperand<Mode, Derived>::AddChild(ChildPtr child)
{
    if (!child)
        return;
    compositeChild_ = compositeChild_ || child->GetType() == OperandType::Composite;
    containsNear_ = containsNear_ || child->ContainsNear();
    conditionedChild_ = conditionedChild_ || child->HasConditions();
    hasOr_ = hasOr_ || IsOrJoined(*child);
    children_.push_back(std::move(child));
}

template <typename Mode, typename Derived>
auto CExpressionOperand<Mode, Derived>::TakeLastChild() -> ChildPtr
{
    // An empty node gives a null pointer, which AddChild accepts and ignores.
    if (children_.empty())
        return {};
    ChildPtr last = std::move(children_.back());
    children_.pop_back();
    return last;
}

template <typename Mode, typename Derived>
auto CExpressionOperand<Mode, Derived>::TakeChildren() -> std::vector<ChildPtr>
{
    compositeChild_ = containsNear_ = hasOr_ = conditionedChild_ = false;
    // What the node learnt of its old children goes with them: a node filled again, as a root is
    // when its engine takes a new expression, builds its screens anew at its next line.
    static_cast<Derived&>(*this).ForgetScreens();
    return std::exchange(children_, {});
}

// Decides one line by the cheapest route that gives the walk's answer. OR-joined plain terms
// evaluate only their candidates; a required first term is looked for alone; other lists of plain
// terms are screened for any term at all. Only a line that passes its screen, or a node without a
// prefilter, gets the full walk.
template <typename C>
bool CExpressionOperandLine<C>::Evaluate(const LinePtr& line, const String& text)
{
    if (!this->TakesPart(*line))
        return false;
    if (const CTermPrefilter<C>* prefilter = Prefilter()) {
        if (anyOfTerms_)
            return EvaluateCandidates(line, text);
        // Without its lead term a line is decided where the walk would stop; with it, it may hold a
        // term, and is walked.
        if (lead_) {
            if (!lead_->term.MayHoldAny(text)) {
                RejectByLead();
                return false;
            }
        } else if (!prefilter->MayHoldAny(text)) {
            // A term that does not occur evaluates to false: the children learn it without a search.
            LowerRawResults();
            // The answer need not be false: for NOT a AND NOT b, a line with neither term holds.
            return withoutTerms_.holds;
        }
    }
    // After a full walk it is not known which children were left true, so the next lowering has to
    // go by range and not by the list in raised_.
    allRaised_ = true;
    const Decision decision = Decide([&](COperandLine<C>& child) { return child.Evaluate(line, text); }, true);
    if (decision.deactivates)
        this->Deactivate();
    return decision.holds;
}

// The walk over OR-joined terms, none negated and without conditions, reaches every child, holds when
// one of them does and never deactivates the node: the children left out would all have said false.
template <typename C>
bool CExpressionOperandLine<C>::EvaluateCandidates(const LinePtr& line, const String& text)
{
    // Takes back what the previous line left true. From here on raised_ lists the children set by
    // this line alone, so with hundreds of terms and two found, the next line has two results to
    // lower.
    LowerRawResults();
    prefilter_->CollectCandidates(text, candidates_);
    bool holds = false;
    for (const std::uint32_t index : candidates_) {
        auto& child = *this->children_[index];
        if (child.SetRawResult(child.Evaluate(line, text))) {
            raised_.push_back(index);
            holds = true;
        }
    }
    return holds;
}

// Brings the raw results to what a walk without any term would leave. After a full walk that means
// the first withoutTerms_.walked children: for a AND b such a walk stops at a, so only a is
// lowered, while for NOT a AND b it goes on to b and both are. After EvaluateCandidates only the
// children it raised need lowering.
template <typename C>
void CExpressionOperandLine<C>::LowerRaisedResults()
{
    if (allRaised_) {
        for (std::size_t i = 0; i < withoutTerms_.walked; ++i)
            this->children_[i]->SetRawResult(false);
    } else {
        for (const std::uint32_t index : raised_)
            this->children_[index]->SetRawResult(false);
    }
    raised_.clear();
    allRaised_ = false;
}

// With a prefilter only the candidates are asked; the other terms do not occur in the text and
// count as NoMatch. Without one, the base asks every child.
template <typename C>
LineStatus::Enum CExpressionOperandLine<C>::GetLineStatus(const LinePtr& line, const String& text)
{
    const CTermPrefilter<C>* prefilter = Prefilter();
    if (!prefilter || !this->TakesPart(*line))
        return Base::GetLineStatus(line, text);
    prefilter->CollectCandidates(text, candidates_);
    LineStatus::Enum status = LineStatus::NoMatch;
    for (const std::uint32_t index : candidates_)
        status = std::max(status, this->children_[index]->GetLineStatus(line, text));
    return status;
}

// Tries to decide a line before its text is folded. True means that the line is decided false and
// the node is left as Evaluate would leave it, so Evaluate need not follow; false means only that
// nothing is known yet.
template <typename C>
bool CExpressionOperandLine<C>::RejectsUnfolded(const String& text)
{
    // An inactive node takes no part: Evaluate answers false and changes nothing.
    if (!this->IsActive())
        return true;
    // Conditions are tested against the line itself, and only its text is at hand here.
    if (this->HasConditions())
        return false;
    const CTermPrefilter<C>* prefilter = Prefilter();
    if (!prefilter)
        return NearRejectsUnfolded(text);
    if (lead_) {
        if (!lead_->fold || lead_->fold->MayHoldAny(text))
            return false;
        RejectByLead();
        return true;
    }
    // A line without terms would hold, so the absence of terms cannot reject it.
    if (withoutTerms_.holds)
        return false;
    const CFoldScreen<C>* screen = FoldScreen(*prefilter);
    if (!screen || screen->MayHoldAny(text))
        return false;
    // What Evaluate leaves after a line its prefilter rejects, with or without candidates.
    LowerRawResults();
    return true;
}

// Finds the first position in the text where a term may stand, so that what lies before it can be
// passed over. The size of the text means that nothing in it can match; kNoScreen means that no
// line may be skipped. Nothing is built or changed for the prefilter itself here, though the fold
// screen may be made on first need.
template <typename C>
std::size_t CExpressionOperandLine<C>::FirstCandidate(std::basic_string_view<typename C::CharType> text,
                                                      bool caseSensitive)
{
    // Evaluate and RejectsUnfolded answer false at once and change nothing.
    if (!this->IsActive())
        return text.size();
    if (this->HasConditions())
        return ILineScreen::kNoScreen;
    // Until the prefilter has been looked for, position 0 skips nothing: the next line is
    // evaluated in the normal way, and that prepares the screens.
    if (!prefilterChecked_)
        return 0;
    // Without a prefilter every line is walked (conditions, other kinds of terms), but for a NEAR
    // alone, whose own screens decide a line without its terms (NearRejectsUnfolded).
    if (!prefilter_)
        return NearFirstCandidate(text, caseSensitive);
    // A line without the lead term is decided by RejectByLead, again and again the same.
    if (lead_) {
        // A case-sensitive search can look for the term in the text as it stands; otherwise the
        // text is not folded yet and only a fold screen can judge it.
        if (caseSensitive)
            return lead_->term.FirstCandidate(text);
        return lead_->fold ? lead_->fold->FirstCandidate(text) : ILineScreen::kNoScreen;
    }
    // A line without terms holds here: no line may be left out.
    if (withoutTerms_.holds)
        return ILineScreen::kNoScreen;
    // A line the screen rejects is left by LowerRawResults, which a second time changes nothing; so
    // is a line for which EvaluateCandidates finds no candidate.
    if (caseSensitive)
        return prefilter_->FirstCandidate(text);
    const CFoldScreen<C>* screen = FoldScreen(*prefilter_);
    return screen ? screen->FirstCandidate(text) : ILineScreen::kNoScreen;
}

// Gives the NEAR operand when it is the sole child, without conditions and not negated, else null.
// A negated NEAR is ruled out because a line without its terms would hold.
template <typename C>
CNearOperand<COperandLine<C>, C>* CExpressionOperandLine<C>::LoneNear()
{
    if (this->children_.size() != 1 || this->conditionedChild_)
        return nullptr;
    COperandLine<C>& child = *this->children_.front();
    // The cast is remembered for the child's address, a failed one included, so it is not repeated
    // for each line. Negation is asked anew each time.
    if (nearLookedAt_ != &child) {
        nearLookedAt_ = &child;
        near_ = dynamic_cast<CNearOperand<COperandLine<C>, C>*>(&child);
    }
    return child.IsNegated() ? nullptr : near_;
}

template <typename C>
std::size_t CExpressionOperandLine<C>::NearFirstCandidate(std::basic_string_view<typename C::CharType> text,
                                                          bool caseSensitive)
{
    // A line the NEAR decides false leaves the one child with the raw result false, as the line before.
    CNearOperand<COperandLine<C>, C>* near = LoneNear();
    return near ? near->FirstCandidate(text, caseSensitive) : ILineScreen::kNoScreen;
}

template <typename C>
bool CExpressionOperandLine<C>::NearRejectsUnfolded(const String& text)
{
    CNearOperand<COperandLine<C>, C>* near = LoneNear();
    if (!near || !near->RejectsUnfolded(text))
        return false;
    COperandLine<C>& child = *this->children_.front();
    // What Evaluate's walk leaves: the one child holds the raw result false.
    child.SetRawResult(false);
    return true;
}

template <typename C>
const CFoldScreen<C>* CExpressionOperandLine<C>::FoldScreen(const CTermPrefilter<C>& prefilter)
{
    // The flag tells "not tried yet" from "tried and not usable", so a failed attempt is not
    // repeated. The screen has to cover every term: one left out could let a line that holds it be
    // rejected.
    if (!foldScreenChecked_) {
        foldScreenChecked_ = true;
        if (prefilter.SearchesEachTerm()) {
            auto screen = std::make_shared<const CFoldScreen<C>>(prefilter.SearchTexts());
            if (screen->IsUsable())
                foldScreen_ = std::move(screen);
        }
    }
    return foldScreen_.get();
}

// Leaves what a walk leaves when it stops at a required first term: that child is lowered, and the
// later ones, which the walk would not reach, keep their raw results.
template <typename C>
void CExpressionOperandLine<C>::RejectByLead()
{
    allRaised_ = true;
    this->children_.front()->SetRawResult(false);
}

template <typename C>
void CExpressionOperandLine<C>::Reset()
{
    Base::Reset();
    // The list in raised_ is no longer relied on after a reset; the next lowering goes over the
    // walked range.
    allRaised_ = true;
}

// Walks the children from left to right and joins their results. An OR child that holds sets the
// state true; an AND child replaces the state unless it is already false. So for OR-joined a true
// followed by AND-joined b false the result is false. If no child sets the state, as when all OR
// children fail, the result is false too. With store off the children stay unchanged, which lets
// BuildPrefilter make a trial walk.
template <typename C>
template <typename RawResult>
typename CExpressionOperandLine<C>::Decision CExpressionOperandLine<C>::Decide(RawResult&& rawResult, bool store)
{
    // Nested expressions and children with conditions must see every line, so their node is walked
    // to the end even when the result is already clear.
    const bool evaluateAll = this->compositeChild_ || this->conditionedChild_;
    std::optional<bool> state;
    bool seenOr = false;
    bool rangeAlive = true;
    std::size_t walked = 0;
    for (const auto& child : this->children_) {
        ++walked;
        const bool raw = rawResult(*child);
        const bool holds = (store ? child->SetRawResult(raw) : raw) != child->IsNegated();
        if (Base::IsOrJoined(*child)) {
            seenOr = true;
            if (holds)
                state = true;
            continue;
        }
        // An empty state does not compare equal to false, so the first AND child always sets it.
        const bool wasFalse = state == false;
        if (!wasFalse)
            state = holds;
        if (rangeAlive && child->HasConditions() && !child->IsActive() && !child->IsNegated())
            rangeAlive = false;
        if ((!holds || wasFalse) && !evaluateAll)
            break;
    }
    // The node can be retired when a required child, not negated, has gone inactive under its
    // conditions and the walk met no OR child that could still hold.
    return {state == true, !rangeAlive && !seenOr, walked};
}

// Builds the line node's screens, provided every child is a plain-text term without conditions;
// one child of another kind means no prefilter at all. The checked flag is set first, so that a
// null outcome is remembered as well, and prefilter_ is set last, when all that goes with it is
// complete.
template <typename C>
const CTermPrefilter<C>* CExpressionOperandLine<C>::BuildPrefilter()
{
    using PlainText = CTextOperand<COperandLine<C>, CPlainTextEngine<C, CPlainTextFind<C>>, C>;
    prefilterChecked_ = true;
    if (this->children_.empty())
        return nullptr;
    auto prefilter = std::make_shared<CTermPrefilter<C>>();
    bool anyOfTerms = true;
    for (std::size_t i = 0; i < this->children_.size(); ++i) {
        auto& child = *this->children_[i];
        auto* term = dynamic_cast<PlainText*>(&child);
        if (!term || child.HasConditions())
            return nullptr;
        prefilter->Add(term->GetEngine().GetSearchText(), static_cast<std::uint32_t>(i));
        anyOfTerms = anyOfTerms && Base::IsOrJoined(child) && !child.IsNegated();
    }
    anyOfTerms_ = anyOfTerms;
    // The children have no line conditions: the walk with every raw result false is the same on every
    // line, and changes nothing but the children's raw results.
    withoutTerms_ = Decide([](COperandLine<C>&) { return false; }, false);
    // The first term can lead only if it is required, not negated and not empty: its absence then
    // settles the line as false, whatever the other terms do. In a AND b, a line without a needs
    // no search for b.
    auto& first = *this->children_.front();
    if (const String& searchText = dynamic_cast<PlainText&>(first).GetEngine().GetSearchText();
        !Base::IsOrJoined(first) && !first.IsNegated() && !searchText.IsEmpty()) {
        auto lead = std::make_shared<LeadScreens>();
        lead->term.Add(searchText, 0);
        if (CFoldScreen<C> fold({searchText}); fold.IsUsable())
            lead->fold.emplace(std::move(fold));
        lead_ = std::move(lead);
    }
    prefilter_ = std::move(prefilter);
    return prefilter_.get();
}

// Gives the stored result once there is one, else the result as the children stand now. The first
// true OR child makes it true, the first false AND child makes it false, and the negation comes
// last: for NOT (a OR b) with neither found yet, the inner value is false and the result true.
// This provisional value may still change with later lines.
template <typename C>
bool CExpressionOperandFile<C>::GetResult()
{
    if (this->IsEvaluated())
        return Base::GetResult();
    bool decided = false;
    bool value = true;
    for (const auto& child : this->children_) {
        if (Base::IsOrJoined(*child)) {
            if (child->GetResult()) {
                decided = true;
                break;
            }
            continue;
        }
        decided = true;
        if (!child->GetResult()) {
            value = false;
            break;
        }
    }
    return (decided && value) != this->IsNegated();
}

template <typename C>
bool CExpressionOperandFile<C>::Evaluate(const LinePtr& line, const String& text)
{
    // A real walk may change the children, so the next line without terms must be walked once more
    // before the shortcut in EvaluateWithoutTerms applies again.
    walkedWithoutTerms_ = false;
    if (!this->TakesPart(*line))
        return false;
    const bool reevaluate = line->GetFlag() && this->containsNear_;
    return Walk(line.get(), reevaluate, [&](COperandFile<C>& child) { return child.Evaluate(line, text); });
}

template <typename C>
void CExpressionOperandFile<C>::EvaluateWithoutTerms()
{
    // Without NEAR and line conditions no child is asked again or tested against the line, and the walk
    // changes no child: what it may change in the node it has changed the first time.
    if (walkedWithoutTerms_)
        return;
    // The line is null here, so no child may have conditions: Walk would hand the null line to
    // TestConditions. BuildScreens gives no screens to a node with such a child.
    if (this->IsActive())
        Walk(nullptr, false, [](COperandFile<C>&) { return false; });
    walkedWithoutTerms_ = true;
}

// Takes one line into the file's result. Children not yet decided are evaluated, those whose range
// has passed are settled, and the node stores its own result as soon as it is certain. It returns
// true only when the node is decided and its result is true, so an open result counts as false.
template <typename C>
template <typename EvaluateChild>
bool CExpressionOperandFile<C>::Walk(INTERNAL_IFC::ISearchLine* line, bool reevaluate, EvaluateChild&& evaluate)
{
    // A decided node is walked again only for a NEAR that needs it, or to follow its children's
    // conditions until their ranges have passed.
    if (this->IsEvaluated() && !reevaluate && !this->conditionedChild_)
        return GetResult();
    bool allDecided = true;
    bool seenFalse = false;
    std::size_t finished = 0;
    for (const auto& child : this->children_) {
        bool accepted = true;
        bool inRange = true;
        if (this->conditionedChild_ && child->HasConditions())
            accepted = child->GetOperator()->TestConditions(line, &inRange);
        // Read before the block below may settle the child, so a child settled there is not taken
        // as decided earlier in this pass.
        const bool decidedBefore = child->IsEvaluated();
        const bool settledFalse = decidedBefore && !child->GetResult();
        seenFalse = seenFalse || settledFalse;
        // Counts the children from which nothing more can come. One that is decided true and still
        // in range is not counted, so it keeps the node active.
        if (!inRange || settledFalse) {
            ++finished;
            // A child whose range is passed keeps what it has: what waits in it is decided first.
            if (!child->IsEvaluated()) {
                child->Complete();
                if (!child->IsEvaluated())
                    child->SetResult(child->GetResult());
            }
        }
        if (decidedBefore && !reevaluate)
            continue;
        if (accepted && evaluate(*child)) {
            if (!child->IsEvaluated())
                child->SetRawResult(true);
            // One true child is enough to decide a negated OR: with a found, NOT (a OR b) can no
            // longer become true.
            if (this->hasOr_ && this->IsNegated() && child->GetResult())
                this->SetRawResult(true);
        }
        allDecided = allDecided && child->IsEvaluated();
    }
    // Without OR a single false child settles the node, though others are still open: for a AND b,
    // with a settled as false, b no longer matters. With OR all children have to be decided.
    if (!this->IsEvaluated() && (allDecided || (seenFalse && !this->hasOr_)))
        this->SetResult(GetResult());
    if (finished == this->children_.size())
        this->Deactivate();
    return this->IsEvaluated() && GetResult();
}

// True is a definite answer, that no term occurs; false may also mean that the node has no
// screens.
template <typename C>
bool CExpressionOperandFile<C>::HoldsNoTerm(const String& text)
{
    const Screens* screens = GetScreens();
    return screens && !screens->terms.MayHoldAny(text);
}

// Works on text not yet folded and, unlike the line node's method of this name, changes no result;
// EvaluateWithoutTerms does the walk for such a line.
template <typename C>
bool CExpressionOperandFile<C>::RejectsUnfolded(const String& text)
{
    const Screens* screens = GetScreens();
    return screens && screens->fold && !screens->fold->MayHoldAny(text);
}

template <typename C>
std::size_t CExpressionOperandFile<C>::FirstCandidate(std::basic_string_view<typename C::CharType> text,
                                                      bool caseSensitive)
{
    // Skips nothing until the screens have been looked for, as in the line node.
    if (!screensChecked_)
        return 0;
    if (!screens_)
        return ILineScreen::kNoScreen;
    if (caseSensitive)
        return screens_->terms.FirstCandidate(text);
    return screens_->fold ? screens_->fold->FirstCandidate(text) : ILineScreen::kNoScreen;
}

// Makes the term and fold screens together, under the same demand as the line node's prefilter:
// plain-text children without conditions. Conditions on the node itself rule them out here as
// well. A null outcome is remembered through the flag set first.
template <typename C>
auto CExpressionOperandFile<C>::BuildScreens() -> const Screens*
{
    using PlainText = CTextOperand<COperandFile<C>, CPlainTextEngine<C, CPlainTextFind<C>>, C>;
    screensChecked_ = true;
    if (this->children_.empty() || this->HasConditions())
        return nullptr;
    auto screens = std::make_shared<Screens>();
    for (std::size_t i = 0; i < this->children_.size(); ++i) {
        auto& child = *this->children_[i];
        auto* term = dynamic_cast<PlainText*>(&child);
        if (!term || child.HasConditions())
            return nullptr;
        screens->terms.Add(term->GetEngine().GetSearchText(), static_cast<std::uint32_t>(i));
    }
    if (screens->terms.SearchesEachTerm()) {
        if (CFoldScreen<C> fold(screens->terms.SearchTexts()); fold.IsUsable())
            screens->fold.emplace(std::move(fold));
    }
    screens_ = std::move(screens);
    return screens_.get();
}

// The template bodies are visible only in this source, so each pairing of mode and character width
// used elsewhere must be instantiated here; one left out fails at link time.
template class CExpressionOperand<COperandLine<CCharFuncA>, CExpressionOperandLine<CCharFuncA>>;
template class CExpressionOperand<COperandLine<CCharFuncW>, CExpressionOperandLine<CCharFuncW>>;
template class CExpressionOperandLine<CCharFuncA>;
template class CExpressionOperandLine<CCharFuncW>;
template class CExpressionOperand<COperandFile<CCharFuncA>, CExpressionOperandFile<CCharFuncA>>;
template class CExpressionOperand<COperandFile<CCharFuncW>, CExpressionOperandFile<CCharFuncW>>;
template class CExpressionOperandFile<CCharFuncA>;
template class CExpressionOperandFile<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION
