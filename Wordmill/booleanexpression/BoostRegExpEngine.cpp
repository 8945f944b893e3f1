#include "Wordmill/booleanexpression/BoostRegExpEngine.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Wordmill/frame/Boundary.h"
#include "common/CharConv.h"
#include "platform/CharClass.h"
#include "platform/CodePage.h"

namespace {

using BOOLEANEXPRESSION::CRegularExpression;
using BOOLEANEXPRESSION::RegexOptions;

constexpr WCHAR kFirstNonAscii = 0x80;

// Matching ANSI lines byte by byte gives the same answer as matching their wide form only when every
// character is one byte: in a multi-byte page a byte may be half of a character.
bool IsSingleByteAnsiPage()
{
    if (GetACP() == CP_UTF8)
        return false;
    const NarrowCharTables* tables = GetNarrowCharTables(CP_ACP);
    return tables &&
           std::none_of(std::begin(tables->leadByte), std::end(tables->leadByte), [](bool lead) { return lead; });
}

// Whether the pattern means the same over ANSI bytes as over their Unicode characters. It does not
// when it names a character by its number (\x, \0), which is another character in an ANSI page once
// it is 0x80 or above, nor when a set holds a character beyond ASCII, whose ranges run in byte order
// in the one and in Unicode order in the other. Erring on the safe side costs only speed.
bool ReadsAlikeInAnsi(const std::u16string& pattern)
{
    bool hasSet = false;
    bool hasNonAscii = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        WCHAR c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            c = pattern[++i];
            if (c == u'x' || c == u'0')
                return false;
        } else {
            hasSet = hasSet || c == u'[';
        }
        hasNonAscii = hasNonAscii || c >= kFirstNonAscii;
    }
    return !(hasSet && hasNonAscii);
}

// The expression for ANSI lines, or empty when ANSI lines must be matched in their wide form.
std::shared_ptr<const CRegularExpression<char>> CompileNarrow(const CStringW& expression, const RegexOptions& options)
{
    if (!IsSingleByteAnsiPage() || !ReadsAlikeInAnsi(expression.str()))
        return nullptr;
    BOOL lossy = FALSE;
    const std::string narrow = WideToNarrowExpression(expression.str(), &lossy);
    if (lossy || narrow.empty())
        return nullptr;
    return CRegularExpression<char>::Compile(narrow, options, nullptr);
}

}  // namespace

CBoostRegExpEngine::CBoostRegExpEngine(bool perlSyntax, bool collate) : perlSyntax_(perlSyntax), collate_(collate) {}

HRESULT CBoostRegExpEngine::SetExpression(const CStringW& expression, bool caseSensitive, int /*reserved*/,
                                          CStringW* errorText, INTERNAL_IFC::ISearchTermProvider* terms)
{
    if (!terms)
        return E_POINTER;
    expression_ = expression;
    term_ = terms->GetSearchTerm(kSearchTermKey, expression);
    narrow_.reset();
    wide_.reset();
    narrowUsable_ = false;
    if (expression.IsEmpty())
        return S_OK;

    const RegexOptions options{perlSyntax_, !caseSensitive, collate_};
    std::u16string error;
    wide_ = WideExpression::Compile(expression.view(), options, &error);
    if (!wide_) {
        if (errorText)
            *errorText = CStringW(std::move(error));
        return INTERNAL_IFC::SEARCH_E_BAD_REGEX;
    }
    // The narrow form follows whatever the wide one settled on, collation included.
    RegexOptions narrowOptions = options;
    narrowOptions.collate = wide_->IsCollating();
    narrow_ = CompileNarrow(expression, narrowOptions);
    narrowUsable_ = narrow_ != nullptr;
    return S_OK;
}

HRESULT CBoostRegExpEngine::MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    if (IsEmpty())
        return INTERNAL_IFC::SEARCH_S_MATCH;
    CStringX& record = line->TextRecord();
    if (record.IsWideOnly())
        return MatchText(wide_.get(), record.GetWideText().view(), *line);
    if (record.GetCodePage() != CStringX::kAnsiCodePage)
        return E_FAIL;
    if (narrowUsable_)
        return MatchText(narrow_.get(), record.GetNarrowText().view(), *line);
    // The wide form is kept in the record, so the line is converted once however many engines ask.
    const CStringW* wide = nullptr;
    const HRESULT converted = Boundary(__FILE__, [&] { wide = &record.GetWideText(); });
    if (FAILED(converted))
        return converted;
    return MatchText(wide_.get(), wide->view(), *line);
}

HRESULT CBoostRegExpEngine::Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CBoostRegExpEngine>(*this);
    return S_OK;
}

template <typename Char>
HRESULT CBoostRegExpEngine::MatchText(const CRegularExpression<Char>* expression, std::basic_string_view<Char> text,
                                      INTERNAL_IFC::ISearchLine& line) const
{
    if (!expression)
        return S_OK;
    return Boundary(__FILE__, [&] {
        if (!line.GetFlag())
            return expression->Search(text, nullptr) ? INTERNAL_IFC::SEARCH_S_MATCH : S_OK;
        auto record = [&](int position, int length) {
            line.HitList().push_back(CreateTextLineHit(position, length, line.GetOffset(), term_, kNoTermId));
        };
        BOOLEANEXPRESSION::CRegexMatchCallback receiver(record);
        return expression->Search(text, &receiver) ? INTERNAL_IFC::SEARCH_S_MATCH : S_OK;
    });
}
