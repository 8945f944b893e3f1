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

// One file to search.
struct FileJob {
    std::string display;  // as the user typed it, followed by the names walked; also for the system's calls
    std::u16string windowsPath;
    std::u16string shownName;  // the last component as the user sees it, for --name
    std::shared_ptr<CFolder> folder;
    CFileItem::Facts facts;
};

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
    struct Folder {
        std::string display;
        std::shared_ptr<CFolder> windows;
    };

    void WalkFolder(const std::string& display);
    // False, after reporting the reason, when the policy refuses the path.
    bool Allowed(const std::string& display, const std::u16string& windowsPath);
    void ReadFolder(const Folder& folder, std::vector<Folder>* pending);
    // folder may be empty: the file's own folder is made.
    void AddFile(const std::string& display, std::shared_ptr<CFolder> folder, const struct statx& status);
    std::string AbsolutePosix(const std::string& display) const;

    FileSink onFile_;
    ErrorSink onError_;
    Policy policy_;
    const std::atomic<bool>& stop_;
    std::string workingFolder_;
};
