/*
 * Turns the token behind a keyword into its parameter or condition, renders keywords back as text,
 * and gathers keywords into the operator that tests lines. The order matters: the type is set
 * first, because CompileParameter chooses its parser by it, and the compiled keyword is handed to
 * SetKeyword or AddModifier after that, because both pick up its condition at the moment of the
 * call. TestConditions then asks the conditions that AddModifier collected.
 */
#include "Wordmill/booleanexpression/Keyword.h"

#include <boost/regex.hpp>
#include <string_view>

#include "LanguageIds.h"
#include "Wordmill/booleanexpression/ParameterDigits.h"
#include "Wordmill/booleanexpression/RegexTraits.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/LocalizedString.h"
#include "wordmill/Error.h"

namespace BOOLEANEXPRESSION {

namespace {

constexpr WCHAR kModifierSeparator = u' ';
// The group of the REGEX keyword's recognition pattern that holds the expression.
constexpr int kRegexParameterGroup = 1;

using WideRegex = boost::basic_regex<WCHAR, CRegexTraits<WCHAR>>;

// The digits after the leftmost colon that a digit follows; empty when there is none.
CStringW FindDistanceDigits(std::u16string_view token)
{
    const std::size_t first = FindParameterDigits(token);
    if (first == std::u16string_view::npos)
        return {};
    // ReadDecimal is called only to move end past the digits; its value is dropped, since the
    // parameter is kept as text and ParseNearDistance converts it later. For "NEAR:12", first is
    // 5, end becomes 7 and the result is "12".
    std::size_t end = first;
    ReadDecimal<int>(token, end);
    return CStringW(token.substr(first, end - first));
}

// The expression that the REGEX keyword's own recognition pattern captures in the token.
CStringW FindRegexParameter(const CStringW& token)
{
    const std::u16string_view pattern = GetLocalizedString(TextId::PatternRegex);
    // Compiled anew on each call. A pattern that does not compile throws, and the exception
    // travels up to the Boundary in CompileParameter.
    const WideRegex regex(
        pattern.data(), pattern.data() + pattern.size(),
        boost::regex_constants::perl | boost::regex_constants::icase | boost::regex_constants::collate);
    boost::match_results<const WCHAR*> match;
    const WCHAR* first = token.GetString();
    // A search, not a whole match, so the expression may sit anywhere in the token. The second
    // test covers a pattern that matched without its group taking part.
    if (!boost::regex_search(first, first + token.GetLength(), match, regex) || !match[kRegexParameterGroup].matched)
        return {};
    std::u16string_view parameter(match[kRegexParameterGroup].first,
                                  static_cast<std::size_t>(match[kRegexParameterGroup].length()));
    // GetDisplayText puts the mark in front of the parameter again, so a captured mark would show
    // twice. One mark is removed; a second one belongs to the expression.
    if (!parameter.empty() && parameter.front() == kParameterMark)
        parameter.remove_prefix(1);
    return CStringW(parameter);
}

// 0 means "no text": GetDisplayText turns it into kUnknownText, having dealt with None beforehand.
UINT DisplayTextId(int type)
{
    switch (type) {
        case KeywordType::And:
            return TextId::KeywordAnd;
        case KeywordType::Or:
            return TextId::KeywordOr;
        case KeywordType::Not:
            return TextId::KeywordNot;
        case KeywordType::Like:
            return TextId::KeywordLike;
        case KeywordType::Near:
            return TextId::KeywordNear;
        case KeywordType::Regex:
            return TextId::KeywordRegex;
        case KeywordType::Dos:
            return TextId::KeywordDos;
        case KeywordType::LineRange:
            return TextId::KeywordLines;
        case KeywordType::FileList:
            return TextId::KeywordFileList;
        default:
            return 0;
    }
}

// Works by exclusion: a type not named here counts as basic, so a new modifier type that should
// not must be added to the list.
bool IsBasicModifier(int type)
{
    return type != KeywordType::Like && type != KeywordType::Regex && type != KeywordType::Dos &&
           type != KeywordType::LineRange && type != KeywordType::FileList;
}

}  // namespace

// Types without a case succeed and leave the parameter and condition as they were.
HRESULT CKeyword::CompileParameter(const CStringW& token)
{
    return Boundary(__FILE__, [&] {
        switch (type_) {
            case KeywordType::Near:
                parameter_ = FindDistanceDigits(token.view());
                break;
            case KeywordType::Regex:
                parameter_ = FindRegexParameter(token);
                break;
            case KeywordType::LineRange: {
                auto filter = std::make_shared<CSearchLineFilter>();
                // The condition is in place before the text is parsed, so a non-null condition
                // does not prove that parsing succeeded; the returned HRESULT does.
                condition_ = filter;
                WM_THROW_IF_FAILED(ParseLineRange(filter.get(), token), u"Compiling keyword");
                break;
            }
            default:
                break;
        }
    });
}

CStringW CKeyword::GetDisplayText() const
{
    if (type_ == KeywordType::None)
        return kNoneText;
    const UINT id = DisplayTextId(type_);
    if (id == 0)
        return kUnknownText;
    CStringW text = GetLocalizedString(id);
    // A line range is rendered by its filter because CompileParameter stores no parameter text for
    // it.
    if ((type_ == KeywordType::Near || type_ == KeywordType::Regex) && !parameter_.IsEmpty()) {
        text += kParameterMark;
        text += parameter_;
    } else if (type_ == KeywordType::LineRange && condition_) {
        text += kParameterMark;
        text += condition_->ToString();
    }
    return text;
}

COperator::COperator(OrGroup) : hasKeyword_(true)
{
    mainKeyword_.SetType(KeywordType::Or);
}

// other must not be null. The modifiers are not taken over, so the new operator accepts every line
// in TestConditions until a modifier with a condition is added.
COperator::COperator(const std::shared_ptr<COperator>& other)
    : hasKeyword_(other->hasKeyword_), implicit_(other->IsImplicit())
{
    mainKeyword_.SetType(other->GetType());
}

CStringW COperator::GetModifierText()
{
    CStringW text;
    if (!modifiers_)
        return text;
    for (const auto& modifier : *modifiers_) {
        if (!text.IsEmpty())
            text += kModifierSeparator;
        text += modifier->GetDisplayText();
    }
    return text;
}

bool COperator::HasOnlyBasicModifiers()
{
    if (!modifiers_)
        return true;
    for (const auto& modifier : *modifiers_)
        if (!IsBasicModifier(modifier->GetType()))
            return false;
    return true;
}

// A later change to the keyword does not reach this copy. Its condition stays with the main
// keyword and is not added to conditions_, so TestConditions does not ask it.
void COperator::SetKeyword(const std::shared_ptr<CKeyword>& keyword)
{
    mainKeyword_.SetType(keyword->GetType());
    mainKeyword_.SetCondition(keyword->GetCondition());
    mainKeyword_.SetParameter(keyword->GetParameter());
    hasKeyword_ = true;
}

void COperator::AddModifier(const std::shared_ptr<CKeyword>& keyword)
{
    if (!modifiers_)
        modifiers_ = std::make_shared<std::vector<std::shared_ptr<CKeyword>>>();
    modifiers_->push_back(keyword);
    // The condition is looked up only now: a keyword compiled after being added would show its
    // parameter but never filter a line.
    if (keyword->GetCondition()) {
        if (!conditions_)
            conditions_ = std::make_shared<std::vector<std::shared_ptr<INTERNAL_IFC::IModifierFilter>>>();
        conditions_->push_back(keyword->GetCondition());
    }
}

CStringW COperator::GetModifierParameter() const
{
    if (modifiers_)
        for (const auto& modifier : *modifiers_)
            if (modifier->GetType() == KeywordType::Regex && !modifier->GetParameter().IsEmpty())
                return modifier->GetParameter();
    return {};
}

bool COperator::TestConditions(INTERNAL_IFC::ISearchLine* line, bool* stillInRange)
{
    if (!conditions_ || conditions_->empty()) {
        *stillInRange = true;
        return true;
    }
    bool accepted = true;
    bool anyInRange = false;
    for (const auto& condition : *conditions_) {
        // Preset to true, so a condition that leaves the flag alone counts as still in range.
        bool inRange = true;
        // Accept stands on the left of && so that an earlier refusal cannot skip it. If the first
        // condition refuses and is past its range while the second accepts and is not, the line is
        // refused but *stillInRange is true.
        accepted = condition->Accept(line, &inRange) && accepted;
        anyInRange = anyInRange || inRange;
    }
    *stillInRange = anyInRange;
    return accepted;
}

bool COperator::HasModifier(int type) const
{
    if (modifiers_)
        for (const auto& modifier : *modifiers_)
            if (modifier->GetType() == type)
                return true;
    return false;
}

int ParseNearDistance(const CStringW& parameter)
{
    // Reading starts at 0 because FindDistanceDigits has already cut off everything before the
    // digits.
    std::size_t pos = 0;
    return ReadDecimal<int>(parameter.view(), pos);
}

}  // namespace BOOLEANEXPRESSION
