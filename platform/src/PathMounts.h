#pragma once
// Where Windows roots lie in the POSIX tree: C: is always /; further drives
// come from [System\Drives] (D=/mnt/data) and shares from [System\Shares] (\\nas\docs=/mnt/docs), the
// user's hive over the machine's. Read again whenever the hives move.

#include <memory>
#include <string>
#include <vector>

namespace PLATFORM {

struct PathMount {
    std::u16string root;        // "D:" or "\\nas\docs", as written in the registry
    std::u16string foldedRoot;  // for comparing ignoring case
    std::string posixRoot;      // absolute, without a trailing slash; empty for "/"
};

struct PathMounts {
    std::vector<PathMount> mounts;

    const PathMount* FindWindowsRoot(std::u16string_view root) const;
    // The mount whose POSIX root is the longest leading part of the path, at a component boundary.
    const PathMount* FindPosixRoot(std::string_view absolutePath) const;
};

std::shared_ptr<const PathMounts> CurrentPathMounts();
// The same table, borrowed: the calling thread keeps its own hold on it, renewed when the hives move,
// so that the paths of many threads share no lock and no reference count. Valid until the thread's
// next call.
const PathMounts& BorrowPathMounts();

}  // namespace PLATFORM
