#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "FileStream.h"
#include "TempStore.h"

namespace SPOOLKIT::detail {

namespace {

constexpr char kTempRootVariable[] = "TMPDIR";
constexpr char kDefaultTempRoot[] = "/tmp";
constexpr char kFolderPattern[] = "/wordmill-XXXXXX";

struct TempFolderState {
    std::mutex mutex;
    std::string path;  // empty until made
    pid_t owner = 0;   // the process that made it
};

// Never destroyed: temporary files may be released during the process's last destructors.
TempFolderState& State()
{
    static auto* state = new TempFolderState;
    return *state;
}

// $TMPDIR when it is an absolute path, else /tmp; without a trailing slash.
std::string TempRoot()
{
    const char* value = std::getenv(kTempRootVariable);
    std::string root = value && value[0] == '/' ? value : kDefaultTempRoot;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root == "/" ? std::string() : root;
}

bool StillThere(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

HRESULT MakeFolder(TempFolderState& state)
{
    std::string path = TempRoot() + kFolderPattern;
    if (!::mkdtemp(path.data()))
        return HResultFromErrno();
    // mkdtemp's mode passes through the umask; the folder must be exactly private.
    if (::chmod(path.c_str(), kPrivateFolderMode) != 0) {
        const HRESULT failure = HResultFromErrno();
        ::rmdir(path.c_str());
        return failure;
    }
    state.path = std::move(path);
    state.owner = ::getpid();
    return S_OK;
}

}  // namespace

HRESULT GetTempFolder(std::string* posixFolder)
{
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        // A forked child makes a folder of its own; a folder that a cleaner removed is made again.
        if (state.path.empty() || state.owner != ::getpid() || !StillThere(state.path)) {
            const HRESULT hr = MakeFolder(state);
            if (FAILED(hr))
                return hr;
        }
        *posixFolder = state.path;
    }
    CleanUpAtProcessEnd();
    return S_OK;
}

void RemoveTempFolderIfEmpty()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.path.empty() && state.owner == ::getpid())
        ::rmdir(state.path.c_str());  // fails, as meant, while files remain
}

}  // namespace SPOOLKIT::detail
