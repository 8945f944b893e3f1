#pragma once
// Keywords and operators of the search-expression language. The keywords are not fixed words: the
// host's language resource holds a display text and a recognition pattern for each, by id, so they
// follow the user's language. A CKeyword is one keyword found in an expression (its type, its
// parameter, and for a line range its condition); a COperator joins an operand to the one on its left
// with one main keyword (AND, OR, NEAR) and any number of modifiers (NOT, LIKE, REGEX, DOS, LINES,
// FILELIST) with the conditions they carry.
//
// Ownership: the parser builds keywords and operators; operands share their operator through
// std::shared_ptr. Threads: built on one thread, then only read while lines are matched.
//
// The order of the operations in the interface is fixed (it is the virtual table's order).

#include <memory>
#include <vector>

#include "Wordmill/booleanexpression/LineRangeFilter.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace KeywordType {
inline constexpr int None = 0;  // the token is a term
inline constexpr int And = 1;
inline constexpr int Or = 2;
inline constexpr int Not = 3;
inline constexpr int Like = 4;
inline constexpr int Near = 5;
inline constexpr int Regex = 6;
inline constexpr int Dos = 7;
inline constexpr int LineRange = 8;
inline constexpr int FileList = 9;
}  // namespace KeywordType

namespace INTERNAL_IFC {

class ISearchLine;

class IOperatorBase {
public:
    virtual ~IOperatorBase() = default;
    // The display text of the main keyword.
    virtual CStringW GetText() = 0;
    // The display texts of the modifiers in the order they were added, one blank between two.
    virtual CStringW GetModifierText() = 0;
    // No modifier but NOT (also when there is none).
    virtual bool HasOnlyBasicModifiers() = 0;
    // The parser supplied this operator (AND) between two operands.
    virtual bool IsImplicit() = 0;
};

}  // namespace INTERNAL_IFC

namespace BOOLEANEXPRESSION {

class CKeyword final {
public:
    // The display text of type None.
    static constexpr const WCHAR* kNoneText = u"EMPTY";
    // The display text of a type that is no keyword.
    static constexpr const WCHAR* kUnknownText = u"<unknown>";

    // The type of the first keyword whose recognition pattern (current language) takes the whole
    // token; None when none does or the host has no language resource.
    void SetTypeFromToken(const CStringW& token);
    // Fills the parameter (NEAR: the digits after the colon; REGEX: the expression) or the condition
    // (LINES) from the token in which the keyword was recognised. A boundary: a failure is reported to
    // the host's log and its HRESULT returned.
    HRESULT CompileParameter(const CStringW& token);
    CStringW GetDisplayText() const;

    int GetType() const { return type_; }
    void SetType(int type) { type_ = type; }
    const CStringW& GetParameter() const { return parameter_; }
    void SetParameter(const CStringW& parameter) { parameter_ = parameter; }
    // Present only for a compiled line-range keyword.
    const std::shared_ptr<INTERNAL_IFC::IModifierFilter>& GetCondition() const { return condition_; }
    void SetCondition(std::shared_ptr<INTERNAL_IFC::IModifierFilter> condition) { condition_ = std::move(condition); }

private:
    int type_ = KeywordType::None;
    std::shared_ptr<INTERNAL_IFC::IModifierFilter> condition_;
    CStringW parameter_;
};

class COperator final : public INTERNAL_IFC::IOperatorBase {
public:
    struct OrGroup {};
    static constexpr OrGroup kOrGroup{};

    // No main keyword, not written, not implicit.
    COperator() = default;
    // The operator of a group that the parser forms at an OR: main keyword OR, written.
    explicit COperator(OrGroup);
    // The main keyword's type, the written and implicit flags of other; nothing else.
    explicit COperator(const std::shared_ptr<COperator>& other);

    CStringW GetText() override { return mainKeyword_.GetDisplayText(); }
    CStringW GetModifierText() override;
    bool HasOnlyBasicModifiers() override;
    bool IsImplicit() override { return implicit_; }

    // Copies the keyword's type, condition (shared) and parameter into the main keyword; written.
    void SetKeyword(const std::shared_ptr<CKeyword>& keyword);
    void AddModifier(const std::shared_ptr<CKeyword>& keyword);
    // The main keyword's parameter (a NEAR's distance as written).
    CStringW GetParameter() const { return mainKeyword_.GetParameter(); }
    // The parameter of the first REGEX modifier that has one; empty when none has.
    CStringW GetModifierParameter() const;
    // Whether every condition accepts the line. All are asked; *stillInRange becomes true when at
    // least one of them can still accept a later line (true without conditions).
    bool TestConditions(INTERNAL_IFC::ISearchLine* line, bool* stillInRange);

    int GetType() const { return mainKeyword_.GetType(); }
    bool HasKeyword() const { return hasKeyword_; }
    void SetHasKeyword(bool hasKeyword) { hasKeyword_ = hasKeyword; }
    void SetImplicit(bool implicit) { implicit_ = implicit; }
    // Sets the main keyword's type alone (the parser's implicit AND, an OR taken over).
    void SetType(int type) { mainKeyword_.SetType(type); }
    bool HasModifier(int type) const;
    bool HasConditions() const { return conditions_ && !conditions_->empty(); }
    // Null until the first modifier is added.
    const std::vector<std::shared_ptr<CKeyword>>* GetModifiers() const { return modifiers_.get(); }

private:
    std::shared_ptr<std::vector<std::shared_ptr<CKeyword>>> modifiers_;
    std::shared_ptr<std::vector<std::shared_ptr<INTERNAL_IFC::IModifierFilter>>> conditions_;
    CKeyword mainKeyword_;
    bool hasKeyword_ = false;
    bool implicit_ = false;
};

// A NEAR distance as written (the digits of COperator::GetParameter): 0 for an empty or unreadable
// text, which stands for the configured default; a number beyond the int range saturates.
int ParseNearDistance(const CStringW& parameter);

}  // namespace BOOLEANEXPRESSION
