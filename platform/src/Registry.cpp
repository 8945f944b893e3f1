/*
 * Answers the Windows registry's reading calls from two hive files, one for the machine and one
 * for the user. A hive is loaded when its root key is first used and then shared; an opened handle
 * holds on to the hive it was opened in, so it goes on reading the same data after the files are
 * switched. Each call turns its handle into a hive and a key, walks down the sub key path and
 * copies the result out, while a local shared pointer keeps the hive alive. One mutex guards the
 * loaded hives and the set of open handles.
 */
#include "platform/Registry.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "RegistryHive.h"
#include "platform/LastError.h"

using PLATFORM::RegistryHive;
using PLATFORM::RegistryKey;
using PLATFORM::RegistryValue;

// An open key: the hive as it was when the key was opened, and the key in it.
struct HKEY__ {
    // Keeps alive the tree that key points into; without it, switching the hive files could free
    // the key under an open handle.
    std::shared_ptr<const RegistryHive> hive;
    const RegistryKey* key;
};

// NOLINTBEGIN(performance-no-int-to-ptr): the predefined keys are the system's integer values cast to
// handles, by design; they are compared, never dereferenced.
HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});
// NOLINTEND(performance-no-int-to-ptr)

namespace {

inline constexpr char kMachineHive[] = "/etc/wordmill/registry.ini";
inline constexpr char kUserHiveBelowConfig[] = "/wordmill/registry.ini";
inline constexpr char kConfigBelowHome[] = "/.config";
inline constexpr char16_t kKeySeparator = u'\\';

// Each variable counts only if it holds an absolute path; an unset or relative one is passed over.
// With just HOME=/home/u set, the hive is looked for below /home/u/.config. If neither serves, the
// path is empty.
std::string DefaultUserHive()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + kUserHiveBelowConfig;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + kConfigBelowHome + kUserHiveBelowConfig;
    return {};
}

class Registry {
public:
    static Registry& Instance()
    {
        static auto* const registry = new Registry;  // never destroyed: handles may outlive static objects
        return *registry;
    }

    // Loads under the lock, so threads that ask at the same time share one load. The hive then
    // stays until Move, whatever happens to the file on disk. Any root other than
    // HKEY_LOCAL_MACHINE gets the user hive.
    std::shared_ptr<const RegistryHive> Hive(HKEY root)
    {
        std::lock_guard lock(mutex_);
        Place& place = root == HKEY_LOCAL_MACHINE ? machine_ : user_;
        if (!place.hive)
            place.hive = PLATFORM::LoadRegistryHive(place.path);
        return place.hive;
    }

    void Move(std::string machine, std::string user)
    {
        std::lock_guard lock(mutex_);
        // Without a hive, the next use of the root loads the new file; handles already open keep
        // the old one.
        machine_ = {std::move(machine), nullptr};
        user_ = {std::move(user), nullptr};
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }

    // Read without the lock, so asking for it never waits for a hive being loaded.
    ULONG Generation() const { return generation_.load(std::memory_order_acquire); }

    // The caller owns the handle and gives it back through Close; recording it in the set is what
    // makes it valid for Resolve.
    HKEY Open(std::shared_ptr<const RegistryHive> hive, const RegistryKey* key)
    {
        auto* handle = new HKEY__{std::move(hive), key};
        std::lock_guard lock(mutex_);
        open_.insert(handle);
        return handle;
    }

    bool Close(HKEY handle)
    {
        {
            // Erasing comes first and decides: of two closes of the same handle only one finds it,
            // so it is deleted once.
            std::lock_guard lock(mutex_);
            if (!open_.erase(handle))
                return false;
        }
        // Done outside the lock, since this may drop the last reference to a hive and free its
        // whole tree.
        delete handle;
        return true;
    }

    // The hive and key behind a handle; false for a handle that is not open.
    bool Resolve(HKEY handle, std::shared_ptr<const RegistryHive>* hive, const RegistryKey** key)
    {
        // Handled before the lock is taken, because Hive locks the same mutex, which is not
        // recursive.
        if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER) {
            *hive = Hive(handle);
            *key = &(*hive)->root;
            return true;
        }
        std::lock_guard lock(mutex_);
        // The handle is looked up by its pointer value before it is dereferenced, so a closed one
        // is turned down without touching its memory.
        if (!open_.count(handle))
            return false;
        *hive = handle->hive;
        *key = handle->key;
        return true;
    }

private:
    struct Place {
        std::string path;
        std::shared_ptr<const RegistryHive> hive;
    };

    Registry() : machine_{kMachineHive, nullptr}, user_{DefaultUserHive(), nullptr} {}

    std::mutex mutex_;
    Place machine_;
    Place user_;
    std::unordered_set<HKEY> open_;
    std::atomic<ULONG> generation_{0};
};

// An empty path gives the key itself. Empty parts are skipped, so "A\\B\" finds B below A; the
// first missing child makes key null and ends the walk.
const RegistryKey* FindSubKey(const RegistryKey* key, std::u16string_view path)
{
    while (key && !path.empty()) {
        const size_t cut = path.find(kKeySeparator);
        const std::u16string_view part = path.substr(0, cut);
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
        if (!part.empty())
            key = key->FindChild(part);
    }
    return key;
}

// A null sub key thus means the key itself, and a null value name is looked up as an empty name.
std::u16string_view ViewOf(LPCWSTR text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// A key of the handle (and sub key), with its hive kept alive by the caller.
LSTATUS LocateKey(HKEY handle, LPCWSTR subKey, std::shared_ptr<const RegistryHive>* hive, const RegistryKey** key)
{
    if (!Registry::Instance().Resolve(handle, hive, key))
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    *key = FindSubKey(*key, ViewOf(subKey));
    return *key ? static_cast<LSTATUS>(ERROR_SUCCESS) : static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
}

// Counted in bytes, with the terminator for text: "abc" takes (3 + 1) * 2 = 8, a number 4.
DWORD DataSize(const RegistryValue& value)
{
    return value.type == REG_DWORD ? static_cast<DWORD>(sizeof(DWORD))
                                   : static_cast<DWORD>((value.text.size() + 1) * sizeof(WCHAR));
}

// Copies the value's data under the sizes-first contract.
LSTATUS CopyData(const RegistryValue& value, void* data, DWORD* dataSize)
{
    const DWORD size = DataSize(value);
    // Without a buffer this is a question about the size, and it succeeds; with dataSize null as
    // well, it only tells that the value is there.
    if (!data) {
        if (dataSize)
            *dataSize = size;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    }
    if (!dataSize)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    // Nothing is copied in part. "abc" with room for 6 bytes leaves the buffer alone and reports
    // 8.
    if (*dataSize < size) {
        *dataSize = size;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    }
    if (value.type == REG_DWORD)
        std::memcpy(data, &value.number, sizeof value.number);
    else
        std::memcpy(data, value.text.c_str(), size);
    *dataSize = size;
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

// Copies a name with its terminator; length in characters, without the terminator on return.
LSTATUS CopyName(const std::u16string& name, LPWSTR out, DWORD* length)
{
    if (!out || !length)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    // The terminator must fit too: "Path" needs a length of 5 and returns 4. On failure the length
    // stays as it was, so the caller is not told the size needed.
    if (*length <= name.size())
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    *length = static_cast<DWORD>(name.size());
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

// A value that is not a number is treated as text, as in DataSize.
DWORD TypeFlag(DWORD type)
{
    return type == REG_DWORD ? RRF_RT_REG_DWORD : RRF_RT_REG_SZ;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result)
{
    // *result is cleared before anything else can fail, so a failed open leaves a null handle
    // behind.
    if (!result)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    // Asking for more than reading is refused before the key is looked up, so the answer is the
    // same whether or not it exists.
    if (access & ~kRegistryReadAccess)
        return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    std::shared_ptr<const RegistryHive> hive;
    const RegistryKey* found = nullptr;
    const LSTATUS status = LocateKey(key, subKey, &hive, &found);
    // The new handle takes over the hive reference. Opening a predefined key without a sub key
    // also makes a new handle, which has to be closed.
    if (status == static_cast<LSTATUS>(ERROR_SUCCESS))
        *result = Registry::Instance().Open(std::move(hive), found);
    return status;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize)
{
    // A buffer without its size is refused, as there would be no telling how much fits.
    if (reserved || (data && !dataSize))
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    std::shared_ptr<const RegistryHive> hive;
    const RegistryKey* found = nullptr;
    if (const LSTATUS status = LocateKey(key, nullptr, &hive, &found); status != ERROR_SUCCESS)
        return status;
    const RegistryValue* value = found->FindValue(ViewOf(valueName));
    if (!value)
        return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    // Set before the copy, so the type is also known after a size question or when the buffer is
    // too small.
    if (type)
        *type = value->type;
    return CopyData(*value, data, dataSize);
}

LSTATUS RegGetValueW(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, DWORD* type, void* data, DWORD* dataSize)
{
    if ((flags & RRF_RT_ANY) == 0 || (data && !dataSize))
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    const auto fail = [&](LSTATUS status) {
        if ((flags & RRF_ZEROONFAILURE) && data && dataSize)
            std::memset(data, 0, *dataSize);
        return status;
    };
    std::shared_ptr<const RegistryHive> hive;
    const RegistryKey* found = nullptr;
    if (const LSTATUS status = LocateKey(key, subKey, &hive, &found); status != ERROR_SUCCESS)
        return fail(status);
    const RegistryValue* value = found->FindValue(ViewOf(valueName));
    if (!value)
        return fail(static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    // A text value asked for with only RRF_RT_REG_DWORD is refused here, before *type is written.
    if (!(flags & TypeFlag(value->type)))
        return fail(static_cast<LSTATUS>(ERROR_UNSUPPORTED_TYPE));
    if (type)
        *type = value->type;
    const LSTATUS status = CopyData(*value, data, dataSize);
    return status == ERROR_SUCCESS ? status : fail(status);
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* valueNameLength, DWORD* reserved, DWORD* type,
                      BYTE* data, DWORD* dataSize)
{
    if (reserved || (data && !dataSize))
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    std::shared_ptr<const RegistryHive> hive;
    const RegistryKey* found = nullptr;
    if (const LSTATUS status = LocateKey(key, nullptr, &hive, &found); status != ERROR_SUCCESS)
        return status;
    // Callers count up from 0 until this answer. An opened handle keeps its hive, so the positions
    // can't shift between calls; a predefined key is resolved anew each time.
    if (index >= found->values.size())
        return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    const RegistryValue& value = found->values[index];
    // The name is copied first: if it does not fit, type and data are left untouched.
    if (const LSTATUS status = CopyName(value.name, valueName, valueNameLength); status != ERROR_SUCCESS)
        return status;
    if (type)
        *type = value.type;
    return CopyData(value, data, dataSize);
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR className,
                      DWORD* classNameLength, FILETIME* lastWriteTime)
{
    if (reserved)
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    std::shared_ptr<const RegistryHive> hive;
    const RegistryKey* found = nullptr;
    if (const LSTATUS status = LocateKey(key, nullptr, &hive, &found); status != ERROR_SUCCESS)
        return status;
    if (index >= found->children.size())
        return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
    // The index test above keeps this step inside the children.
    const RegistryKey& child = *std::next(found->children.begin(), index)->second;
    if (const LSTATUS status = CopyName(child.name, name, nameLength); status != ERROR_SUCCESS)
        return status;
    // The class is reported as empty text, and only if both pointers are given. Even that needs
    // room for the terminator, so a length of 0 gives ERROR_MORE_DATA.
    if (className && classNameLength) {
        if (const LSTATUS status = CopyName({}, className, classNameLength); status != ERROR_SUCCESS)
            return status;
    }
    // The time belongs to the whole hive, so sibling keys all report the same one.
    if (lastWriteTime)
        *lastWriteTime = hive->lastWrite;
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegCloseKey(HKEY key)
{
    // The predefined keys are never in the set of open handles, so closing them succeeds here
    // without a lookup and they stay usable.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER)
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    return Registry::Instance().Close(key) ? static_cast<LSTATUS>(ERROR_SUCCESS)
                                           : static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
}

// Nothing is loaded yet; the new files are read when their roots are next used.
void SetRegistryHiveFiles(std::string_view machineHive, std::string_view userHive)
{
    Registry::Instance().Move(std::string(machineHive), std::string(userHive));
}

void ResetRegistryHiveFiles()
{
    // The user's path is worked out again, so a change to the environment since the start takes
    // effect.
    Registry::Instance().Move(kMachineHive, DefaultUserHive());
}

// Grows by one with each switch of the hive files, even to the same paths, but not when a file
// changes on disk.
ULONG GetRegistryGeneration()
{
    return Registry::Instance().Generation();
}

// The caller shares the hive, which stays valid and unchanged for it after a later switch.
std::shared_ptr<const RegistryHive> PLATFORM::CurrentRegistryHive(HKEY root)
{
    return Registry::Instance().Hive(root);
}

namespace {

// The value returned lies inside *hive, so the caller must copy what it needs before letting the
// hive go. A missing key and a missing value both give null.
const RegistryValue* FindValue(HKEY root, std::u16string_view keyPath, std::u16string_view valueName,
                               std::shared_ptr<const RegistryHive>* hive)
{
    const RegistryKey* key = nullptr;
    if (!Registry::Instance().Resolve(root, hive, &key))
        return nullptr;
    key = FindSubKey(key, keyPath);
    return key ? key->FindValue(valueName) : nullptr;
}

}  // namespace

bool ReadRegistryString(HKEY root, std::u16string_view keyPath, std::u16string_view valueName, std::u16string* value)
{
    std::shared_ptr<const RegistryHive> hive;
    const RegistryValue* found = FindValue(root, keyPath, valueName, &hive);
    // A value of another type counts as missing, and *value is then left alone, so a default put
    // there beforehand survives.
    if (!found || found->type != REG_SZ)
        return false;
    *value = found->text;
    return true;
}

bool ReadRegistryDword(HKEY root, std::u16string_view keyPath, std::u16string_view valueName, DWORD* value)
{
    std::shared_ptr<const RegistryHive> hive;
    const RegistryValue* found = FindValue(root, keyPath, valueName, &hive);
    // Text that spells a number is not converted; only a stored REG_DWORD is taken.
    if (!found || found->type != REG_DWORD)
        return false;
    *value = found->number;
    return true;
}
