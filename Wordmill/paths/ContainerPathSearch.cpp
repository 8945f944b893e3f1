#include "Wordmill/paths/ContainerPathSearch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "LanguageIds.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/frame/Log.h"
#include "Wordmill/linelist/SearchLine.h"
#include "Wordmill/paths/PathExpression.h"
#include "Wordmill/paths/PortableDeviceManager.h"
#include "common/CharNames.h"
#include "common/LongPath.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "platform/LastError.h"
#include "platform/Paths.h"
#include "wordmill/Error.h"

namespace {

// The characters that make a regular expression of a name; escaped for the plain type, the
// backslash first so that the added backslashes stay as they are.
constexpr WCHAR kRegexSpecials[] = u"\\^$.[()]|?+*{}";
constexpr WCHAR kAnchorStart[] = u"^";
constexpr WCHAR kAnchorEnd[] = u"$";
// The first of these after the drive or share root ends the literal root of a pattern path.
constexpr WCHAR kBooleanRootEnds[] = u" .";
// Every special character of a regular expression but the backslash, which separates the folders.
constexpr const WCHAR* kRegexRootEnds = kRegexSpecials + 1;
constexpr WCHAR kDosRootEnds[] = u"*?.";
constexpr WCHAR kOtherRootEnds[] = u".";
constexpr WCHAR kOwnPathNotFoundText[] = u"The path %s does not exist down to a folder.";

const WCHAR* RootEndsFor(int expressionType)
{
    switch (expressionType) {
        case PathExpressionType::Boolean:
            return kBooleanRootEnds;
        case PathExpressionType::Regex:
            return kRegexRootEnds;
        case PathExpressionType::Dos:
            return kDosRootEnds;
        default:
            return kOtherRootEnds;
    }
}

// The non-empty pieces of text that a backslash ends; what follows the last backslash is no piece.
std::vector<CStringW> GetPathParts(const CStringW& text)
{
    std::vector<CStringW> parts;
    const std::u16string_view view = text.view();
    size_t start = 0;
    for (size_t end; (end = view.find(kPathSeparator, start)) != std::u16string_view::npos; start = end + 1)
        if (end > start)
            parts.emplace_back(view.substr(start, end - start));
    return parts;
}

// The attributes of the path, or of it without its final backslash; a failure is logged.
DWORD ReadFileAttributes(const CStringW& path)
{
    DWORD attributes = GetFileAttributesW(path.GetString());
    if (attributes == INVALID_FILE_ATTRIBUTES && path.view().ends_with(kPathSeparator))
        attributes = GetFileAttributesW(path.Left(path.GetLength() - 1).GetString());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes;
    const DWORD error = GetLastError();
    if (const auto log = GetLog()) {
        const std::u16string message = FormatString(u"Unable to read attributes for: %s. Err: %u", path, error).str();
        log->LogError(CCP_Exception(E_FAIL, message.c_str(), error, true, kNoSourceLine), message);
    }
    return INVALID_FILE_ATTRIBUTES;
}

// The host's text for a path that does not exist, or one of our own that names the path too.
CStringW PathNotFoundMessage(const CStringW& path)
{
    const CStringW format(GetLocalizedString(TextId::PathNotFound));
    const bool hostText = format != kNoLanguageText && format != kMissingLocalizedText;
    return FormatString(hostText ? format.GetString() : kOwnPathNotFoundText, path);
}

bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A boundary. Walks the path down from its drive or share root, name by name, while what it names
// exists. The root is the whole path when every name exists; the path down to the deepest existing
// element when that is a file (the path goes on into an archive, say). A walk that ends in a folder
// with the path going on fails with kPathNotUsable, whether or not the path ends with a backslash.
HRESULT FindRootPart(const CStringW& path, CStringW* root, CStringW* remainder)
{
    return Boundary(__FILE__, [&] {
        const std::u16string driveRoot = GetPathRoot(path.GetString());
        bool walking = IsFolder(ReadFileAttributes(CStringW(driveRoot)));
        bool deepestIsFolder = true;
        size_t position = driveRoot.size();
        const std::u16string_view view = path.view();
        while (walking) {
            if (position >= view.size()) {
                *root = path;
                remainder->Empty();
                return S_OK;
            }
            const size_t next = std::min(view.find(kPathSeparator, position), view.size());
            CStringW element(view.substr(0, next));
            element.TrimRight(kPathSeparator);
            const DWORD attributes = GetFileAttributesW(element.GetString());
            walking = attributes != INVALID_FILE_ATTRIBUTES;
            if (walking) {
                position = std::min(next + 1, view.size());
                deepestIsFolder = IsFolder(attributes);
            }
        }
        if (deepestIsFolder)
            ThrowIfFailedLastError(kPathNotUsable, PathNotFoundMessage(path).GetString());
        *root = path.Left(static_cast<int>(position));
        *remainder = path.Mid(static_cast<int>(position));
        return S_OK;
    });
}

}  // namespace

HRESULT CContainerPathSearch::MatchLevel(const CStringW& text, int level)
{
    if (!IsLevel(level))
        return kIndexOutOfRange;
    return levels_[static_cast<size_t>(level)]->GetEngine().MatchLine(std::make_shared<CSearchLine>(text));
}

HRESULT CContainerPathSearch::MatchLevelText(const CStringW& text, int level)
{
    if (!IsLevel(level))
        return kIndexOutOfRange;
    return text.CompareNoCase(levels_[static_cast<size_t>(level)]->GetText()) == 0 ? INTERNAL_IFC::SEARCH_S_MATCH
                                                                                   : S_OK;
}

CStringW CContainerPathSearch::GetLevelText(int level)
{
    return IsLevel(level) ? levels_[static_cast<size_t>(level)]->GetText() : CStringW();
}

HRESULT CContainerPathSearch::MatchPath(const CStringW& path, bool patternForLastPart, bool requireAllLevels)
{
    const int rootLength = root_.GetLength();
    if (path.GetLength() < rootLength || path.Left(rootLength).CompareNoCase(root_) != 0)
        return S_OK;
    // A root without a final backslash is a whole name: C:\Data does not contain C:\Database.
    if (!root_.view().ends_with(kPathSeparator) && path.GetLength() > rootLength && path[rootLength] != kPathSeparator)
        return S_OK;
    if (levels_.empty())
        return INTERNAL_IFC::SEARCH_S_MATCH;
    const std::u16string_view rest = path.view().substr(static_cast<size_t>(rootLength));
    HRESULT answer = INTERNAL_IFC::SEARCH_S_MATCH;
    size_t start = 0;
    for (int level = 0; IsLevel(level);) {
        const size_t end = rest.find(kPathSeparator, start);
        if (end == std::u16string_view::npos)
            return requireAllLevels ? S_OK : INTERNAL_IFC::SEARCH_S_MATCH;
        const CStringW piece(rest.substr(start, end - start));
        start = end + 1;
        if (piece.IsEmpty())
            continue;
        const bool isLastFolder = rest.find(kPathSeparator, start) == std::u16string_view::npos;
        answer = isLastFolder && !patternForLastPart ? MatchLevelText(piece, level) : MatchLevel(piece, level);
        if (answer != INTERNAL_IFC::SEARCH_S_MATCH)
            return answer;
        ++level;
    }
    return answer;
}

HRESULT CContainerPathSearch::SetPath(const CStringW& path, int expressionType, ULONG engineFlags,
                                      const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    // Every call starts afresh: nothing of an earlier path, a device path's levels included, survives.
    Clear();
    const LevelEngine engine{expressionType, engineFlags, configuration};
    const HRESULT hr = Boundary(__FILE__, [&] {
        if (HasFileSystemRoot(path))
            SetFileSystemPath(path, engine);
        else
            SetDevicePath(path, engine);
    });
    // A path that failed to compile leaves no half-made levels behind.
    if (FAILED(hr))
        Clear();
    return hr;
}

void CContainerPathSearch::Clear()
{
    root_.Empty();
    levels_.clear();
    expressionType_ = PathExpressionType::Plain;
    pathKind_ = PathKind::Unset;
    deviceId_.Empty();
}

void CContainerPathSearch::SetFileSystemPath(const CStringW& path, const LevelEngine& engine)
{
    pathKind_ = PathKind::FileSystem;
    CStringW longPath;
    WM_THROW_IF_FAILED(AddLongPathPrefixTo(path, &longPath), u"Adding long path prefix");
    root_ = longPath;
    // A path that exists is taken literally, whatever characters it holds.
    if (PathExists(root_.GetString()))
        return;
    WM_THROW_IF_FAILED(CompilePath(longPath, engine), u"Compiling path");
}

void CContainerPathSearch::SetDevicePath(const CStringW& path, const LevelEngine& engine)
{
    CStringW copy = path;
    copy.Replace(kSlash, kPathSeparator);
    const int separator = copy.Find(kPathSeparator);
    const CStringW name = separator >= 1 ? copy.Left(separator) : path;
    const CStringW rest = separator >= 1 ? copy.Mid(separator + 1) : CStringW();
    CStringW id;
    CStringW friendlyName;
    WM_THROW_IF_FAILED(CPortableDeviceManager().FindDeviceId(name, &id, &friendlyName), u"Finding device id");
    if (id.IsEmpty())
        WM_THROW_IF_FAILED(kNoSuchDevice, u"Checking device path");
    expressionType_ = engine.type;
    root_ = friendlyName + kPathSeparator;
    CompilePathParts(rest, engine);
    pathKind_ = PathKind::PortableDevice;
    deviceId_ = id;
}

HRESULT CContainerPathSearch::CompilePath(const CStringW& longPath, const LevelEngine& engine)
{
    return Boundary(__FILE__, [&] {
        expressionType_ = engine.type;
        Split split;
        if (engine.type == PathExpressionType::Plain) {
            WM_THROW_IF_FAILED(FindRootPart(longPath, &split.root, &split.remainder),
                               u"Finding the root part of the path");
        } else {
            WM_THROW_IF_FAILED(ExtractPathParts(longPath, &split), u"Breaking up path parts");
            // Only to prove that the literal root exists.
            Split ignored;
            WM_THROW_IF_FAILED(FindRootPart(split.root, &ignored.root, &ignored.remainder),
                               u"Validating root part of path");
        }
        root_ = split.root;
        CompilePathParts(split.remainder, engine);
    });
}

HRESULT CContainerPathSearch::ExtractPathParts(const CStringW& path, Split* split) const
{
    return Boundary(__FILE__, [&] {
        const std::u16string_view view = path.view();
        const size_t rootLength = GetPathRoot(path.GetString()).size();
        const size_t special =
            rootLength < view.size() ? view.find_first_of(RootEndsFor(expressionType_), rootLength) : view.npos;
        if (special == std::u16string_view::npos) {
            split->root = path;
            split->remainder.Empty();
            return S_OK;
        }
        const size_t separator = view.rfind(kPathSeparator, special);
        if (separator == std::u16string_view::npos)
            WM_THROW_IF_FAILED(E_FAIL, u"Extracting path parts");
        split->root = CStringW(view.substr(0, separator + 1));
        split->remainder = CStringW(view.substr(separator + 1));
        return S_OK;
    });
}

void CContainerPathSearch::CompilePathParts(const CStringW& remainder, LevelEngine engine)
{
    expressionType_ = engine.type;
    if (remainder.IsEmpty())
        return;
    const std::vector<CStringW> parts = GetPathParts(remainder);
    const bool plain = engine.type == PathExpressionType::Plain;
    if (plain) {
        engine.type = PathExpressionType::Regex;
        engine.flags = 0;
        expressionType_ = engine.type;
    }
    for (const auto& part : parts) {
        CStringW expression = part;
        if (plain) {
            EscapeChars(expression, kRegexSpecials);
            expression = kAnchorStart + expression + kAnchorEnd;
        }
        levels_.push_back(std::make_shared<CPathExpression>(
            part, CompilePathExpression(engine.type, engine.flags, engine.configuration, expression,
                                        u"Setting next re-part expression")));
    }
}
