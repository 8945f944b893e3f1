#pragma once
// The interfaces of a compiled search expression: every node implements IOperandBase; each kind of
// node also offers the view that its visitors work with (IOperandExpression for expression nodes,
// IOperandNear for NEAR operands, IOperandText for text operands), and IBooleanExpressionVisitor walks
// a tree through them. The host can walk a compiled tree with its own visitor.
//
// Ownership: nodes own their children through std::shared_ptr; every raw pointer handed out here is
// borrowed and valid as long as the tree. Threads: a tree is used by one thread at a time; no locks.
//
// The order of the operations in each interface is fixed (it is the virtual table's order); the
// borrowing accessors after the last slot are the library's own.

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/SearchTerms.h"

namespace BOOLEANEXPRESSION {
class COperator;
}  // namespace BOOLEANEXPRESSION

// What IOperandBase::GetType answers.
namespace OperandType {
inline constexpr int Text = 1;
inline constexpr int Composite = 2;  // an expression node or a NEAR operand
}  // namespace OperandType

// What IOperandText::GetSearchType answers.
namespace SearchType {
inline constexpr int PlainText = 1;
inline constexpr int Wildcard = 2;
inline constexpr int WholeWord = 3;
inline constexpr int DosExpression = 4;
inline constexpr int RegularExpression = 5;
inline constexpr int Like = 6;
}  // namespace SearchType

namespace INTERNAL_IFC {

class IBooleanExpressionVisitor;

class IOperandBase {
public:
    virtual ~IOperandBase() = default;
    // The operand as written in an expression; withIds puts the operand ids of the text operands
    // into hit markers.
    virtual CStringW GetText(bool withIds) = 0;
    // Appends the children; returns their number.
    virtual int GetChildren(std::vector<IOperandBase*>& children) = 0;
    virtual int GetChildCount() = 0;
    // An OperandType.
    virtual int GetType() = 0;
    virtual bool IsNegated() = 0;
    // Some text operand in it matched a line since the last ClearFound.
    virtual bool IsFound() = 0;
    virtual void ClearFound() = 0;
    // A result is stored for the current scope (the line in line mode, the file so far in file mode).
    virtual bool IsEvaluated() = 0;
    // Stores the result before negation; returns it.
    virtual bool SetRawResult(bool result) = 0;
    // Stores the result so that GetResult returns it.
    virtual bool SetResult(bool result) = 0;
    // The stored result, negated when the operand is.
    virtual bool GetResult() = 0;
    // Ready for the next file: nothing stored, active again.
    virtual void Reset() = 0;
    // False once a line range of the operand is passed; only Reset re-arms it.
    virtual bool IsActive() = 0;
    // The KeywordType of the operator's main keyword; only for an operand that has an operator.
    virtual int GetOperatorType() = 0;
    // Null for a root.
    virtual BOOLEANEXPRESSION::COperator* GetOperator() = 0;
    virtual void Accept(IBooleanExpressionVisitor* visitor) = 0;
    // The end of the scope: decides what waits for later lines.
    virtual void Complete() = 0;
};

class IOperandExpression {
public:
    virtual ~IOperandExpression() = default;
    // Appends the children; returns their number.
    virtual int GetOperands(std::vector<IOperandBase*>& operands) = 0;

    // The node this view belongs to.
    virtual IOperandBase* GetBase() = 0;
};

class IOperandNear {
public:
    virtual ~IOperandNear() = default;
    // Returns 0.
    virtual int GetOperands(IOperandBase** left, IOperandBase** right) = 0;
    virtual bool IsRightNegated() = 0;
    virtual int GetDistance() = 0;

    virtual IOperandBase* GetBase() = 0;
};

class IOperandText {
public:
    virtual ~IOperandText() = default;
    // In characters of the tree's width (bytes of the ANSI text in an 8-bit tree).
    virtual int GetTermLength() = 0;
    virtual CStringW GetTerm() = 0;
    virtual bool IsQuoted() = 0;
    // A SearchType.
    virtual int GetSearchType() = 0;
    // Shares ownership with the operand's owners; empty once none is left.
    virtual std::shared_ptr<IOperandText> GetShared() = 0;
    // Whether the term occurs in the text as given (not folded); records nothing. *distance (when not
    // null) receives 0, or the edit distance of a LIKE term.
    virtual bool IsMatch(const CStringW& text, int* distance) = 0;
    // The status that hits of the term recorded from now on start with.
    virtual void SetHitStatus(int status) = 0;
    virtual std::shared_ptr<ISearchTerm> GetSearchTerm() = 0;
    // Shown instead of the term from now on, exactly as given.
    virtual void SetDisplayText(const CStringW& text) = 0;

    virtual IOperandBase* GetBase() = 0;
    // The term of GetSearchTerm, borrowed: valid while the operand lives; null without one.
    virtual ISearchTerm* BorrowSearchTerm() = 0;
};

class IBooleanExpressionVisitor {
public:
    virtual ~IBooleanExpressionVisitor() = default;
    virtual void VisitNear(IOperandNear* operand) = 0;
    virtual void VisitExpression(IOperandExpression* operand) = 0;
    virtual void VisitText(IOperandText* operand) = 0;
};

}  // namespace INTERNAL_IFC

namespace BOOLEANEXPRESSION {

// Expression nodes optimise themselves once their parse is done.
class IOperandOptimizable {
public:
    virtual ~IOperandOptimizable() = default;
    // Fixes the hit statuses of the terms below, the largest NEAR distance and, unless keepOrder, the
    // order of the children; returns whether some child may match a text with a blank in it.
    virtual bool Optimize(bool keepOrder) = 0;
};

}  // namespace BOOLEANEXPRESSION
