#include "Wordmill/engine/DosExpConverter.h"

#include <string_view>
#include <vector>

#include "LanguageIds.h"
#include "Wordmill/booleanexpression/RegularExpression.h"
#include "Wordmill/engine/FileListMgr.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/CharNames.h"
#include "common/StringUtil.h"
#include "platform/CharClass.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Error.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/FileListMgr.h"

namespace {

inline constexpr WCHAR kEscapedSemicolonMark = u'\x0001';
inline constexpr WCHAR kNotSectionMark = u'\x0002';
inline constexpr WCHAR kStartMark = u'<';
inline constexpr WCHAR kEndMark = u'>';
inline constexpr WCHAR kEndAnchor = u'$';
inline constexpr WCHAR kAlternation[] = u"|";
inline constexpr WCHAR kSectionSeparator[] = u";";
inline constexpr WCHAR kEscapedSemicolon[] = u"\\;";
inline constexpr WCHAR kRegexChars[] = u"\\^$.[()]|+{}";
inline constexpr WCHAR kAnyName[] = u"*.*";
inline constexpr WCHAR kAnyText[] = u"*";
inline constexpr WCHAR kMatchAll[] = u".*";
inline constexpr WCHAR kEscapedDot[] = u"\\.";
inline constexpr WCHAR kEscapedDots[] = u"\\.\\.";
inline constexpr WCHAR kWordBoundary[] = u"\\b";
inline constexpr WCHAR kOptionalDot[] = u"\\.?";
inline constexpr WCHAR kNoDotRun[] = u"[^.]*";
inline constexpr WCHAR kStartAnchor[] = u"^";
// A NOT section: the keyword and its colon at the start of a group or after ";" and at most one
// white-space character. The first group keeps what stood before the keyword.
inline constexpr WCHAR kNotSectionFormat[] = u"(^|;)\\s?(%s):";

// Every NOT section of the group begins with kNotSectionMark instead of its keyword and colon.
CStringW MarkNotSections(const CStringW& text)
{
    const CStringW pattern = FormatString(kNotSectionFormat, GetLocalizedString(TextId::PatternNot));
    std::u16string error;
    const auto regex = BOOLEANEXPRESSION::CRegularExpression<WCHAR>::Compile(pattern.view(), {}, &error);
    if (!regex)
        throw CCP_Exception(kStdLibraryError, u"Compiling NOT section pattern: " + error);
    CStringW marked;
    int done = 0;
    auto onMatch = [&](int position, int length) {
        marked.Append(text.GetString() + done, position - done);
        if (text[position] == kSemicolon)
            marked += kSemicolon;
        marked += kNotSectionMark;
        done = position + length;
    };
    BOOLEANEXPRESSION::CRegexMatchCallback callback(onMatch);
    regex->Search(text.view(), &callback);
    marked.Append(text.GetString() + done, text.GetLength() - done);
    return marked;
}

// A colon that is not followed by a backslash (a drive such as C:\ is left alone) starts a section
// that begins with the colon; the character after it goes with it.
CStringW SplitAtRequiredSections(const CStringW& text)
{
    CStringW out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const WCHAR ch = text[i];
        if (ch != kColon || (i + 1 < length && text[i + 1] == kBackslash)) {
            out += ch;
            continue;
        }
        out += kSemicolon;
        out += kColon;
        if (i + 1 < length)
            out += text[++i];
    }
    return out;
}

bool IsAlphaNumeric(WCHAR ch)
{
    return (GetCharTypeW(ch) & C1_ALNUM) != 0;
}

// The extension of a piece that is exactly placeholder, ".*\.", letters or digits, "$"; empty for any
// other piece.
std::u16string_view AnchoredExtension(std::u16string_view piece)
{
    const std::u16string_view head = CDOSExpConverter::kStartAnchorPlaceholder;
    const std::u16string_view star = u".*\\.";
    if (!piece.starts_with(head))
        return {};
    piece.remove_prefix(head.size());
    if (!piece.starts_with(star) || !piece.ends_with(kEndAnchor))
        return {};
    piece.remove_prefix(star.size());
    piece.remove_suffix(1);
    for (const WCHAR ch : piece)
        if (!IsAlphaNumeric(ch))
            return {};
    return piece;
}

void AppendAlternative(CStringW& alternatives, const CStringW& alternative)
{
    if (!alternatives.IsEmpty())
        alternatives += kAlternation;
    alternatives += alternative;
}

// Counts one level of list files for the life of the guard.
class CListDepthGuard final {
public:
    explicit CListDepthGuard(int& depth) : depth_(depth)
    {
        if (depth_ >= INTERNAL_IFC::kMaxFileListDepth)
            throw CCP_Exception(INTERNAL_IFC::FILELIST_E_TOO_DEEP,
                                FormatString(u"List files in DOS expressions nest deeper than %d levels",
                                             INTERNAL_IFC::kMaxFileListDepth)
                                    .str());
        ++depth_;
    }
    ~CListDepthGuard() { --depth_; }
    CListDepthGuard(const CListDepthGuard&) = delete;
    CListDepthGuard& operator=(const CListDepthGuard&) = delete;

private:
    int& depth_;
};

// What one "|" group collects: the alternatives that may match, the alternatives that must not, and
// the terms that must match as well. Sections after a NOT section add to the exclusions until a section
// that begins with a colon.
class CGroupTerms final {
public:
    explicit CGroupTerms(const CDOSExpConverter& converter) : converter_(converter) {}

    // Takes the NOT marker or the leading colon off the section; true for a NOT section. A colon closes
    // the included alternatives into a required term of their own.
    bool OpenSection(CStringW& section)
    {
        if (section[0] == kNotSectionMark) {
            current_ = &excluded_;
            section.Delete(0);
            return true;
        }
        if (section[0] == kColon) {
            included_.Trim();
            if (converter_.FinishAlternatives(included_))
                required_.push_back(included_);
            included_.Empty();
            current_ = &included_;
            section.Delete(0);
        }
        return false;
    }

    void AddAlternative(const CStringW& alternative) { AppendAlternative(*current_, alternative); }

    // A list file's converted expression joins the alternatives when it is one alternation; otherwise
    // it is a required term of its own, with the alternatives collected before it. Only the section that
    // carries NOT itself negates its list.
    void AddList(const CStringW& converted, bool negated)
    {
        CStringW inner = converted;
        inner.TrimLeft(kQuote).TrimRight(kQuote);
        if (inner.IsEmpty())
            return;
        if (inner.Find(kQuote) < 0) {
            AddAlternative(inner);
            return;
        }
        CStringW term = negated ? FormatString(u"%s ", GetLocalizedString(TextId::KeywordNot)) : CStringW();
        if (converter_.FinishAlternatives(*current_))
            term += FormatString(u"(%s %s (%s))", *current_, GetLocalizedString(TextId::KeywordOr), converted);
        else
            term += FormatString(u"(%s)", converted);
        required_.push_back(term);
        current_->Empty();
    }

    // The required terms joined by AND (the included alternatives last), then the exclusions after NOT.
    CStringW Finish()
    {
        if (converter_.FinishAlternatives(included_))
            required_.push_back(included_);
        CStringW result;
        for (size_t i = 0; i < required_.size(); ++i)
            result +=
                i == 0 ? required_[i] : FormatString(u" %s %s", GetLocalizedString(TextId::KeywordAnd), required_[i]);
        if (converter_.FinishAlternatives(excluded_))
            result += FormatString(u" %s %s", GetLocalizedString(TextId::KeywordNot), excluded_);
        result.Replace(kEscapedSemicolonMark, kSemicolon);
        return result;
    }

private:
    const CDOSExpConverter& converter_;
    CStringW included_;
    CStringW excluded_;
    CStringW* current_ = &included_;
    std::vector<CStringW> required_;
};

// The section itself when it names no list file, else the DOS expression the list makes.
HRESULT ResolveSection(CFileListMgr& lists, const CStringW& section, CStringW* resolved)
{
    int resolvedType = EngineKind::DosExpression;
    CStringW error;
    const HRESULT hr = lists.Resolve(section, EngineKind::DosExpression, resolved, &resolvedType, &error, false);
    if (FAILED(hr))
        throw CCP_Exception(hr, (u"Resolving DOS section: " + error).str());
    return hr;
}

}  // namespace

HRESULT CDOSExpConverter::ConvertDOSExpression(CStringW& expression, const DOSExpOptions& options)
{
    return Boundary(__FILE__, [&] {
        std::vector<CStringW> groups;
        SplitString(expression, kAlternation, &groups, true, true);
        HRESULT hr = S_OK;
        CStringW result;
        for (size_t i = 0; i < groups.size(); ++i) {
            CStringW group = groups[i];
            hr = ConvertDOSExpressionList(group, options);
            WM_THROW_IF_FAILED(hr, u"Converting DOS Group");
            if (groups.size() == 1)
                result = group;
            else if (i == 0)
                result = FormatString(u"(%s)", group);
            else
                result += FormatString(u" %s (%s)", GetLocalizedString(TextId::KeywordOr), group);
        }
        result.Replace(kStartAnchorPlaceholder, kStartAnchor);
        expression = result;
        return hr;
    });
}

HRESULT CDOSExpConverter::ConvertDOSExpressionList(CStringW& group, const DOSExpOptions& options)
{
    return Boundary(__FILE__, [&] {
        CStringW text = group;
        text.Replace(kEscapedSemicolon, CStringW(kEscapedSemicolonMark));
        std::vector<CStringW> sections;
        SplitString(SplitAtRequiredSections(MarkNotSections(text)), kSectionSeparator, &sections, true, true);
        CFileListMgr lists;
        CGroupTerms terms(*this);
        HRESULT hr = S_OK;
        for (CStringW section : sections) {
            if (section.Trim().IsEmpty())
                continue;
            const bool negated = terms.OpenSection(section);
            CStringW resolved;
            hr = ResolveSection(lists, section.Trim(), &resolved);
            if (resolved == section) {
                terms.AddAlternative(ConvertDOSPattern(section, options));
                continue;
            }
            {
                const CListDepthGuard deeper(listDepth_);
                hr = ConvertDOSExpression(resolved, options);
            }
            WM_THROW_IF_FAILED(hr, u"Converting file expr to regex");
            terms.AddList(resolved, negated);
        }
        group = terms.Finish();
        return hr;
    });
}

CStringW CDOSExpConverter::ConvertDOSPattern(const CStringW& pattern, const DOSExpOptions& options) const
{
    if (pattern == kAnyName || pattern == kAnyText)
        return kMatchAll;
    CStringW text = pattern;
    if (!options.keepBackslashes)
        text.Remove(kBackslash);
    EscapeChars(text, kRegexChars);
    text.Replace(u"*", kMatchAll);
    text.Replace(u"?", u".");
    if (text.Find(kSemicolon) >= 0)
        text.Remove(kQuote);
    else
        text.Replace(CStringW(kQuote).view(), std::u16string_view(kWordBoundary));

    const int firstDot = text.Find(kEscapedDot);
    const bool dotted = firstDot >= 1 && text.Find(kEscapedDots) < 0;
    const std::u16string_view escapedDot = kEscapedDot;
    if (dotted && text.view().ends_with(escapedDot)) {
        text.Truncate(text.GetLength() - static_cast<int>(escapedDot.size()));
        const std::u16string_view matchAll = kMatchAll;
        if (text.view().ends_with(matchAll)) {
            text.Truncate(text.GetLength() - static_cast<int>(matchAll.size()));
            if (text.IsEmpty())
                text += kOptionalDot;
            text += kNoDotRun;
        }
        text += kEndMark;
    }

    const bool anchored = options.anchorAlways || (options.anchorDotted && dotted);
    if (!text.IsEmpty() && text[0] == kStartMark) {
        text.Delete(0);
        text.Insert(0, kStartAnchorPlaceholder);
    } else if (anchored && !options.keepBackslashes) {
        text.Insert(0, kStartAnchorPlaceholder);
    }
    // Hosts know this failure by the code that reading past an empty pattern has always given.
    if (text.IsEmpty())
        throw CCP_Exception(kFrameworkError,
                            FormatString(u"Converting DOS pattern \"%s\": nothing to match", pattern).str());
    if (text[text.GetLength() - 1] == kEndMark)
        text.SetAt(text.GetLength() - 1, kEndAnchor);
    else if (anchored)
        text += kEndAnchor;
    return text;
}

bool CDOSExpConverter::FinishAlternatives(CStringW& alternatives) const
{
    alternatives.Trim();
    if (alternatives.IsEmpty())
        return false;
    alternatives = CollapseExtensions(alternatives);
    if (alternatives.IsEmpty())
        return false;
    alternatives = CStringW(kQuote) + alternatives + kQuote;
    return true;
}

CStringW CDOSExpConverter::CollapseExtensions(const CStringW& alternatives) const
{
    std::vector<std::u16string> pieces;
    SplitTokens(alternatives.str(), kAlternation, &pieces);
    if (pieces.empty())
        return {};
    CStringW extensions;
    for (const auto& piece : pieces) {
        const std::u16string_view extension = AnchoredExtension(piece);
        if (extension.empty())
            return alternatives;
        AppendAlternative(extensions, CStringW(extension));
    }
    return FormatString(u"\\.(?:%s)$", extensions);
}
