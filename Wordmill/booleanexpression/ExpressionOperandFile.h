#pragma once
// The expression operand in file mode: one expression is decided for a whole file. A term that occurs
// on any line counts, and NOT means that it occurs nowhere. The node keeps its children's results from
// line to line (a child that matched stays matched for the rest of the file) and settles its own
// result as soon as it can no longer change, or at the end of the file.
//
// What the file-mode engine does with its root: Reset before each file; for every line Evaluate and
// then GetLineStatus while the root is active and not settled false; at the end of the file Complete,
// then SetResult with the root's own GetResult; the file matches when the root is evaluated and its
// GetResult is true. A line waiting for its verdict may be let go once it lies more than the root's
// GetReach behind the running position.

#include <memory>
#include <optional>
#include <string_view>

#include "Wordmill/booleanexpression/ExpressionOperand.h"
#include "Wordmill/booleanexpression/TermPrefilter.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CExpressionOperandFile final : public CExpressionOperand<COperandFile<C>, CExpressionOperandFile<C>> {
    using Base = CExpressionOperand<COperandFile<C>, CExpressionOperandFile<C>>;

public:
    using typename Base::LinePtr;
    using typename Base::String;

    explicit CExpressionOperandFile(const CStringW& id) : Base(id) {}
    CExpressionOperandFile(const CExpressionOperandFile& other) = default;

    // Settled: the stored result. Undecided: the fold of the children, true when one OR-joined child
    // is true or when there are AND-joined children and all are true.
    bool GetResult() override;
    // The node's verdict on the file so far: its result once settled, false while undecided.
    bool Evaluate(const LinePtr& line, const String& text) override;

    // Of a node of plain-text terms without line conditions: true when text holds none of them. Such
    // a line needs no search: no term is found and no hit recorded, and EvaluateWithoutTerms does the
    // rest of what Evaluate would. False for a node of other children.
    bool HoldsNoTerm(const String& text);
    // As HoldsNoTerm, of a line whose text is not folded yet while matching ignores case.
    bool RejectsUnfolded(const String& text);
    // Of text that holds many lines, each followed by its line end, not folded: an offset such that a
    // line of it that ends below it is one HoldsNoTerm (caseSensitive) or RejectsUnfolded turns away.
    // text.size() when no line holds a term; 0 while the screens are not built;
    // ILineScreen::kNoScreen when the node has no such screen, for good.
    std::size_t FirstCandidate(std::basic_string_view<typename C::CharType> text, bool caseSensitive);
    // What Evaluate does with a line that HoldsNoTerm: a child settled on an earlier line may settle
    // the node now. A second such line in a row changes nothing and costs no walk.
    void EvaluateWithoutTerms();

    // The operations that may change what the children hold, and so what EvaluateWithoutTerms finds.
    LineStatus::Enum GetLineStatus(const LinePtr& line, const String& text) override
    {
        walkedWithoutTerms_ = false;
        return Base::GetLineStatus(line, text);
    }
    bool TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart) override
    {
        walkedWithoutTerms_ = false;
        return Base::TrackHits(line, text, position, windowStart);
    }
    void Reset() override
    {
        walkedWithoutTerms_ = false;
        Base::Reset();
    }
    void ClearFound() override
    {
        walkedWithoutTerms_ = false;
        Base::ClearFound();
    }
    void Complete() override
    {
        walkedWithoutTerms_ = false;
        Base::Complete();
    }
    bool SetRawResult(bool result) override
    {
        walkedWithoutTerms_ = false;
        return Base::SetRawResult(result);
    }
    // The screens, forgotten when the children are taken.
    void ForgetScreens()
    {
        screens_.reset();
        screensChecked_ = false;
        walkedWithoutTerms_ = false;
    }

private:
    // The walk over the children that Evaluate makes; evaluate asks one child about the line.
    template <typename EvaluateChild>
    bool Walk(INTERNAL_IFC::ISearchLine* line, bool reevaluate, EvaluateChild&& evaluate);

    // Built on the first line, when the children are final; read-only, shared by copies of the tree.
    struct Screens {
        CTermPrefilter<C> terms;
        std::optional<CFoldScreen<C>> fold;
    };
    const Screens* GetScreens() { return screensChecked_ ? screens_.get() : BuildScreens(); }
    const Screens* BuildScreens();

    std::shared_ptr<const Screens> screens_;
    bool screensChecked_ = false;
    // The last operation was EvaluateWithoutTerms: another one would find the children as they are.
    bool walkedWithoutTerms_ = false;
};

extern template class CExpressionOperand<COperandFile<CCharFuncA>, CExpressionOperandFile<CCharFuncA>>;
extern template class CExpressionOperand<COperandFile<CCharFuncW>, CExpressionOperandFile<CCharFuncW>>;
extern template class CExpressionOperandFile<CCharFuncA>;
extern template class CExpressionOperandFile<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION
