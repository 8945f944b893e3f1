#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "TempStore.h"

namespace SPOOLKIT::detail {

namespace {

class CTempFile final : public INTERNAL_IFC::ITempFile {
public:
    CTempFile(std::u16string windowsPath, std::string posixPath)
        : windowsPath_(std::move(windowsPath)), posixPath_(std::move(posixPath))
    {
    }

    std::u16string GetPath() override { return windowsPath_; }
    void KeepFile() override { kept_ = true; }

    const std::string& PosixPath() const { return posixPath_; }
    // Only the process that registered a file deletes it; a forked child leaves it alone.
    bool ShouldDelete() const { return !kept_ && owner_ == ::getpid(); }

private:
    const std::u16string windowsPath_;
    const std::string posixPath_;
    const pid_t owner_ = ::getpid();
    std::atomic<bool> kept_{false};
};

struct Registry {
    struct Entry {
        std::weak_ptr<CTempFile> handle;
        // Tells this registration from a newer one of the same path; valid while the entry exists.
        const CTempFile* file = nullptr;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

// Never destroyed: handles may be released by other modules' static destructors.
Registry& TheRegistry()
{
    static auto* registry = new Registry;
    return *registry;
}

// A folder is removed only when it is empty: a registration never takes a tree with it.
void DeleteFromDisk(const std::string& posixPath)
{
    if (::unlink(posixPath.c_str()) != 0 && (errno == EISDIR || errno == EPERM))
        ::rmdir(posixPath.c_str());
}

// The deleter of a handle: runs when its last holder lets go. The file object stays alive until
// the registry's lock is released, so that readers of an entry under the lock never see it freed.
void Release(CTempFile* released)
{
    const std::unique_ptr<CTempFile> file(released);
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.entries.find(file->PosixPath());
    // No entry: dealt with at process end. Another file: a newer registration has taken charge.
    if (it == registry.entries.end() || it->second.file != file.get())
        return;
    registry.entries.erase(it);
    if (file->ShouldDelete())
        DeleteFromDisk(file->PosixPath());
}

void AtProcessEnd()
{
    DeleteUnkeptTempFiles();
    RemoveTempFolderIfEmpty();
}

}  // namespace

std::shared_ptr<INTERNAL_IFC::ITempFile> RegisterTemp(const std::u16string& windowsPath, const std::string& posixPath)
{
    CleanUpAtProcessEnd();
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (const auto it = registry.entries.find(posixPath); it != registry.entries.end())
        if (auto held = it->second.handle.lock())
            return held;
    std::shared_ptr<CTempFile> file(new CTempFile(windowsPath, posixPath), Release);
    registry.entries.insert_or_assign(posixPath, Registry::Entry{file, file.get()});
    return file;
}

void DeleteUnkeptTempFiles()
{
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& [path, entry] : registry.entries)
        if (entry.file->ShouldDelete())
            DeleteFromDisk(path);
    registry.entries.clear();
}

void CleanUpAtProcessEnd()
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(AtProcessEnd); });
}

}  // namespace SPOOLKIT::detail
