/*
 * Turns the user's paths into file jobs and hands them to the onFile_ sink. Folders wait on a
 * stack and are read one at a time. An entry the folder itself calls a regular file leaves as a
 * pending job, just a shared folder and a name, and the receiver completes it with NameFileJob or
 * CompleteFileJob. Files the user named, and files whose entry gives no type, leave complete, with
 * paths and facts. The stop flag is looked at between paths, folders and entries.
 */
#include "Walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "Text.h"
#include "platform/Paths.h"

namespace {

constexpr char kSlash = '/';
constexpr char16_t kBackslash = u'\\';
// The birth time is only a request: FactsOf looks in stx_mask to see whether it was given.
constexpr unsigned kFactsMask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_ATIME | STATX_CTIME | STATX_BTIME;
constexpr char kNotAFile[] = "not a regular file or folder";

// Holds a copy of the name, since readdir's own entry does not outlive the folder handle.
struct Entry {
    std::string name;
    unsigned char type;
};

FILETIME FileTimeOf(const struct statx_timestamp& time)
{
    return PosixTimeToFileTime(time.tv_sec, time.tv_nsec);
}

CFileItem::Facts FactsOf(const struct statx& status, std::u16string name)
{
    CFileItem::Facts facts;
    facts.name = std::move(name);
    facts.size = static_cast<std::int64_t>(status.stx_size);
    facts.modified = FileTimeOf(status.stx_mtime);
    facts.accessed = FileTimeOf(status.stx_atime);
    // A file system that keeps no birth time gives the time of the last change of the file's status.
    facts.created = FileTimeOf((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_ctime);
    return facts;
}

// 0, or the error of the call.
int StatusOf(const std::string& path, bool follow, struct statx* status)
{
    const int flags = AT_STATX_SYNC_AS_STAT | (follow ? 0 : AT_SYMLINK_NOFOLLOW);
    return statx(AT_FDCWD, path.c_str(), flags, kFactsMask, status) == 0 ? 0 : errno;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // Both "src" and "src/" joined with "a.c" give "src/a.c", and the root folder "/" gives
    // "/a.c".
    const bool slashed = !folder.empty() && folder.back() == kSlash;
    std::string path;
    path.reserve(folder.size() + (slashed ? 0 : 1) + name.size());
    path += folder;
    if (!slashed)
        path += kSlash;
    path += name;
    return path;
}

// The path without "." components and doubled slashes; ".." stays, as a link may stand before it.
std::string WithoutDots(const std::string& path)
{
    std::string clean;
    size_t at = 0;
    while (at < path.size()) {
        // The last component has no slash after it, so npos is brought down to the path's size and
        // the loop then ends. "/home/u/./src//a" comes out as "/home/u/src/a".
        const size_t end = std::min(path.find(kSlash, at), path.size());
        const std::string_view part(path.data() + at, end - at);
        if (!part.empty() && part != ".") {
            clean += kSlash;
            clean += part;
        }
        at = end + 1;
    }
    // Nothing is left of "/" or "/.", which both mean the root.
    return clean.empty() ? std::string(1, kSlash) : clean;
}

std::u16string LastComponent(const std::u16string& windowsPath)
{
    const size_t slash = windowsPath.rfind(kBackslash);
    return slash == std::u16string::npos ? windowsPath : windowsPath.substr(slash + 1);
}

// Keeps the closing backslash: "C:\src\a.c" gives "C:\src\", while LastComponent gives "a.c".
std::u16string FolderPart(const std::u16string& windowsPath)
{
    const size_t slash = windowsPath.rfind(kBackslash);
    return slash == std::u16string::npos ? std::u16string() : windowsPath.substr(0, slash + 1);
}

std::string_view LastTyped(std::string_view display)
{
    const size_t slash = display.rfind(kSlash);
    return slash == std::string_view::npos ? display : display.substr(slash + 1);
}

// A folder already set is kept, so the files of one walked folder share a single CFolder. Only a
// job without one gets its own, made from its path.
void FillNames(FileJob* job, const std::string& absolutePosix)
{
    job->windowsPath = PosixPathToWindows(absolutePosix);
    if (!job->folder)
        job->folder = std::make_shared<CFolder>(FolderPart(job->windowsPath));
}

void FillFileJob(FileJob* job, const std::string& absolutePosix, const struct statx& status)
{
    // Must come first: the name in the facts is cut from the windowsPath made here.
    FillNames(job, absolutePosix);
    job->facts = FactsOf(status, LastComponent(job->windowsPath));
}

// Makes the display path of a job the walk left pending; returns its absolute path.
std::string TakePending(FileJob* job)
{
    // This reference points into the object pendingFolder owns, perhaps as its last owner, so the
    // reset waits until every path has been taken from it.
    const WalkedFolder& folder = *job->pendingFolder;
    job->display = Join(folder.display, job->pendingName);
    job->folder = folder.windows;
    std::string absolute = Join(folder.absolute, job->pendingName);
    job->pendingFolder.reset();
    job->pendingName.clear();
    return absolute;
}

}  // namespace

std::u16string ShownName(const FileJob& job)
{
    return Widen(LastTyped(job.display));
}

// Because TakePending clears pendingFolder, a later CompleteFileJob sees a complete job and
// returns true without a status call.
void NameFileJob(FileJob* job)
{
    if (!job->pendingFolder)
        return;
    FillNames(job, TakePending(job));
    job->facts = {};
    job->facts.name = LastComponent(job->windowsPath);
    job->factsDeferred = true;
}

// The name stays empty in both cases; a caller that needs it must keep its own.
CFileItem::Facts ReadFileFacts(const std::string& display)
{
    struct statx status {};
    return StatusOf(display, false, &status) == 0 ? FactsOf(status, {}) : CFileItem::Facts{};
}

bool FileWentAway(const std::string& display)
{
    struct statx status {};
    const int failure = StatusOf(display, false, &status);
    // Any other failure, such as a refused permission, is not "gone": the answer is false, so the
    // caller still reports it.
    return failure == ENOENT || (failure == 0 && !S_ISREG(status.stx_mode));
}

bool CompleteFileJob(FileJob* job, std::string* reason)
{
    if (!job->pendingFolder)
        return true;
    const std::string absolute = TakePending(job);
    struct statx status {};
    if (const int failure = StatusOf(job->display, false, &status); failure != 0) {
        // Gone since the folder was read: nothing to search.
        if (failure != ENOENT)
            *reason = std::strerror(failure);
        return false;
    }
    // The entry may have been replaced since the folder was read, so its type is checked again.
    // The job is then dropped without a reason, which the caller takes as nothing to report.
    if (!S_ISREG(status.stx_mode))
        return false;
    FillFileJob(job, absolute, status);
    return true;
}

CWalker::CWalker(FileSink onFile, ErrorSink onError, Policy policy, const std::atomic<bool>& stop)
    : onFile_(std::move(onFile)), onError_(std::move(onError)), policy_(std::move(policy)), stop_(stop)
{
    // Taken once, so every relative path is resolved against the folder that was current when the
    // walker was made.
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer))
        workingFolder_ = buffer;
}

std::string CWalker::AbsolutePosix(const std::string& display) const
{
    // With "/home/u" as working folder, "../lib/./a.c" becomes "/home/u/../lib/a.c".
    return WithoutDots(!display.empty() && display.front() == kSlash ? display : Join(workingFolder_, display));
}

void CWalker::Walk(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (stop_)
            return;
        struct statx status {};
        if (const int failure = StatusOf(path, true, &status); failure != 0) {
            onError_(path, std::strerror(failure));
        } else if (S_ISDIR(status.stx_mode)) {
            WalkFolder(path);
        } else if (S_ISREG(status.stx_mode)) {
            // A named file is put to the policy here; a named folder is put to it in WalkFolder,
            // like every folder below it. The empty folder pointer makes FillNames create one.
            if (Allowed(path, PosixPathToWindows(AbsolutePosix(path))))
                AddFile(path, nullptr, status);
        } else {
            onError_(path, kNotAFile);
        }
    }
}

bool CWalker::Allowed(const std::string& display, const std::u16string& windowsPath)
{
    const std::string refusal = policy_(windowsPath);
    if (!refusal.empty())
        onError_(display, refusal);
    return refusal.empty();
}

std::shared_ptr<const WalkedFolder> CWalker::MakeFolder(std::string display) const
{
    // The absolute path is made before display is moved into the result.
    std::string absolute = AbsolutePosix(display);
    auto windows = std::make_shared<CFolder>(PosixPathToWindows(absolute));
    return std::make_shared<const WalkedFolder>(
        WalkedFolder{std::move(display), std::move(absolute), std::move(windows)});
}

// A stack of its own instead of recursion, so a deep tree costs no call depth. A folder the policy
// refuses is never opened, and so nothing beneath it is met.
void CWalker::WalkFolder(const std::string& display)
{
    std::vector<std::shared_ptr<const WalkedFolder>> pending{MakeFolder(display)};
    while (!pending.empty() && !stop_) {
        // The pointer is taken out of the vector before ReadFolder adds to it, since growing may
        // move the elements.
        const std::shared_ptr<const WalkedFolder> folder = std::move(pending.back());
        pending.pop_back();
        CStringW windows;
        folder->windows->GetPath(&windows);
        if (Allowed(folder->display, windows.str()))
            ReadFolder(folder, &pending);
    }
}

// Entries come in byte order of their names; the folders found are walked after the files, first
// folder first.
void CWalker::ReadFolder(const std::shared_ptr<const WalkedFolder>& folder,
                         std::vector<std::shared_ptr<const WalkedFolder>>* pending)
{
    DIR* handle = opendir(folder->display.c_str());
    if (!handle) {
        onError_(folder->display, std::strerror(errno));
        return;
    }
    // The whole folder is read and its handle closed before any entry is handled, so the walk
    // holds at most one folder open, however deep it goes.
    std::vector<Entry> entries;
    while (const dirent* entry = readdir(handle)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back({std::string(name), entry->d_type});
    }
    closedir(handle);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    std::vector<std::shared_ptr<const WalkedFolder>> folders;
    for (Entry& entry : entries) {
        if (stop_)
            return;
        // Links, pipes, sockets and devices end here without a status call. DT_UNKNOWN goes on, as
        // some file systems leave the type out of the entry.
        if (entry.type != DT_UNKNOWN && entry.type != DT_REG && entry.type != DT_DIR)
            continue;
        // An entry's name is one plain component: its absolute path is the folder's and the name.
        if (entry.type == DT_REG) {
            AddPendingFile(folder, std::move(entry.name));
            continue;
        }
        // Only folders and entries of unknown type get this far. The status is the link's own, not
        // its target's, so a link behind an unknown type matches neither branch below.
        std::string display = Join(folder->display, entry.name);
        struct statx status {};
        if (const int failure = StatusOf(display, false, &status); failure != 0) {
            // Gone since the folder was read: nothing to search.
            if (failure != ENOENT)
                onError_(display, std::strerror(failure));
            continue;
        }
        if (S_ISDIR(status.stx_mode)) {
            folders.push_back(MakeFolder(std::move(display)));
        } else if (S_ISREG(status.stx_mode)) {
            AddFile(display, folder->windows, status);
        }
    }
    // The stack is popped from its back, so the folders go on in reverse: a, b, c are pushed as c,
    // b, a, and a is walked with all beneath it before b.
    pending->insert(pending->end(), std::make_move_iterator(folders.rbegin()), std::make_move_iterator(folders.rend()));
}

void CWalker::AddFile(const std::string& display, std::shared_ptr<CFolder> folder, const struct statx& status)
{
    FileJob job;
    job.display = display;
    job.folder = std::move(folder);
    FillFileJob(&job, AbsolutePosix(display), status);
    onFile_(std::move(job));
}

void CWalker::AddPendingFile(const std::shared_ptr<const WalkedFolder>& folder, std::string name)
{
    // The display path stays empty until TakePending makes it, so a receiver must complete or name
    // the job before using its paths.
    FileJob job;
    job.pendingFolder = folder;
    job.pendingName = std::move(name);
    onFile_(std::move(job));
}
