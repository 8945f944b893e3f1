// Paths, folder macros and the registry hives. The input is a registry hive up to the first NUL
// byte, used as both hives, then one path per line: each line goes through the Windows path layer
// (to POSIX and back, full path, long-path prefix), the folder macros, and the container path
// manager under the hive's drives, shares and search-path policy. The hive's keys and values are
// then walked as a reader of the registry would.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "wordmill/ContainerPathSearch.h"
#include "wordmill/Wordmill.h"

namespace {

constexpr char kHiveName[] = "hive.ini";
constexpr int kExpressionTypes[] = {PathExpressionType::Boolean, PathExpressionType::Plain, PathExpressionType::Regex,
                                    PathExpressionType::Dos};
// Registry names are short on Windows; a longer one is still handed back through ERROR_MORE_DATA.
constexpr DWORD kNameBufferLength = 256;
constexpr DWORD kDataBufferSize = 1024;
constexpr int kMaxKeyDepth = 4;
constexpr DWORD kMaxEntriesPerKey = 64;
constexpr bool kCheckRoots = true;

void MapPath(std::string_view line)
{
    const std::u16string windows = fuzz::Widen(line);
    std::string posix;
    if (WindowsPathToPosix(windows, &posix))
        PosixPathToWindows(posix);
    if (!line.empty() && line.front() == '/')
        PosixPathToWindows(line);

    const DWORD needed = GetFullPathNameW(windows.c_str(), 0, nullptr, nullptr);
    if (needed > 0) {
        std::u16string full(needed, u'\0');
        LPWSTR filePart = nullptr;
        const DWORD written = GetFullPathNameW(windows.c_str(), needed, full.data(), &filePart);
        // The size asked first holds the path and its NUL.
        if (written >= needed)
            __builtin_trap();
    }
    GetFileAttributesW(windows.c_str());
    CStringW prefixed;
    WORDMILL::AddLongPathPrefix(CStringW(windows), &prefixed);
}

void ExpandPath(const std::u16string& path, INTERNAL_IFC::ISpecialFolder& folders,
                INTERNAL_IFC::IContainerPathMgr& paths, int expressionType)
{
    std::vector<std::u16string> expanded;
    folders.ExpandMacros(path, &expanded);
    folders.GetFolderId(path);
    paths.CheckPathPolicy(CStringW(path));
    std::vector<std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>> searches;
    bool hasLevels = false;
    paths.CreatePathSearches(CStringW(path), expressionType, 0, nullptr, &searches, &hasLevels);
    for (const auto& search : searches)
        search->MatchPath(CStringW(path), false, true);
    paths.ValidatePath(CStringW(path), expressionType, 0, nullptr, kCheckRoots);
}

void WalkKey(HKEY key, int depth)
{
    for (DWORD index = 0; index < kMaxEntriesPerKey; ++index) {
        WCHAR name[kNameBufferLength];
        DWORD nameLength = kNameBufferLength;
        DWORD type = REG_NONE;
        BYTE data[kDataBufferSize];
        DWORD dataSize = kDataBufferSize;
        const LSTATUS status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS)
            RegQueryValueExW(key, name, nullptr, &type, nullptr, &dataSize);
    }
    if (depth == kMaxKeyDepth)
        return;
    for (DWORD index = 0; index < kMaxEntriesPerKey; ++index) {
        WCHAR name[kNameBufferLength];
        DWORD nameLength = kNameBufferLength;
        const LSTATUS status = RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        HKEY child = nullptr;
        if (status == ERROR_SUCCESS && RegOpenKeyExW(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            WalkKey(child, depth + 1);
            RegCloseKey(child);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder;
    std::string_view rest = fuzz::Bytes(data, size);
    const std::string_view hive = fuzz::TakePiece(rest, '\0');
    const std::string hivePath = folder.Write(kHiveName, hive).string();
    SetRegistryHiveFiles(hivePath, hivePath);

    std::shared_ptr<INTERNAL_IFC::ISpecialFolder> folders;
    std::shared_ptr<INTERNAL_IFC::IContainerPathMgr> paths;
    WORDMILL::CreateSpecialFolderMgr(&folders);
    WORDMILL::CreateContainerPathMgr(&paths);
    size_t lineIndex = 0;
    for (const std::string_view line : fuzz::Split(rest, '\n')) {
        MapPath(line);
        ExpandPath(fuzz::Widen(line), *folders, *paths, kExpressionTypes[lineIndex++ % std::size(kExpressionTypes)]);
    }
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        WalkKey(root, 0);

    fuzz::UseEmptyHives();
    folder.Remove({kHiveName});
    fuzz::ClearHostLog();
    return 0;
}
