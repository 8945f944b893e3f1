/*
 * Converts list files into expressions and expressions back into their alternatives. Resolve takes
 * a "=" reference, loads the file it names and has BuildListExpression join the lines in the
 * syntax of the expression type; ExtractAlternations goes the other way and splits at the top
 * level only. Both choose their syntax through FamilyOf. For DOS expressions both directions sort
 * entries into plain ones, ones with a colon and exclusions, and recognise exclusions through
 * MatchNotPrefix, whose compiled pattern is the state the object keeps between calls.
 */
#include "Wordmill/engine/FileListMgr.h"

#include <string_view>

#include "LanguageIds.h"
#include "Wordmill/booleanexpression/Keyword.h"
#include "Wordmill/booleanexpression/OperandVisitors.h"
#include "Wordmill/engine/EngineFactory.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/CharNames.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Error.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/SpecialFolder.h"
#include "wordmill/Wordmill.h"

namespace {

// The expression types grouped by how a list is written in them. With None, Resolve and
// BuildListExpression return the text as it is and ExtractAlternations adds nothing.
enum class ListFamily { None, Boolean, PlainText, Regex, Dos, CommaList, SemicolonList };

ListFamily FamilyOf(int type)
{
    switch (type) {
        case EngineKind::Boolean:
        case EngineKind::BooleanRegex:
        case EngineKind::BooleanWholeWord:
        case EngineKind::Reserved:
        case EngineKind::BooleanLike:
        case EngineKind::BooleanIndexWildcard:
            return ListFamily::Boolean;
        case EngineKind::PlainText:
            return ListFamily::PlainText;
        case EngineKind::Regex:
        case EngineKind::MultiLineRegex:
            return ListFamily::Regex;
        case EngineKind::DosExpression:
            return ListFamily::Dos;
        // Hash values are joined by commas, which SplitValues in the hash engine accepts as
        // separators.
        case EngineKind::FileHash:
            return ListFamily::CommaList;
        case EngineKind::SemicolonList:
            return ListFamily::SemicolonList;
        default:
            return ListFamily::None;
    }
}

inline constexpr WCHAR kReferenceMark = u'=';
inline constexpr WCHAR kMacroMark = u'$';
inline constexpr WCHAR kBar = u'|';
inline constexpr WCHAR kLineBreak[] = u"\r\n";
// The bar as a string: alone on a line it ends a group in a DOS list, and in a DOS expression it
// stands between groups.
inline constexpr WCHAR kGroupLine[] = u"|";
inline constexpr WCHAR kRegexAlternation[] = u"|";
inline constexpr WCHAR kCommaListSeparator[] = u", ";
inline constexpr WCHAR kSemicolonListSeparator[] = u"; ";
inline constexpr WCHAR kComma[] = u",";
inline constexpr WCHAR kSemicolonText[] = u";";
// The group around the localized pattern keeps "^" and ":" bound to all of it. With a pattern such
// as "A|B", "^A|B:" would accept an "A" without a colon; "^(?:A|B):" does not.
inline constexpr WCHAR kNotPrefixFormat[] = u"^(?:%s):";

CStringW OrSeparator()
{
    return FormatString(u" %s ", GetLocalizedString(TextId::KeywordOr));
}

// Needed because each phrase is put between double quotes: say "hi" becomes say \"hi\", so the
// inner quotes do not end the phrase.
CStringW EscapeDoubleQuotes(const CStringW& line)
{
    CStringW escaped = line;
    escaped.Replace(u"\"", u"\\\"");
    return escaped;
}

// The count tells the caller whether the lines were wrapped, since a single line is not.
struct JoinedLines {
    CStringW text;
    int count = 0;
};

// The non-empty trimmed lines of the text; one line alone as it is, more each wrapped and joined.
JoinedLines JoinListLines(const CStringW& text, WCHAR open, WCHAR close, const CStringW& separator,
                          CStringW (*transform)(const CStringW&) = nullptr)
{
    std::vector<CStringW> pieces;
    SplitString(text, kLineBreak, &pieces, false, false);
    std::vector<CStringW> lines;
    // Trim changes the piece itself, so the line that is kept has lost its outer white space as
    // well.
    for (auto& piece : pieces)
        if (!piece.Trim().IsEmpty())
            lines.push_back(std::move(piece));
    JoinedLines joined;
    joined.count = static_cast<int>(lines.size());
    // A single line gets neither wrapping nor transform. For plain text this matters: its type
    // stays PlainText, where added quotes would become part of the searched text.
    if (lines.size() == 1) {
        joined.text = lines.front();
        return joined;
    }
    joined.text.Preallocate(text.GetLength() + separator.GetLength() * joined.count);
    // With quotes and the OR word, the lines foo and bar give "foo" OR "bar". No lines at all give
    // an empty text and a count of 0.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined.text += separator;
        joined.text += open;
        joined.text += transform ? transform(lines[i]) : lines[i];
        joined.text += close;
    }
    return joined;
}

// An empty side adds no separator, and one that already ends a is not doubled: "a;" and "b" with
// ";" give "a;b". The start of b is not looked at.
CStringW JoinWithSeparator(const CStringW& a, const CStringW& b, WCHAR separator)
{
    if (b.IsEmpty())
        return a;
    if (a.IsEmpty())
        return b;
    CStringW joined = a;
    if (a[a.GetLength() - 1] != separator)
        joined += separator;
    return joined + b;
}

CStringW JoinWithSemicolons(const std::vector<CStringW>& lines)
{
    CStringW joined;
    int length = 0;
    for (const auto& line : lines)
        length += line.GetLength() + 1;
    joined.Preallocate(length);
    for (const auto& line : lines) {
        if (!joined.IsEmpty())
            joined += kSemicolon;
        joined += line;
    }
    return joined;
}

// Writes one group of a DOS list. Plain "*.cpp" and "*.h", colon line "Dir:src" and exclusion
// "*.bak" give "*.cpp;*.h;NOT:*.bak|Dir:src;NOT:*.bak". The NOT word stands once, before the first
// exclusion, and covers the ones after it. A group of exclusions alone is just that NOT part, and
// an empty group gives an empty text.
CStringW BuildDOSListGroup(const std::vector<CStringW>& plain, const std::vector<CStringW>& withColon,
                           const std::vector<CStringW>& negated)
{
    CStringW notPart;
    if (!negated.empty())
        notPart = CStringW(GetLocalizedString(TextId::KeywordNot)) + kColon + JoinWithSemicolons(negated);
    CStringW text;
    if (!plain.empty())
        text = JoinWithSeparator(JoinWithSemicolons(plain), notPart, kSemicolon);
    // A section that must match as well is an alternative of its own and carries the exclusions.
    for (const auto& line : withColon)
        text = JoinWithSeparator(text, JoinWithSeparator(line, notPart, kSemicolon), kBar);
    return text.IsEmpty() ? notPart : text;
}

// Cuts semicolons and bars in any mix from both ends; a text made of nothing else becomes empty.
void TrimSeparators(CStringW& text)
{
    const auto isSeparator = [](WCHAR ch) { return ch == kSemicolon || ch == kBar; };
    int first = 0;
    int last = text.GetLength();
    while (first < last && isSeparator(text[first]))
        ++first;
    while (last > first && isSeparator(text[last - 1]))
        --last;
    text = text.Mid(first, last - first);
}

// Tracks escapes, parentheses and brackets through a regular expression, one character at a time.
class CRegexNesting final {
public:
    // Takes the character into account; true when it is a "|" outside every group and set.
    bool Step(WCHAR ch)
    {
        const bool escaped = escape_;
        // An escaped backslash does not escape in turn: in \\| the second backslash clears the
        // flag, so the bar counts as an operator, while in \| it is a literal.
        escape_ = ch == kBackslash && !escaped;
        if (escaped)
            return false;
        switch (ch) {
            case u'(':
                // Inside a set a parenthesis is a literal, so "[(]" leaves the depth alone.
                if (brackets_ == 0)
                    ++parentheses_;
                break;
            case u')':
                if (brackets_ == 0)
                    --parentheses_;
                break;
            case u'[':
                // Brackets are counted rather than flagged, so the inner pair of "[[:alpha:]]"
                // does not end the set early.
                ++brackets_;
                break;
            case u']':
                --brackets_;
                break;
            case kBar:
                return parentheses_ == 0 && brackets_ == 0;
        }
        return false;
    }
    int Parentheses() const { return parentheses_; }

private:
    bool escape_ = false;
    int parentheses_ = 0;
    int brackets_ = 0;
};

// Whether the first and last characters are parentheses that pair with each other.
bool IsWrappedInParentheses(const CStringW& alternative)
{
    const int length = alternative.GetLength();
    // "()" is left alone because nothing would remain of it, and a backslash before the last
    // parenthesis is taken to make that one a literal.
    if (length <= 2 || alternative[0] != u'(' || alternative[length - 1] != u')' ||
        alternative[length - 2] == kBackslash)
        return false;
    CRegexNesting nesting;
    // The last character is left out, so the depth may not return to 0 within the loop. "(a)(b)"
    // reaches 0 at its third character and is not wrapped; "(a|b)" stays at 1 and is.
    for (int i = 0; i < length - 1; ++i) {
        nesting.Step(alternative[i]);
        if (nesting.Parentheses() == 0)
            return false;
    }
    return true;
}

}  // namespace

bool CFileListMgr::IsFileList(const CStringW& text)
{
    // The length test comes first, so an empty text is never indexed and a lone "=" is no
    // reference.
    return text.GetLength() >= 2 && text[0] == kReferenceMark && HasFileSystemRoot(text.Mid(1));
}

HRESULT CFileListMgr::Resolve(const CStringW& text, int type, CStringW* resolvedText, int* resolvedType,
                              CStringW* errorText, bool force)
{
    if (!resolvedText || !resolvedType)
        return E_POINTER;
    *resolvedType = type;
    // The work is done on local copies; *resolvedText is written only on success, whereas
    // *resolvedType already holds the given type on failure.
    CStringW result = text;
    int resultType = type;
    std::u16string error;
    CDisplayToString display(&error);
    const HRESULT hr = Boundary(__FILE__, display, [&] {
        // force skips the test for a reference, but not the one for the family.
        if (FamilyOf(type) == ListFamily::None || (!IsFileList(text) && !force))
            return S_OK;
        // The first character is cut off without a look at it, so a text passed with force needs
        // its mark in front too.
        const CStringW reference = text.Mid(1);
        CStringW path = reference;
        // A path that begins with "$" is expanded first. Of several results the first is used, and
        // with none the path stays as written.
        if (path.GetLength() > 0 && path[0] == kMacroMark) {
            std::shared_ptr<INTERNAL_IFC::ISpecialFolder> folders;
            WM_THROW_IF_FAILED(WORDMILL::CreateSpecialFolderMgr(&folders), u"Creating special folder mgr");
            std::vector<std::u16string> paths;
            WM_THROW_IF_FAILED(folders->ExpandMacros(path.str(), &paths), u"Resolving for special folders");
            if (!paths.empty())
                path = paths.front();
        }
        // Comes after the expansion, so that trailing backslashes of an expanded path go as well.
        path.TrimRight(kBackslash);
        CStringW listText;
        const HRESULT loaded = WORDMILL::LoadTextFile(path, &listText, nullptr);
        // The message names the reference as the user wrote it, not the expanded path.
        ThrowIfFailedLastError(loaded, (GetLocalizedString(TextId::ListFileNotLoaded) + reference).GetString());
        // May change resultType: a plain-text list of two or more lines comes back as a Boolean
        // expression, so callers have to use the returned type together with the text.
        result = BuildListExpression(listText, type, &resultType);
        return loaded;
    });
    if (FAILED(hr)) {
        if (errorText)
            *errorText = CStringW(error);
        return hr;
    }
    *resolvedText = result;
    *resolvedType = resultType;
    return hr;
}

// resultType may be null; the text is the same then, but the caller does not learn of a change of
// type.
CStringW CFileListMgr::BuildListExpression(const CStringW& listText, int type, int* resultType)
{
    if (resultType)
        *resultType = type;
    switch (FamilyOf(type)) {
        case ListFamily::Boolean:
            // The parentheses keep the operators of a line to that line: "a AND b" and "c" give
            // "(a AND b) OR (c)".
            return JoinListLines(listText, u'(', u')', OrSeparator()).text;
        case ListFamily::PlainText: {
            JoinedLines joined = JoinListLines(listText, kQuote, kQuote, OrSeparator(), EscapeDoubleQuotes);
            // Several phrases are a boolean expression of quoted phrases.
            if (joined.count >= 2 && resultType)
                *resultType = EngineKind::Boolean;
            return joined.text;
        }
        case ListFamily::Regex:
            // Each line stays one alternative even if it holds a bar: "a|b" and "c" give
            // "(a|b)|(c)", which ExtractRegexAlternations takes apart into "a|b" and "c" again.
            return JoinListLines(listText, u'(', u')', kRegexAlternation).text;
        case ListFamily::Dos:
            return BuildDOSListExpression(listText);
        case ListFamily::CommaList: {
            CStringW list = listText;
            // Blank lines are not filtered out here: "A1", an empty line and "B2" give "A1, , B2".
            // The hash engine skips the empty stretches when it splits the list.
            list.Replace(kLineBreak, kCommaListSeparator);
            return list;
        }
        case ListFamily::SemicolonList: {
            CStringW list = listText;
            list.Replace(kLineBreak, kSemicolonListSeparator);
            return list;
        }
        case ListFamily::None:
            break;
    }
    return listText;
}

// Collects lines until a lone "|" and then writes them as one group. The lines "*.cpp",
// "NOT:*.bak", "|" and "*.h" give "*.cpp;NOT:*.bak|*.h".
CStringW CFileListMgr::BuildDOSListExpression(const CStringW& listText)
{
    std::vector<CStringW> lines;
    SplitString(listText, kLineBreak, &lines, false, false);
    // An extra group line at the end makes the loop write the last group too, without a second
    // copy of that step after it.
    lines.emplace_back(kGroupLine);
    CStringW result;
    std::vector<CStringW> plain;
    std::vector<CStringW> withColon;
    std::vector<CStringW> negated;
    for (auto& line : lines) {
        // Semicolons at the ends would double up with those that the join adds; a line of
        // semicolons alone becomes empty and is skipped.
        line.TrimLeft(kSemicolon).TrimRight(kSemicolon);
        if (line.IsEmpty())
            continue;
        CStringW rest;
        if (line == kGroupLine) {
            // Two group lines in a row do no harm: the empty group gives an empty text, and
            // JoinWithSeparator then returns the result unchanged.
            result = JoinWithSeparator(result, BuildDOSListGroup(plain, withColon, negated), kBar);
            plain.clear();
            withColon.clear();
            negated.clear();
        } else if (MatchNotPrefix(line, &rest)) {
            // This test has to come before the one for a colon, since the NOT prefix holds a colon
            // itself. Only the rest is kept, because BuildDOSListGroup writes the NOT word once
            // for the whole group.
            negated.push_back(rest);
        } else if (line.Find(kColon) >= 0) {
            withColon.push_back(line);
        } else {
            plain.push_back(line);
        }
    }
    // A line such as "|*.h" is not a group line and keeps its bar, which could otherwise end up at
    // the start of the expression.
    TrimSeparators(result);
    return result;
}

bool CFileListMgr::MatchNotPrefix(const CStringW& line, CStringW* rest)
{
    // Compiled for the first line that is tested and reused for the others; notPrefix_ stays null
    // after a failure, so the next call tries again.
    if (!notPrefix_) {
        const CStringW pattern = FormatString(kNotPrefixFormat, GetLocalizedString(TextId::PatternNot));
        BOOLEANEXPRESSION::RegexOptions options;
        options.ignoreCase = true;
        std::u16string error;
        notPrefix_ = BOOLEANEXPRESSION::CRegularExpression<WCHAR>::Compile(pattern.view(), options, &error);
        if (!notPrefix_)
            throw CCP_Exception(kStdLibraryError, u"Compiling NOT prefix pattern: " + error);
    }
    // -1 stands for no match. The callback accepts a match at position 0 only and keeps the first
    // one.
    int prefixLength = -1;
    auto onMatch = [&](int position, int length) {
        if (position == 0 && prefixLength < 0)
            prefixLength = length;
    };
    BOOLEANEXPRESSION::CRegexMatchCallback callback(onMatch);
    notPrefix_->Search(line.view(), &callback);
    if (prefixLength < 0)
        return false;
    // The match includes the colon, so for "NOT:*.bak" the length is 4 and the rest is "*.bak".
    if (rest)
        *rest = line.Mid(prefixLength);
    return true;
}

HRESULT CFileListMgr::ExtractAlternations(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config, int type,
                                          const CStringW& expression, std::vector<CStringW>* alternatives)
{
    if (!alternatives)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        switch (FamilyOf(type)) {
            case ListFamily::Boolean:
                WM_THROW_IF_FAILED(ExtractBooleanAlternations(config, expression, alternatives),
                                   u"Extracting boolean alternations");
                break;
            case ListFamily::PlainText:
                // Plain text has no operators, so the whole expression is its one alternative.
                alternatives->push_back(expression);
                break;
            case ListFamily::Regex:
                WM_THROW_IF_FAILED(ExtractRegexAlternations(expression, alternatives),
                                   u"Extracting regex alternations");
                break;
            case ListFamily::Dos:
                WM_THROW_IF_FAILED(ExtractDOSAlternations(expression, alternatives), u"Extracting regex alternations");
                break;
            case ListFamily::CommaList:
                SplitString(expression, kComma, alternatives, false, false);
                break;
            case ListFamily::SemicolonList:
                SplitString(expression, kSemicolonText, alternatives, false, false);
                break;
            case ListFamily::None:
                break;
        }
        return S_OK;
    });
}

HRESULT CFileListMgr::ExtractBooleanAlternations(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config,
                                                 const CStringW& expression, std::vector<CStringW>* alternatives)
{
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine;
    // The whole Boolean family is parsed by an engine of the kind Boolean, whichever member of the
    // family the caller named.
    WM_THROW_IF_FAILED(MakeExpressionEngine(&engine, EngineKind::Boolean, 0, config), u"Creating boolean expr engine");
    const auto boolean = std::dynamic_pointer_cast<INTERNAL_IFC::IBooleanExpEngine>(engine);
    if (!boolean)
        throw CCP_Exception(kInvalidArgument, u"Look for boolean expression ifc");
    // Set before SetExpression, so that it is in force while the expression is parsed.
    boolean->GetMatchCriteria()->SetListExtraction(true);

    const auto terms = WORDMILL::CreateSearchTermProvider();
    CStringW error;
    const HRESULT compiled = engine->SetExpression(expression, false, 0, &error, terms.get());
    if (FAILED(compiled))
        throw CCP_Exception(compiled, (u"Failed to compile expr: " + error).str());

    const auto multiTerm = std::dynamic_pointer_cast<INTERNAL_IFC::IMultiTermExprEngine>(engine);
    if (!multiTerm)
        throw CCP_Exception(kInvalidArgument, u"Look for multi-term expression ifc");
    // These pointers own nothing; engine has to stay alive until the operands have been written
    // out as text below.
    std::vector<INTERNAL_IFC::IOperandBase*> operands;
    if (multiTerm->GetTopLevelOperands(&operands) <= 0)
        return compiled;
    // The first operand stands for the whole level. "a AND b" has no alternatives to part and
    // comes back whole, while "a OR b" gives one entry for each operand. An expression without
    // operands has added nothing by this point.
    if (operands.front()->GetOperatorType() != KeywordType::Or) {
        alternatives->push_back(expression);
        return compiled;
    }
    for (auto* operand : operands)
        alternatives->push_back(BOOLEANEXPRESSION::FormatOperandText(operand, false));
    return compiled;
}

HRESULT CFileListMgr::ExtractRegexAlternations(const CStringW& expression, std::vector<CStringW>* alternatives)
{
    return Boundary(__FILE__, [&] {
        CRegexNesting nesting;
        CStringW current;
        // The added bar ends the last alternative like the others, so the loop needs no extra step
        // after it.
        const CStringW text = expression + kBar;
        for (int i = 0; i < text.GetLength(); ++i) {
            const WCHAR ch = text[i];
            // Step keeps state, so it must see each character exactly once and in order. Bars
            // within a group or set are copied as ordinary text.
            if (!nesting.Step(ch)) {
                current += ch;
                continue;
            }
            // Outer parentheses go only when they pair with each other: "(a)(b)" keeps its own.
            if (IsWrappedInParentheses(current))
                current = current.Mid(1, current.GetLength() - 2);
            // Empty alternatives are dropped: "a||b" gives "a" and "b".
            if (!current.IsEmpty())
                alternatives->push_back(current);
            current.Empty();
        }
        return S_OK;
    });
}

// Produces entries in the line form that BuildDOSListExpression reads. "*.cpp;NOT:*.bak;*.tmp|*.h"
// gives "*.cpp", "NOT:*.bak", "NOT:*.tmp", "|" and "*.h".
HRESULT CFileListMgr::ExtractDOSAlternations(const CStringW& expression, std::vector<CStringW>* alternatives)
{
    return Boundary(__FILE__, [&] {
        std::vector<CStringW> groups;
        SplitString(expression, kGroupLine, &groups, false, false);
        for (const auto& group : groups) {
            std::vector<CStringW> items;
            SplitString(group, kSemicolonText, &items, false, false);
            // The bar goes in front of a group, so none is left at the end. The test looks at the
            // caller's vector, which should therefore come in empty; otherwise the first group
            // gets a bar as well.
            if (!items.empty() && !alternatives->empty())
                alternatives->emplace_back(kGroupLine);
            bool notSeen = false;
            bool colonSeen = false;
            std::vector<CStringW> plain;
            std::vector<CStringW> negated;
            for (const auto& item : items) {
                const bool isNot = MatchNotPrefix(item, nullptr);
                // Once an exclusion is seen, the rest of the group counts as excluded, as one NOT
                // word covers all that follow it. The flag starts anew with each group.
                notSeen = notSeen || isNot;
                if (!notSeen) {
                    // Only items before the first exclusion are tested; the colon of the NOT
                    // prefix must not keep a group from being split.
                    colonSeen = colonSeen || item.Find(kColon) >= 0;
                    plain.push_back(item);
                } else {
                    // Items that relied on an earlier NOT get their own, because each entry has to
                    // stand alone as a line.
                    negated.push_back(isNot ? item
                                            : FormatString(u"%s:%s", GetLocalizedString(TextId::KeywordNot), item));
                }
            }
            // A group with a section that must match as well is not split.
            if (colonSeen)
                alternatives->push_back(JoinWithSemicolons(plain));
            else
                alternatives->insert(alternatives->end(), plain.begin(), plain.end());
            // Exclusions are listed one by one even when the plain part stays together:
            // "Dir:src;*.h;NOT:*.bak" gives "Dir:src;*.h" and "NOT:*.bak".
            alternatives->insert(alternatives->end(), negated.begin(), negated.end());
        }
        return S_OK;
    });
}
