/*
 * Keeps a folder's path in two forms, and a file's facts, which are either given at the start or
 * read once on first request. Keep later stores what the search found beside them.
 */
#include "HostItem.h"

namespace {

constexpr char16_t kSeparator = u'\\';
// "C:\": a drive root keeps its backslash.
constexpr size_t kDriveRootLength = 3;

}  // namespace

CFolder::CFolder(const std::u16string& windowsFolder)
{
    std::u16string path = windowsFolder;
    if (path.empty())
        return;
    // "C:\src\\" becomes "C:\src", and its folder text "C:\src\"; "C:\" has only three characters
    // and is left whole.
    while (path.size() > kDriveRootLength && path.back() == kSeparator)
        path.pop_back();
    path_ = CStringW(path);
    folder_ = CStringW(path.back() == kSeparator ? path : path + kSeparator);
}

CFileItem::CFileItem(std::shared_ptr<CFolder> folder, Facts facts)
    : folder_(std::move(folder)), facts_(std::move(facts))
{
}

CFileItem::CFileItem(std::shared_ptr<CFolder> folder, std::u16string name, FactsReader reader, std::string path)
    : folder_(std::move(folder)), reader_(reader), readerPath_(std::move(path))
{
    facts_.name = std::move(name);
}

const CFileItem::Facts& CFileItem::Read()
{
    // Threads that ask meanwhile wait here until the facts are filled. If the reader throws, the
    // flag stays unset and the next request reads again.
    std::call_once(read_, [this] {
        if (!reader_)
            return;
        // The name is left alone: it is read without the once flag, from any thread.
        const Facts read = reader_(readerPath_);
        facts_.size = read.size;
        facts_.modified = read.modified;
        facts_.created = read.created;
        facts_.accessed = read.accessed;
        reader_ = nullptr;
        readerPath_ = {};
    });
    return facts_;
}

void CFileItem::Keep(std::shared_ptr<INTERNAL_IFC::ILineList> lines,
                     std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats, std::string printed)
{
    lines_ = std::move(lines);
    stats_ = std::move(stats);
    printed_ = std::move(printed);
}
