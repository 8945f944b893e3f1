/*
 * Turns a list of values into one boolean expression and leaves the matching to an inner boolean
 * engine. SetExpression splits the list, joins the values with the localized OR word and compiles
 * the result in a fresh engine. MatchLine and GetExpression hand over to that engine, so
 * SetExpression has to come first. Clone copies the wrapper together with its engine.
 */
#include "Wordmill/engine/FileHashExpEngine.h"

#include <string_view>

#include "LanguageIds.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/engine/BooleanExpEngine.h"
#include "Wordmill/engine/ParserKinds.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"

namespace {

constexpr std::u16string_view kValueSeparators = u" \r\n;,";
// Goes in as the caseSensitive argument of the inner engine, so false is what lets "ab12" match
// "AB12".
constexpr bool kIgnoreCase = false;

// The values between separators, each trimmed of white space; a value of other white space alone
// stays, empty.
std::vector<CStringW> SplitValues(const CStringW& list)
{
    std::vector<CStringW> values;
    const std::u16string_view text = list.view();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(kValueSeparators, start), text.size());
        // Neighbouring separators enclose nothing and give no value: in "A1, B2" the blank after
        // the comma ends an empty stretch, so the result is A1 and B2.
        if (end > start) {
            CStringW value(text.substr(start, end - start));
            values.push_back(value.Trim());
        }
        start = end + 1;
    }
    return values;
}

}  // namespace

HRESULT CFileHashExpEngine::SetExpression(const CStringW& expression, bool /*caseSensitive*/, int reserved,
                                          CStringW* errorText, INTERNAL_IFC::ISearchTermProvider* terms)
{
    return Boundary(__FILE__, [&] {
        // The new engine is in place before it compiles, so after a failed compile the previous
        // expression is gone.
        inner_ =
            std::make_shared<CBooleanExpEngineT<BOOLEANEXPRESSION::PlainTextTerms>>(std::make_shared<CMatchCriteria>());
        const CStringW separator = FormatString(u" %s ", GetLocalizedString(TextId::KeywordOr));
        CStringW joined;
        const auto values = SplitValues(expression);
        // "A1;B2" becomes "A1 OR B2" where the localized word is OR; a single value gets no
        // separator.
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                joined += separator;
            joined += values[i];
        }
        const HRESULT hr = inner_->SetExpression(joined, kIgnoreCase, reserved, errorText, terms);
        WM_THROW_IF_FAILED(hr, u"Compiling boolean expression");
        return hr;
    });
}

HRESULT CFileHashExpEngine::MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    return inner_ ? inner_->MatchLine(line) : E_FAIL;
}

CStringW CFileHashExpEngine::GetExpression()
{
    return inner_ ? inner_->GetExpression() : CStringW();
}

HRESULT CFileHashExpEngine::Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out)
{
    return Boundary(__FILE__, [&] {
        auto copy = std::make_shared<CFileHashExpEngine>();
        HRESULT hr = S_OK;
        // *out is assigned only after the inner copy has succeeded, so a failure leaves the
        // caller's pointer as it was.
        if (inner_) {
            hr = inner_->Clone(&copy->inner_);
            WM_THROW_IF_FAILED(hr, u"Copying boolean hash engine");
        }
        *out = std::move(copy);
        return hr;
    });
}
