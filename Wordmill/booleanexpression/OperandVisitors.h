#pragma once
// The visitors of compiled expression trees: after parsing, an expression node sets the default hit
// status of every term below it (CDefaultHitStatusVisitor) and finds the largest NEAR distance
// (CNearMaxDistanceVisitor); the text of a composite operand is rebuilt by CToStringVisitor; and after
// a match the engines collect the terms whose hits are to be removed (CExtractTermListVisitor, or
// CTermPlaces for the terms a line holds hits of).
//
// Threads: one visitor serves one walk on the thread that runs it; none takes a lock.

#include <utility>
#include <vector>

#include "Wordmill/booleanexpression/OperandBase.h"
#include "platform/CString.h"
#include "wordmill/Hits.h"

namespace BOOLEANEXPRESSION {

// Terms outside any NEAR get the status given; both sides of a NEAR get Provisional; the left side of
// a NOT NEAR gets Confirmed and its right side Excluded. A nested NEAR applies its own rule and
// restores the outer status after it.
class CDefaultHitStatusVisitor final : public INTERNAL_IFC::IBooleanExpressionVisitor {
public:
    explicit CDefaultHitStatusVisitor(int status) : status_(status) {}

    void VisitNear(INTERNAL_IFC::IOperandNear* operand) override;
    void VisitExpression(INTERNAL_IFC::IOperandExpression* operand) override;
    void VisitText(INTERNAL_IFC::IOperandText* operand) override;

private:
    int status_;
};

// The largest distance of the NEAR operands that are not inside another NEAR; 0 without any.
class CNearMaxDistanceVisitor final : public INTERNAL_IFC::IBooleanExpressionVisitor {
public:
    void VisitNear(INTERNAL_IFC::IOperandNear* operand) override;
    void VisitExpression(INTERNAL_IFC::IOperandExpression* operand) override;
    void VisitText(INTERNAL_IFC::IOperandText*) override {}

    int GetMaxDistance() const { return maxDistance_; }

private:
    int maxDistance_ = 0;
};

// The expression text of a subtree. The node the walk starts on gets no parentheses; a node below
// gets them when two of its children produced text and some node above it has more than one child.
class CToStringVisitor final : public INTERNAL_IFC::IBooleanExpressionVisitor {
public:
    explicit CToStringVisitor(bool withIds) : withIds_(withIds) {}

    void VisitNear(INTERNAL_IFC::IOperandNear* operand) override;
    void VisitExpression(INTERNAL_IFC::IOperandExpression* operand) override;
    void VisitText(INTERNAL_IFC::IOperandText* operand) override;

    const CStringW& GetText() const { return text_; }

private:
    void AppendOperands(INTERNAL_IFC::IOperandBase* node, const std::vector<INTERNAL_IFC::IOperandBase*>& children);

    int depth_ = 0;
    CStringW text_;
    bool withIds_;
};

// The indexes of the search terms whose hits are to be removed after a match: with skipMatched, every
// term below a node that did not match or is negated, and every unmatched term; terms below a NEAR
// never (the NEAR manages its hits through their statuses).
class CExtractTermListVisitor final : public INTERNAL_IFC::IBooleanExpressionVisitor {
public:
    explicit CExtractTermListVisitor(bool skipMatched) : skipMatched_(skipMatched) {}

    void VisitNear(INTERNAL_IFC::IOperandNear*) override {}
    void VisitExpression(INTERNAL_IFC::IOperandExpression* operand) override;
    void VisitText(INTERNAL_IFC::IOperandText* operand) override;

    const std::vector<int>& GetTermIndexes() const { return termIndexes_; }
    // Ready for another walk with the same setting.
    void Clear() { termIndexes_.clear(); }

private:
    bool skipMatched_;
    std::vector<int> termIndexes_;
};

// Where each term stands in one tree, so that after a match the terms outside it are found among the
// terms whose hits a line holds, at the cost of those hits rather than of every term of the tree. It
// answers as CExtractTermListVisitor(true) over the same tree, restricted to those terms.
//
// Ownership: borrows the tree, which must outlive it and keep its shape; rebuild it for a new tree.
class CTermPlaces final {
public:
    explicit CTermPlaces(INTERNAL_IFC::IOperandExpression* root);
    CTermPlaces(const CTermPlaces&) = delete;
    CTermPlaces& operator=(const CTermPlaces&) = delete;

    INTERNAL_IFC::IOperandExpression* Root() const { return root_; }
    // The indexes, once each, of the terms of hits that took no part in the match: their operand did
    // not hold, or a node above it did not hold or is negated. Terms below a NEAR only are never
    // named. out is cleared first.
    void TermsOutsideMatch(const CTextLineHits& hits, std::vector<int>& out) const;

private:
    static constexpr int kNoNode = -1;

    struct Node {
        INTERNAL_IFC::IOperandBase* operand;
        int parent;
    };
    // A text operand of the term: its base and the node it stands in.
    struct Place {
        INTERNAL_IFC::IOperandBase* operand;
        int parent;
    };
    class CCollector;

    bool IsOutside(const Place& place) const;

    INTERNAL_IFC::IOperandExpression* root_;
    std::vector<Node> nodes_;
    // By term index.
    std::vector<std::pair<int, Place>> places_;
};

// One operand as written in an expression: its modifiers, a blank, and its text (in parentheses when
// it has modifiers and more than one child).
CStringW FormatOperandText(INTERNAL_IFC::IOperandBase* operand, bool withIds);

}  // namespace BOOLEANEXPRESSION
