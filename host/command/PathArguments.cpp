#include "PathArguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "LibraryErrors.h"
#include "Text.h"
#include "platform/Paths.h"
#include "wordmill/Wordmill.h"

namespace {

using namespace INTERNAL_IFC;

// Each level of a plain search path is a folder's exact name.
constexpr ULONG kNoEngineFlags = 0;
constexpr char kUnusable[] = "the path cannot be used";
constexpr char16_t kBackslash = u'\\';

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::unique_ptr<CPathArguments> CPathArguments::Make(std::shared_ptr<IContainerPathMgr> paths,
                                                     std::shared_ptr<IConfigDataMgr> settings, ErrorSink onError)
{
    std::shared_ptr<ISpecialFolder> folders;
    if (FAILED(WORDMILL::CreateSpecialFolderMgr(&folders)) || !folders)
        return nullptr;
    return std::unique_ptr<CPathArguments>(
        new CPathArguments(std::move(paths), std::move(folders), std::move(settings), std::move(onError)));
}

CPathArguments::CPathArguments(std::shared_ptr<IContainerPathMgr> paths, std::shared_ptr<ISpecialFolder> folders,
                               std::shared_ptr<IConfigDataMgr> settings, ErrorSink onError)
    : paths_(std::move(paths)),
      folders_(std::move(folders)),
      settings_(std::move(settings)),
      onError_(std::move(onError))
{
}

// A name that exists is the user's file even when it looks like a macro; a missing path the library
// would not expand is left to the walk, which tells why it cannot be read.
std::vector<std::string> CPathArguments::Resolve(const std::string& typed)
{
    if (Exists(typed))
        return {typed};
    const std::u16string text = Widen(typed);
    const CErrorCapture capture;
    std::vector<std::u16string> expanded;
    if (FAILED(folders_->ExpandMacros(text, &expanded))) {
        onError_(typed, capture.Any() ? capture.Reason() : kUnusable);
        return {};
    }
    if (expanded == std::vector<std::u16string>{text})
        return {typed};
    return Search(typed, text);
}

// The manager drops the paths that do not exist and refuses those the policy disables. A root that
// ends with a backslash, or a search with levels, is a path that goes on below what exists: the walk
// takes it only when that is a folder.
std::vector<std::string> CPathArguments::Search(const std::string& typed, const std::u16string& text)
{
    const CErrorCapture capture;
    std::vector<std::shared_ptr<IContainerPathSearch>> searches;
    const HRESULT hr = paths_->CreatePathSearches(CStringW(text), PathExpressionType::Plain, kNoEngineFlags, settings_,
                                                  &searches, nullptr);
    std::vector<std::string> resolved;
    for (const auto& search : searches) {
        const CStringW root = search->GetRoot();
        std::string posix;
        if (!WindowsPathToPosix(root.view(), &posix))
            onError_(typed, kUnusable);
        else if (!search->IsBeyondLastLevel(0) || (root.view().ends_with(kBackslash) && !IsFolder(posix)))
            onError_(typed, std::strerror(ENOTDIR));
        else
            resolved.push_back(std::move(posix));
    }
    if (FAILED(hr))
        onError_(typed, capture.Any() ? capture.Reason() : kUnusable);
    else if (searches.empty())
        onError_(typed, std::strerror(ENOENT));
    return resolved;
}
