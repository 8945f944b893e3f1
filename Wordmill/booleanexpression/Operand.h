#pragma once
// The bases of every node of a compiled search expression. COperand<C> holds what every node has (its
// NOT flag, stored result, activity, id and the operator that joins it to its left neighbour) and
// fixes the order of the node operations; a node derives from one of two mode bases:
//   COperandLine<C>  trees that decide each line by itself;
//   COperandFile<C>  trees that decide a whole file from the lines seen so far.
// C is the character-function class of the tree's width (CharFunc.h).
//
// The mode bases also keep the hit records that a NEAR measures: a text operand's hits on the current
// line (line mode) or on the lines of the proximity window (file mode). Inner nodes override the
// tracking and collecting operations and pass them down to their leaves.
//
// The per-line path: the line and the text are borrowed all the way down; a line on which an operand
// finds nothing costs it no allocation and no reference count.
//
// Ownership: a node owns its children through std::shared_ptr and shares its operator. Copies (Clone)
// take the flags, the id and the same operator; the hit records are never copied. Threads: a tree is
// evaluated by one thread at a time; no locks.

#include <list>
#include <memory>
#include <optional>

#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/Keyword.h"
#include "Wordmill/booleanexpression/OperandBase.h"
#include "Wordmill/booleanexpression/ProximityMgr.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/Hits.h"
#include "wordmill/SearchLine.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class COperand : public INTERNAL_IFC::IOperandBase {
public:
    using CharFunc = C;
    using String = typename C::StringType;
    using LinePtr = std::shared_ptr<INTERNAL_IFC::ISearchLine>;

    COperand& operator=(const COperand&) = delete;

    bool IsNegated() override { return negated_; }
    bool IsEvaluated() override { return evaluated_; }
    bool SetRawResult(bool result) override
    {
        evaluated_ = true;
        rawResult_ = result;
        return result;
    }
    bool SetResult(bool result) override { return SetRawResult(negated_ ? !result : result); }
    bool GetResult() override { return negated_ ? !rawResult_ : rawResult_; }
    void Reset() override
    {
        evaluated_ = false;
        rawResult_ = false;
        active_ = true;
    }
    bool IsActive() override { return active_; }
    // KeywordType::None for an operand without an operator (a root).
    int GetOperatorType() override { return operator_ ? operator_->GetType() : KeywordType::None; }
    COperator* GetOperator() override { return operator_.get(); }
    void Complete() override {}

    virtual std::shared_ptr<INTERNAL_IFC::IOperandBase> Clone() = 0;
    // Whether the operand matches the line (line mode) or the file so far (file mode), before its own
    // negation. text is the line's text as the engine prepared it (folded unless case-sensitive).
    virtual bool Evaluate(const LinePtr& line, const String& text) = 0;
    // Records the operand's hits on the line for a NEAR above it; position is the line's offset and
    // windowStart the earliest end of a record that file mode still keeps. True when the line brought
    // hits.
    virtual bool TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart) = 0;
    // Adds the combinations of the recorded hits to the target; false when there are none to add.
    virtual bool CollectHits(CProximityMgr& target) = 0;
    virtual std::shared_ptr<INTERNAL_IFC::ISearchTerm> GetSearchTerm() { return {}; }
    virtual LineStatus::Enum GetLineStatus(const LinePtr& line, const String& text) = 0;
    virtual bool ContainsNear() { return false; }
    // Stores the operator; returns whether it carries line conditions.
    virtual bool SetOperator(std::shared_ptr<COperator> joiningOperator)
    {
        operator_ = std::move(joiningOperator);
        hasConditions_ = operator_ && operator_->HasConditions();
        return hasConditions_;
    }
    virtual bool HasPhrase() { return false; }

    // Borrowed; null for inner nodes.
    virtual INTERNAL_IFC::ISearchTerm* SearchTermOrNull() { return nullptr; }
    // Whether one combination of the operand's hits may hold several hits (a NEAR, an AND group): a
    // NEAR over it must then keep its hits longer (NearOperand.h).
    virtual bool FormsCombinations() { return false; }
    // File mode: how far (in characters) behind the current line's offset the subtree may still
    // confirm a hit, so how long a line waiting for its verdict must be kept.
    virtual LONGLONG GetReach() { return 0; }

    void SetNegated(bool negated) { negated_ = negated; }
    bool HasConditions() const { return hasConditions_; }
    const CStringW& GetId() const { return id_; }

protected:
    explicit COperand(const CStringW& id) : id_(id) {}
    COperand(const COperand&) = default;

    // The tests that every operation begins with: an inactive operand takes no part; one with line
    // conditions takes part only on lines they accept, and becomes inactive once its range is passed.
    // Always inlined: the explicit instantiations below would otherwise keep it a call on every line.
    [[gnu::always_inline]] bool TakesPart(INTERNAL_IFC::ISearchLine& line)
    {
        return active_ && (!hasConditions_ || TakesPartByConditions(line));
    }
    void Deactivate() { active_ = false; }

private:
    [[gnu::noinline]] bool TakesPartByConditions(INTERNAL_IFC::ISearchLine& line)
    {
        bool inRange = true;
        const bool accepted = operator_->TestConditions(&line, &inRange);
        if (!inRange) {
            active_ = false;
            return false;
        }
        return accepted;
    }

    bool negated_ = false;
    bool evaluated_ = false;
    bool rawResult_ = false;
    bool hasConditions_ = false;
    bool active_ = true;
    CStringW id_;
    std::shared_ptr<COperator> operator_;
};

// Line mode: the hits of the current line.
template <typename C>
class COperandLine : public COperand<C> {
public:
    using typename COperand<C>::LinePtr;
    using typename COperand<C>::String;
    static constexpr bool kFileMode = false;

    // The leaves' tracking: the operand's hits on this line, or nothing when the line brought none.
    bool TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart) override;
    bool CollectHits(CProximityMgr& target) override;
    // What a leaf's TrackHits leaves after a line that holds none of its hits.
    void ForgetHits() { record_.reset(); }

protected:
    explicit COperandLine(const CStringW& id) : COperand<C>(id) {}
    // The hit records start empty.
    COperandLine(const COperandLine& other) : COperand<C>(other) {}

    // Inner nodes: what their last TrackHits gave. An operand whose last TrackHits was false has
    // nothing to collect, whatever earlier lines brought.
    void SetTracked(bool tracked) { tracked_ = tracked; }
    bool WasTracked() const { return tracked_; }

private:
    std::optional<CProximityHitList> record_;
    std::shared_ptr<CTextLineHits> buffer_;
    bool tracked_ = false;
};

// File mode: the hits of the lines in the proximity window, oldest first.
template <typename C>
class COperandFile : public COperand<C> {
public:
    using typename COperand<C>::LinePtr;
    using typename COperand<C>::String;
    static constexpr bool kFileMode = true;

    void Reset() override
    {
        COperand<C>::Reset();
        records_.clear();
    }
    // The leaves' tracking: drops the records that ended before windowStart, then adds this line's.
    bool TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart) override;
    bool CollectHits(CProximityMgr& target) override;

protected:
    explicit COperandFile(const CStringW& id) : COperand<C>(id) {}
    COperandFile(const COperandFile& other) : COperand<C>(other) {}

    // Inner nodes: file mode keeps records across lines, so there is nothing to forget.
    void SetTracked(bool) {}
    bool WasTracked() const { return true; }

private:
    // One line's hits and their combinations, made once.
    struct Record {
        CProximityHitList hits;
        CProximityMgr::Combos combos;
    };

    std::list<Record> records_;
};

extern template class COperand<CCharFuncA>;
extern template class COperand<CCharFuncW>;
extern template class COperandLine<CCharFuncA>;
extern template class COperandLine<CCharFuncW>;
extern template class COperandFile<CCharFuncA>;
extern template class COperandFile<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION
