/*
 * Each walk passes a visitor through a compiled tree: Accept on a node leads to the Visit method
 * for its kind, and the visitor gathers its answer in its own fields. What holds only for a
 * subtree, such as the hit status, the depth or the skip flag, is saved before the descent and put
 * back after it, so one sibling's settings don't reach the next. The walks that pick terms for
 * removal, and CTermPlaces, read the results stored in the nodes, so they must run after the
 * evaluation and before a Reset.
 */
#include "Wordmill/booleanexpression/OperandVisitors.h"

#include <algorithm>

#include "Wordmill/booleanexpression/Keyword.h"
#include "common/StringUtil.h"
#include "wordmill/Hits.h"

namespace BOOLEANEXPRESSION {

namespace {

// Goes down one level only; deeper levels are reached when a child's Accept leads back into a
// Visit method that calls this again.
void VisitChildren(INTERNAL_IFC::IOperandExpression* node, INTERNAL_IFC::IBooleanExpressionVisitor* visitor)
{
    std::vector<INTERNAL_IFC::IOperandBase*> children;
    children.reserve(static_cast<std::size_t>(node->GetBase()->GetChildCount()));
    node->GetOperands(children);
    for (auto* child : children)
        child->Accept(visitor);
}

CStringW ModifierTextOf(INTERNAL_IFC::IOperandBase* operand)
{
    COperator* joining = operand->GetOperator();
    return joining ? joining->GetModifierText() : CStringW();
}

}  // namespace

void CDefaultHitStatusVisitor::VisitNear(INTERNAL_IFC::IOperandNear* operand)
{
    // Put back at the end for the siblings that follow: in a AND (b NEAR c) AND d, d would
    // otherwise get the Provisional left over from c.
    const int outer = status_;
    INTERNAL_IFC::IOperandBase* left = nullptr;
    INTERNAL_IFC::IOperandBase* right = nullptr;
    operand->GetOperands(&left, &right);
    const bool notNear = right && right->IsNegated();
    if (left) {
        status_ = notNear ? HitStatus::Confirmed : HitStatus::Provisional;
        left->Accept(this);
    }
    if (right) {
        // Set afresh, because status_ still holds the left side's value here.
        status_ = notNear ? HitStatus::Excluded : HitStatus::Provisional;
        right->Accept(this);
    }
    status_ = outer;
}

void CDefaultHitStatusVisitor::VisitExpression(INTERNAL_IFC::IOperandExpression* operand)
{
    VisitChildren(operand, this);
}

void CDefaultHitStatusVisitor::VisitText(INTERNAL_IFC::IOperandText* operand)
{
    operand->SetHitStatus(status_);
}

void CNearMaxDistanceVisitor::VisitNear(INTERNAL_IFC::IOperandNear* operand)
{
    // The sides are not visited, so a nested distance doesn't count: NEARs of 5 and 12 side by
    // side give 12, even if one of 20 stands inside the second.
    maxDistance_ = std::max(maxDistance_, operand->GetDistance());
}

void CNearMaxDistanceVisitor::VisitExpression(INTERNAL_IFC::IOperandExpression* operand)
{
    VisitChildren(operand, this);
}

void CToStringVisitor::VisitNear(INTERNAL_IFC::IOperandNear* operand)
{
    INTERNAL_IFC::IOperandBase* left = nullptr;
    INTERNAL_IFC::IOperandBase* right = nullptr;
    operand->GetOperands(&left, &right);
    std::vector<INTERNAL_IFC::IOperandBase*> sides;
    for (auto* side : {left, right})
        if (side)
            sides.push_back(side);
    AppendOperands(operand->GetBase(), sides);
}

void CToStringVisitor::VisitExpression(INTERNAL_IFC::IOperandExpression* operand)
{
    std::vector<INTERNAL_IFC::IOperandBase*> children;
    operand->GetOperands(children);
    AppendOperands(operand->GetBase(), children);
}

void CToStringVisitor::VisitText(INTERNAL_IFC::IOperandText* operand)
{
    if (auto* base = operand->GetBase())
        text_ += FormatOperandText(base, withIds_);
}

// text_ serves as the return value of every visit: a child leaves its text there, and the node
// replaces it with the joined text. For a root over a and a group of b and c, with the operator
// texts AND and OR, the group runs at depth 1 and returns "(b OR c)"; the root runs at depth 0 and
// returns "a AND (b OR c)".
void CToStringVisitor::AppendOperands(INTERNAL_IFC::IOperandBase* node,
                                      const std::vector<INTERNAL_IFC::IOperandBase*>& children)
{
    // Taken before the increment: the node's own parentheses depend on the nodes above it, not on
    // its own children.
    const int depth = depth_;
    const bool several = children.size() > 1;
    if (several)
        ++depth_;
    CStringW joinedText;
    bool joined = false;
    for (auto* child : children) {
        text_.Empty();
        child->Accept(this);
        // The operator belongs to the right-hand child, so it is written only once some text
        // stands to its left. A child without text adds neither itself nor its operator.
        if (!joinedText.IsEmpty() && !text_.IsEmpty()) {
            joined = true;
            COperator* joining = child->GetOperator();
            joinedText += FormatString(u" %s ", joining ? joining->GetText() : CStringW());
        }
        joinedText += text_;
    }
    text_.Empty();
    if (!joinedText.IsEmpty()) {
        text_ = ModifierTextOf(node);
        // A modifier applies to the whole group, so a joined group under one keeps its parentheses
        // even at the top of the text.
        const bool grouped = joined && (depth > 0 || !text_.IsEmpty());
        if (!text_.IsEmpty())
            text_ += u' ';
        text_ += grouped ? FormatString(u"(%s)", joinedText) : joinedText;
    }
    if (several)
        --depth_;
}

void CExtractTermListVisitor::VisitExpression(INTERNAL_IFC::IOperandExpression* operand)
{
    const bool outer = skipMatched_;
    INTERNAL_IFC::IOperandBase* node = operand->GetBase();
    // The flag is only ever cleared on the way down, so below such a node every term outside a
    // NEAR is listed, even one that matched.
    if (skipMatched_ && (!node->GetResult() || node->IsNegated()))
        skipMatched_ = false;
    VisitChildren(operand, this);
    skipMatched_ = outer;
}

void CExtractTermListVisitor::VisitText(INTERNAL_IFC::IOperandText* operand)
{
    if (skipMatched_ && operand->GetBase()->GetResult())
        return;
    // Once for every term of every found line: borrowed, so that no reference count is paid.
    if (auto* term = operand->BorrowSearchTerm())
        termIndexes_.push_back(term->GetIndex());
}

// Records the nodes and the text operands outside any NEAR, in the order CExtractTermListVisitor
// meets them.
class CTermPlaces::CCollector final : public INTERNAL_IFC::IBooleanExpressionVisitor {
public:
    explicit CCollector(CTermPlaces& places) : places_(places) {}

    void VisitNear(INTERNAL_IFC::IOperandNear*) override {}
    void VisitExpression(INTERNAL_IFC::IOperandExpression* operand) override
    {
        const int outer = parent_;
        // Stored before its children, so a parent's index is always smaller than theirs. Links are
        // indexes because the vector may move its elements as it grows.
        places_.nodes_.push_back({operand->GetBase(), outer});
        parent_ = static_cast<int>(places_.nodes_.size()) - 1;
        VisitChildren(operand, this);
        parent_ = outer;
    }
    void VisitText(INTERNAL_IFC::IOperandText* operand) override
    {
        if (auto* term = operand->BorrowSearchTerm())
            places_.places_.push_back({term->GetIndex(), {operand->GetBase(), parent_}});
    }

private:
    CTermPlaces& places_;
    int parent_ = kNoNode;
};

CTermPlaces::CTermPlaces(INTERNAL_IFC::IOperandExpression* root) : root_(root)
{
    CCollector collector(*this);
    collector.VisitExpression(root);
    // TermsOutsideMatch searches by binary search and expects the places of one term side by side.
    std::stable_sort(places_.begin(), places_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Gives the verdict of the top-down walk by climbing from the operand to the root; one failing or
// negated node on the way is enough.
bool CTermPlaces::IsOutside(const Place& place) const
{
    if (!place.operand->GetResult())
        return true;
    for (int node = place.parent; node != kNoNode; node = nodes_[static_cast<size_t>(node)].parent) {
        INTERNAL_IFC::IOperandBase* above = nodes_[static_cast<size_t>(node)].operand;
        if (!above->GetResult() || above->IsNegated())
            return true;
    }
    return false;
}

void CTermPlaces::TermsOutsideMatch(const CTextLineHits& hits, std::vector<int>& out) const
{
    out.clear();
    const auto byIndex = [](const std::pair<int, Place>& place, int index) { return place.first < index; };
    for (const auto& hit : hits) {
        const auto& term = hit->GetTerm();
        if (!term)
            continue;
        const int index = term->GetIndex();
        if (std::find(out.begin(), out.end(), index) != out.end())
            continue;
        // A term may stand in several places, and one outside the match is enough to name it. With
        // places for indexes 2, 4, 4, a hit of term 4 starts at the first 4 and tries the second
        // only if the first is inside.
        for (auto at = std::lower_bound(places_.begin(), places_.end(), index, byIndex);
             at != places_.end() && at->first == index; ++at) {
            if (IsOutside(at->second)) {
                out.push_back(index);
                break;
            }
        }
    }
}

// For a text operand the modifier is put in front here: modifier text NOT and text cat give "NOT
// cat".
CStringW FormatOperandText(INTERNAL_IFC::IOperandBase* operand, bool withIds)
{
    // A node's own text already carries its modifiers, with the parentheses they need.
    if (operand->GetChildCount() > 0)
        return operand->GetText(withIds);
    CStringW text = ModifierTextOf(operand);
    bool closing = false;
    if (!text.IsEmpty()) {
        text += u' ';
        if (operand->GetChildCount() > 1) {
            text += u'(';
            closing = true;
        }
    }
    text += operand->GetText(withIds);
    if (closing)
        text += u')';
    return text;
}

}  // namespace BOOLEANEXPRESSION
