#include "PathMounts.h"

#include <atomic>
#include <mutex>

#include "RegistryHive.h"
#include "platform/CString.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace PLATFORM {
namespace {

inline constexpr char16_t kDrivesKey[] = u"System\\Drives";
inline constexpr char16_t kSharesKey[] = u"System\\Shares";
inline constexpr char16_t kSystemDrive[] = u"C:";
inline constexpr char16_t kDriveColon = u':';
inline constexpr char16_t kBackslash = u'\\';

std::u16string Fold(std::u16string_view text)
{
    std::u16string folded(text);
    CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

bool IsAsciiLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// "D" or "D:" gives "D:"; anything else nothing.
std::u16string DriveRoot(std::u16string_view name)
{
    if ((name.size() == 1 || (name.size() == 2 && name[1] == kDriveColon)) && IsAsciiLetter(name[0]))
        return {name[0], kDriveColon};
    return {};
}

// "\\server\share" with both parts present and nothing after them, or nothing.
std::u16string ShareRoot(std::u16string_view name)
{
    if (name.size() < 5 || name[0] != kBackslash || name[1] != kBackslash)
        return {};
    const size_t cut = name.find(kBackslash, 2);
    if (cut == std::u16string_view::npos || cut == 2 || cut + 1 >= name.size() ||
        name.find(kBackslash, cut + 1) != std::u16string_view::npos)
        return {};
    return std::u16string(name);
}

// An absolute POSIX folder without trailing slashes; empty for "/" and for anything unusable.
bool PosixRootOf(const std::u16string& value, std::string* root)
{
    if (value.empty() || value[0] != u'/')
        return false;
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), nullptr, 0, nullptr, nullptr);
    root->assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), root->data(), length, nullptr,
                        nullptr);
    while (!root->empty() && root->back() == '/')
        root->pop_back();
    return true;
}

void AddMount(PathMounts* table, std::u16string root, std::string posixRoot)
{
    std::u16string folded = Fold(root);
    for (auto& mount : table->mounts)
        if (mount.foldedRoot == folded) {
            mount = {std::move(root), std::move(folded), std::move(posixRoot)};
            return;
        }
    table->mounts.push_back({std::move(root), std::move(folded), std::move(posixRoot)});
}

void AddFromKey(PathMounts* table, const RegistryKey* key, std::u16string (*rootOf)(std::u16string_view))
{
    if (!key)
        return;
    for (const auto& value : key->values) {
        std::u16string root = rootOf(value.name);
        std::string posixRoot;
        if (!root.empty() && Fold(root) != kSystemDrive && value.type == REG_SZ && PosixRootOf(value.text, &posixRoot))
            AddMount(table, std::move(root), std::move(posixRoot));
    }
}

const RegistryKey* FindKey(const RegistryHive& hive, std::u16string_view path)
{
    const RegistryKey* key = &hive.root;
    while (key && !path.empty()) {
        const size_t cut = path.find(kBackslash);
        key = key->FindChild(path.substr(0, cut));
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
    }
    return key;
}

std::shared_ptr<const PathMounts> ReadMounts()
{
    auto table = std::make_shared<PathMounts>();
    AddMount(table.get(), kSystemDrive, {});
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        const auto hive = CurrentRegistryHive(root);
        AddFromKey(table.get(), FindKey(*hive, kDrivesKey), DriveRoot);
        AddFromKey(table.get(), FindKey(*hive, kSharesKey), ShareRoot);
    }
    return table;
}

bool IsLeadingPart(std::string_view root, std::string_view path)
{
    return path.substr(0, root.size()) == root && (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

const PathMount* PathMounts::FindWindowsRoot(std::u16string_view root) const
{
    const std::u16string folded = Fold(root);
    for (const auto& mount : mounts)
        if (mount.foldedRoot == folded)
            return &mount;
    return nullptr;
}

const PathMount* PathMounts::FindPosixRoot(std::string_view absolutePath) const
{
    const PathMount* best = nullptr;
    for (const auto& mount : mounts)
        if (IsLeadingPart(mount.posixRoot, absolutePath) && (!best || mount.posixRoot.size() > best->posixRoot.size()))
            best = &mount;
    return best;
}

std::shared_ptr<const PathMounts> CurrentPathMounts()
{
    static std::mutex mutex;
    static auto* const cached = new std::shared_ptr<const PathMounts>;  // never destroyed, as the hives
    static ULONG generation = 0;
    const ULONG now = GetRegistryGeneration();
    std::lock_guard lock(mutex);
    if (!*cached || generation != now) {
        *cached = ReadMounts();
        generation = now;
    }
    return *cached;
}

const PathMounts& BorrowPathMounts()
{
    thread_local std::shared_ptr<const PathMounts> held;
    thread_local ULONG generation = 0;
    const ULONG now = GetRegistryGeneration();
    if (!held || generation != now) {
        held = CurrentPathMounts();
        generation = now;
    }
    return *held;
}

}  // namespace PLATFORM
