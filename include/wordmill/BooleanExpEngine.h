#pragma once
// The further views of the boolean expression engines, reached from an IExpressionEngine by a dynamic
// cast: tracking of found terms, the top-level operands, early stopping, visiting the compiled tree
// and the engine's own match criteria.
//
// Ownership: every pointer these views hand out is borrowed from the engine; it stays valid while the
// engine lives and its expression is not replaced. The criteria are shared with the engine's clones.
//
// Threads: as the engine itself: one thread at a time.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <vector>

namespace INTERNAL_IFC {

class IBooleanExpressionVisitor;
class IMatchCriteria;
class IOperandBase;

class ITrackPositiveSearch {
public:
    virtual ~ITrackPositiveSearch() = default;
    // A term of the current tree matched since the last ClearFound.
    virtual bool IsFound() = 0;
    virtual void ClearFound() = 0;
};

// Line-mode engines only.
class IMultiTermExprEngine {
public:
    virtual ~IMultiTermExprEngine() = default;
    // Appends the direct children of the 16-bit tree's root to out and returns their number.
    virtual int GetTopLevelOperands(std::vector<IOperandBase*>* out) = 0;
};

class ILimitExprEngine {
public:
    virtual ~ILimitExprEngine() = default;
    // False once further lines of this file can change nothing: the line ranges of the expression
    // are passed or, in file mode, the file is settled as not matching.
    virtual bool ShouldContinue() = 0;
};

class IExpressionQuery {
public:
    virtual ~IExpressionQuery() = default;
    // Hands the 16-bit tree's root to the visitor's VisitExpression.
    virtual void Accept(IBooleanExpressionVisitor* visitor) = 0;
};

class IBooleanExpEngine {
public:
    virtual ~IBooleanExpEngine() = default;
    // The engine's own criteria object, shared with its clones and operands.
    virtual std::shared_ptr<IMatchCriteria> GetMatchCriteria() = 0;
    // The root of the 16-bit tree.
    virtual IOperandBase* GetRootExpression() = 0;
    // The expression holds no operand.
    virtual bool IsEmpty() = 0;
};

}  // namespace INTERNAL_IFC
