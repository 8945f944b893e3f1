#pragma once
// The text operand: a leaf of a compiled expression, one search term with the operand engine of its
// kind. One template serves every kind, both modes and both widths:
//   CTextOperand<Mode, Engine, C>   Mode = COperandLine<C> or COperandFile<C>, Engine = the kind's
//                                   operand engine, held by value, C = CCharFuncA or CCharFuncW.
//
// Evaluation goes through a per-line status cache on the line's hit list, keyed by the search term's
// index, so the engine searches a line for a term at most once and records its hits once, however
// often and through whichever operation the tree asks; the operand, its copies and the operand of the
// same id in the other-width tree share the entry. On a line that does not collect hits, Evaluate
// asks the engine's direct test: no hit list, no hits, no cache entry.
//
// Ownership: held through std::shared_ptr by its parent node; shares its search term with its copies,
// its hits and the host. Threads: a tree is used by one thread at a time.

#include <concepts>
#include <memory>
#include <optional>
#include <vector>

#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/booleanexpression/Operand.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "platform/CString.h"
#include "wordmill/Error.h"
#include "wordmill/SearchTerms.h"

namespace BOOLEANEXPRESSION {

// The markers around an operand id in an expression text written with ids: the begin marker, the id,
// the end marker, then the term as displayed.
inline constexpr const WCHAR* kOperandIdMarkerBegin = u"{QKW1BF56B8}";
inline constexpr const WCHAR* kOperandIdMarkerEnd = u"{5DE44BDQKW}";

// The contract of an operand engine, for the character-function class C (String = C::StringType):
//   E(const String& term, bool quoted, const std::shared_ptr<IMatchCriteria>&,
//     const std::shared_ptr<ISearchTerm>&)   compiles the term; throws CCP_Exception when it cannot.
//   E(const E&)                              a copy for a cloned tree: what is read-only may be shared,
//                                            compiled state with per-line memory is cloned.
//   GetLineStatus(line, text)                searches the text, appends one hit per occurrence to the
//                                            line's hit list (CreateTextLineHit with the term, term id
//                                            kNoTermId) and answers LineStatus::Match or NoMatch.
//   TestLine(line, text) -> bool             the direct test: whether the term occurs; records nothing.
//   TestText(text, int* distance) -> bool    the same on a given text; distance may be null, is preset
//                                            to 0, and a LIKE engine stores its edit distance there.
//   GetTerm() -> String                      the term as the operand reports it.
//   GetSearchType() -> int                   a SearchType.
//   HasPhrase() -> bool                      whether a match may contain a blank.
//   kKeepsQuotes (optional, default true)    false for a kind that never shows its term quoted.
// text is the line's text as the engine prepared it: folded unless matching is case-sensitive.
template <typename E, typename C>
concept OperandEngine = std::copy_constructible<E> && std::constructible_from < E,
        const typename C::StringType&, bool, const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>
&, const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& >
       &&requires(E& engine, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const typename C::StringType& text,
                  int* distance)
{
    {
        engine.GetLineStatus(line, text)
        } -> std::same_as<LineStatus::Enum>;
    {
        engine.TestLine(line, text)
        } -> std::same_as<bool>;
    {
        engine.TestText(text, distance)
        } -> std::same_as<bool>;
    {
        engine.GetTerm()
        } -> std::convertible_to<typename C::StringType>;
    {
        engine.GetSearchType()
        } -> std::same_as<int>;
    {
        engine.HasPhrase()
        } -> std::same_as<bool>;
};

template <typename E>
constexpr bool KeepsQuotes()
{
    if constexpr (requires { E::kKeepsQuotes; })
        return E::kKeepsQuotes;
    else
        return true;
}

template <typename Mode, typename Engine, typename C = typename Mode::CharFunc>
class CTextOperand final : public Mode, public INTERNAL_IFC::IOperandText {
    static_assert(std::same_as<typename Mode::CharFunc, C>, "the mode base and the operand share one width");
    static_assert(OperandEngine<Engine, C>, "Engine meets the operand-engine contract");
    struct PassKey {};

public:
    using typename Mode::LinePtr;
    using typename Mode::String;
    using CriteriaPtr = std::shared_ptr<INTERNAL_IFC::IMatchCriteria>;
    using TermPtr = std::shared_ptr<INTERNAL_IFC::ISearchTerm>;

    // A new operand whose id is the search term's key. Throws CCP_Exception without a search term and
    // when the engine rejects the term.
    static std::shared_ptr<INTERNAL_IFC::IOperandText> Create(const String& term, bool quoted,
                                                              const CriteriaPtr& criteria, const TermPtr& searchTerm)
    {
        return Make(term, quoted, criteria, searchTerm);
    }
    // As Create, typed.
    static std::shared_ptr<CTextOperand> Make(const String& term, bool quoted, const CriteriaPtr& criteria,
                                              const TermPtr& searchTerm)
    {
        if (!searchTerm)
            throw CCP_Exception(kInvalidArgument, u"Creating a text operand without its search term");
        auto operand = std::make_shared<CTextOperand>(PassKey{}, term, quoted, criteria, searchTerm);
        operand->self_ = operand;
        return operand;
    }

    CTextOperand(PassKey, const String& term, bool quoted, const CriteriaPtr& criteria, const TermPtr& searchTerm)
        : Mode(searchTerm->GetKey()),
          engine_(term, quoted, criteria, searchTerm),
          quoted_(KeepsQuotes<Engine>() && quoted),
          searchTerm_(searchTerm),
          termIndex_(searchTerm->GetIndex())
    {
    }
    CTextOperand(const CTextOperand&) = delete;
    CTextOperand& operator=(const CTextOperand&) = delete;
    // A copy for a cloned tree: not found, no display override, the same search term.
    CTextOperand(PassKey, const CTextOperand& other)
        : Mode(other),
          engine_(other.engine_),
          quoted_(other.quoted_),
          searchTerm_(other.searchTerm_),
          termIndex_(other.termIndex_)
    {
    }

    CStringW GetText(bool withIds) override
    {
        CStringW display = GetDisplayText();
        if (!withIds || display.IsEmpty())
            return display;
        return CStringW(kOperandIdMarkerBegin) + this->GetId() + kOperandIdMarkerEnd + display;
    }
    int GetChildren(std::vector<INTERNAL_IFC::IOperandBase*>&) override { return 0; }
    int GetChildCount() override { return 0; }
    int GetType() override { return OperandType::Text; }
    bool IsFound() override { return found_; }
    void ClearFound() override { found_ = false; }
    void Accept(INTERNAL_IFC::IBooleanExpressionVisitor* visitor) override { visitor->VisitText(this); }

    std::shared_ptr<INTERNAL_IFC::IOperandBase> Clone() override
    {
        auto copy = std::make_shared<CTextOperand>(PassKey{}, *this);
        copy->self_ = copy;
        return copy;
    }
    bool Evaluate(const LinePtr& line, const String& text) override
    {
        if (!this->TakesPart(*line))
            return false;
        LineStatus::Enum status = LineStatus::NotEvaluated;
        if (const CTextLineHits* hits = line->FindHitList())
            status = CachedStatus(*hits);
        bool matched;
        if (status != LineStatus::NotEvaluated)
            matched = status == LineStatus::Match;
        else if (line->GetFlag())
            matched = GetCachedLineStatus(line, text) == LineStatus::Match;
        else
            matched = engine_.TestLine(line, text);
        found_ = found_ || matched;
        return matched;
    }
    TermPtr GetSearchTerm() override { return searchTerm_; }
    LineStatus::Enum GetLineStatus(const LinePtr& line, const String& text) override
    {
        return this->TakesPart(*line) ? GetCachedLineStatus(line, text) : LineStatus::NoMatch;
    }
    bool HasPhrase() override { return engine_.HasPhrase(); }
    INTERNAL_IFC::ISearchTerm* SearchTermOrNull() override { return searchTerm_.get(); }

    int GetTermLength() override { return String(engine_.GetTerm()).GetLength(); }
    CStringW GetTerm() override { return C::ToWide(engine_.GetTerm()); }
    bool IsQuoted() override { return quoted_; }
    int GetSearchType() override { return engine_.GetSearchType(); }
    std::shared_ptr<INTERNAL_IFC::IOperandText> GetShared() override { return self_.lock(); }
    bool IsMatch(const CStringW& text, int* distance) override
    {
        if (distance)
            *distance = 0;
        return engine_.TestText(C::FromWide(text), distance);
    }
    void SetHitStatus(int status) override { searchTerm_->SetState(status); }
    void SetDisplayText(const CStringW& text) override { displayOverride_ = text; }
    INTERNAL_IFC::IOperandBase* GetBase() override { return this; }
    INTERNAL_IFC::ISearchTerm* BorrowSearchTerm() override { return searchTerm_.get(); }

    // The term's status on the line, from the cache or, once per line and term, from the engine, which
    // then records the hits.
    LineStatus::Enum GetCachedLineStatus(const LinePtr& line, const String& text)
    {
        LineStatus::Enum status = CachedStatus(line->HitList());
        if (status != LineStatus::NotEvaluated)
            return status;
        status = engine_.GetLineStatus(line, text);
        if (termIndex_ >= 0)
            line->HitList().SetTermStatus(static_cast<std::size_t>(termIndex_), status);
        return status;
    }
    // The term as shown: the override when set, else the term with every double quote escaped, in
    // quotes when it was written so.
    CStringW GetDisplayText()
    {
        if (displayOverride_)
            return *displayOverride_;
        CStringW display = GetTerm();
        display.Replace(u"\"", u"\\\"");
        return quoted_ ? u"\"" + display + u"\"" : display;
    }
    Engine& GetEngine() { return engine_; }

private:
    LineStatus::Enum CachedStatus(const CTextLineHits& hits) const
    {
        return termIndex_ < 0 ? LineStatus::NotEvaluated : hits.GetTermStatus(static_cast<std::size_t>(termIndex_));
    }

    Engine engine_;
    bool found_ = false;
    bool quoted_;
    TermPtr searchTerm_;
    // The term's index never changes: kept here, the cache costs no virtual call.
    int termIndex_;
    std::weak_ptr<INTERNAL_IFC::IOperandText> self_;
    std::optional<CStringW> displayOverride_;
};

}  // namespace BOOLEANEXPRESSION
