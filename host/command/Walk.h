#pragma once
// The walk over the paths the user gave: files are searched, folders are walked (their entries in
// byte order, links not followed), anything else is passed over. A path given by the user is followed
// when it is a link; one that is missing, unreadable or neither file nor folder is an error, and the
// walk goes on. Each path given and each folder met must pass the search-path policy first.

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostItem.h"

// A folder the walk read, shared by the files it found there.
struct WalkedFolder {
    std::string display;
    std::string absolute;  // the absolute POSIX path, without "." components
    std::shared_ptr<CFolder> windows;
};

// One file to search.
struct FileJob {
    std::string display;  // as the user typed it, followed by the names walked; also for the system's calls
    std::u16string windowsPath;
    std::shared_ptr<CFolder> folder;
    CFileItem::Facts facts;
    // Set, with the entry's name, when the walk left the file's paths, status and names to the thread
    // that searches it: the walk stays ahead of the workers when it only reads folders.
    std::shared_ptr<const WalkedFolder> pendingFolder;
    std::string pendingName;
    // Set when facts holds the name alone: the rest is read from the file when first asked for.
    bool factsDeferred = false;
};

// The last component of the path as the user typed it, for --name.
std::u16string ShownName(const FileJob& job);
// Makes the paths and names of a job the walk left pending and reads its status; true at once for a complete
// one. False when there is nothing to search: the file is gone or is no longer a regular file (no
// reason), or its status cannot be read (the reason in *reason).
bool CompleteFileJob(FileJob* job, std::string* reason);
// Makes the paths and names of a job the walk left pending and defers its status: a search that needs no facts
// before the file is read saves the call. The file's own open then tells whether it is still there.
void NameFileJob(FileJob* job);
// The facts of a file as they are now, all zero when its status cannot be read.
CFileItem::Facts ReadFileFacts(const std::string& display);
// True when a file the walk found is gone or is no longer a regular file: nothing to search, nothing
// to report.
bool FileWentAway(const std::string& display);

class CWalker final {
public:
    using FileSink = std::function<void(FileJob)>;
    // The path as the user sees it, and the reason.
    using ErrorSink = std::function<void(const std::string&, const std::string&)>;
    // Empty when the policy allows the Windows path, else the reason.
    using Policy = std::function<std::string(const std::u16string&)>;

    CWalker(FileSink onFile, ErrorSink onError, Policy policy, const std::atomic<bool>& stop);
    // Stops early once stop is set.
    void Walk(const std::vector<std::string>& paths);

private:
    void WalkFolder(const std::string& display);
    // False, after reporting the reason, when the policy refuses the path.
    bool Allowed(const std::string& display, const std::u16string& windowsPath);
    void ReadFolder(const std::shared_ptr<const WalkedFolder>& folder,
                    std::vector<std::shared_ptr<const WalkedFolder>>* pending);
    std::shared_ptr<const WalkedFolder> MakeFolder(std::string display) const;
    // folder may be empty: the file's own folder is made.
    void AddFile(const std::string& display, std::shared_ptr<CFolder> folder, const struct statx& status);
    // A file of a folder whose entry says it is regular: its paths are made and its status is read by
    // the thread that searches it.
    void AddPendingFile(const std::shared_ptr<const WalkedFolder>& folder, std::string name);
    std::string AbsolutePosix(const std::string& display) const;

    FileSink onFile_;
    ErrorSink onError_;
    Policy policy_;
    const std::atomic<bool>& stop_;
    std::string workingFolder_;
};
