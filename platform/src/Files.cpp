/*
 * Carries out Windows file calls with POSIX ones. Paths are first translated, then the system call
 * runs, and a failure is left in the thread's last error while the function returns false or an
 * empty descriptor. Opening goes through flags, a lookup of the name, a share lock and only then
 * truncation. Copies are written to a temporary file that is renamed into place, and a move falls
 * back to such a copy when the two paths lie on different file systems.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "PosixFile.h"
#include "platform/LastError.h"
#include "platform/Paths.h"

namespace {

inline constexpr size_t kCopyChunk = 1 << 20;
inline constexpr mode_t kPermissionBits = 07777;
inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr char kTempInfix[] = ".wmcopy-";
// Room for the 16 hexadecimal digits of a 64-bit nonce and the NUL.
inline constexpr size_t kNonceTextSize = 32;

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

bool FailFromErrno()
{
    SetLastErrorFromErrno(errno);
    return false;
}

bool ToPosix(LPCWSTR path, std::string* posix)
{
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    return WindowsPathToPosix(path, posix);
}

// Gives the open flags, or -1 for a combination that is not valid, such as TRUNCATE_EXISTING
// without write access. Truncation is reported apart instead of as O_TRUNC, since that would empty
// the file before its share lock is held.
int OpenFlags(DWORD access, DWORD creation, bool* truncate)
{
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    *truncate = false;
    switch (creation) {
        case CREATE_NEW:
            return flags | O_CREAT | O_EXCL;
        case CREATE_ALWAYS:
            *truncate = true;
            return flags | O_CREAT;
        case OPEN_EXISTING:
            return flags;
        case OPEN_ALWAYS:
            return flags | O_CREAT;
        case TRUNCATE_EXISTING:
            *truncate = true;
            return write ? flags : -1;
        default:
            return -1;
    }
}

// A name is tried as given before it is looked up ignoring case: an existing file costs one call. A
// file that may be created is always looked up first, so that it is never made beside one that
// differs only in case.
FileDescriptor OpenByWindowsPath(std::u16string_view path, int flags, struct stat* status)
{
    std::string posix;
    if ((flags & O_CREAT) == 0) {
        if (!WindowsPathToExactPosix(path, &posix))
            return {};
        FileDescriptor file(PLATFORM::OpenRegularPosixFile(posix, flags, kDefaultFileMode, status));
        // Only a missing file is worth a second lookup; any other error, such as a refused access,
        // is the final answer.
        if (file || GetLastError() != ERROR_FILE_NOT_FOUND)
            return file;
    }
    std::string resolved;
    if (!WindowsPathToPosix(path, &resolved))
        return {};
    // The lookup found no other spelling, so a second open would only repeat the first. A creating
    // open has left posix empty and goes on to the open below.
    if (resolved == posix) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    return FileDescriptor(PLATFORM::OpenRegularPosixFile(resolved, flags, kDefaultFileMode, status));
}

// The Windows sharing rule between holders: whoever shares nothing holds the file alone.
bool TakeShareLock(int fd, DWORD shareMode)
{
    // FILE_SHARE_DELETE alone still counts as sharing nothing. Sharing read, write or both takes
    // the shared lock, so such holders can have the file open together. The lock belongs to the
    // open file and goes when its descriptor is closed.
    const bool exclusive = (shareMode & (FILE_SHARE_READ | FILE_SHARE_WRITE)) == 0;
    int result;
    do
        result = flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    // LOCK_NB makes flock return at once when another holder is in the way, which is the sharing
    // violation a Windows caller expects.
    return errno == EWOULDBLOCK ? Fail(ERROR_SHARING_VIOLATION) : FailFromErrno();
}

bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would keep the loop running for ever, so it gets an
        // error of its own.
        if (written <= 0)
            return written < 0 ? FailFromErrno() : Fail(ERROR_WRITE_FAULT);
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyContent(int from, int to)
{
    std::string buffer(kCopyChunk, '\0');
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FailFromErrno();
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}

// A new private file beside the destination, for copying into before it takes the destination's name.
FileDescriptor CreateBeside(const std::string& destination, std::string* tempPath)
{
    for (;;) {
        unsigned long long nonce = 0;
        if (getrandom(&nonce, sizeof nonce, 0) != static_cast<ssize_t>(sizeof nonce))
            nonce = static_cast<unsigned long long>(getpid()) ^ reinterpret_cast<std::uintptr_t>(tempPath);
        char suffix[kNonceTextSize];
        std::snprintf(suffix, sizeof suffix, "%016llx", nonce);
        *tempPath = destination + kTempInfix + suffix;
        // O_EXCL makes sure that the file is new; a name already taken brings another round of the
        // loop. Lying in the destination's folder, the file can later be renamed without crossing
        // file systems. It stays private to the user until the copy gives it the source's
        // permissions.
        const int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0)
                SetLastErrorFromErrno(errno);
            return FileDescriptor(fd);
        }
    }
}

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    // The kernel checks and renames in one step, so no file made in between can be overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return Fail(ERROR_FILE_EXISTS);
    // These two mean that the flag or the call is not supported; any other error is a real failure
    // of the rename.
    if (errno != EINVAL && errno != ENOSYS)
        return FailFromErrno();
    // The file system cannot refuse by itself: link, then drop the old name.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno == EEXIST ? Fail(ERROR_FILE_EXISTS) : FailFromErrno();
    unlink(from.c_str());
    return true;
}

// Until the last step the destination keeps its old content, so a copy that fails halfway does not
// damage it. The order is content, permissions, then name: whoever opens the destination finds
// either the old file or the complete new one.
bool CopyPosix(const std::string& from, const std::string& to, bool failIfExists)
{
    const FileDescriptor source(PLATFORM::OpenRegularPosixFile(from, O_RDONLY, 0));
    if (!source)
        return false;
    struct stat status;
    if (fstat(source.get(), &status) != 0)
        return FailFromErrno();
    std::string temp;
    const FileDescriptor target = CreateBeside(to, &temp);
    if (!target)
        return false;
    bool copied = CopyContent(source.get(), target.get());
    if (copied && fchmod(target.get(), status.st_mode & kPermissionBits) != 0)
        copied = FailFromErrno();
    if (copied)
        copied = failIfExists ? RenameNoReplace(temp, to) : (rename(temp.c_str(), to.c_str()) == 0 || FailFromErrno());
    if (!copied) {
        // The caller is to see why the copy failed, so that error is put back after the cleanup.
        const DWORD error = GetLastError();
        unlink(temp.c_str());
        SetLastError(error);
    }
    return copied;
}

}  // namespace

// Takes over fd and closes the descriptor held before, which also lets go of a share lock taken on
// it.
void FileDescriptor::reset(int fd)
{
    if (fd_ != kInvalid)
        close(fd_);
    fd_ = fd;
}

FileDescriptor OpenRegularFile(std::u16string_view path, DWORD access, DWORD shareMode, DWORD creation)
{
    return OpenRegularFile(path, access, shareMode, creation, nullptr);
}

FileDescriptor OpenRegularFile(std::u16string_view path, DWORD access, DWORD shareMode, DWORD creation, ULONGLONG* size)
{
    bool truncate = false;
    const int flags = OpenFlags(access, creation, &truncate);
    if (flags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    struct stat status {};
    FileDescriptor file = OpenByWindowsPath(path, flags, &status);
    // The lock comes before the truncation: a file that another holder does not share must not
    // lose its content. When the lock is refused, leaving here closes the file.
    if (!file || !TakeShareLock(file.get(), shareMode))
        return {};
    if (truncate && ftruncate(file.get(), 0) != 0) {
        SetLastErrorFromErrno(errno);
        return {};
    }
    // The status was taken before the truncation, so its size no longer holds for a file just
    // emptied.
    if (size)
        *size = truncate ? 0 : static_cast<ULONGLONG>(status.st_size);
    return file;
}

bool GetFileSize(const FileDescriptor& file, ULONGLONG* size)
{
    struct stat status;
    if (!size || fstat(file.get(), &status) != 0)
        return size ? FailFromErrno() : Fail(ERROR_INVALID_PARAMETER);
    *size = static_cast<ULONGLONG>(status.st_size);
    return true;
}

BOOL DeleteFileW(LPCWSTR path)
{
    std::string posix;
    if (!ToPosix(path, &posix))
        return FALSE;
    struct stat status;
    // lstat looks at the link itself, so a link to a folder is deleted like a file, while a real
    // folder is refused.
    if (lstat(posix.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    return unlink(posix.c_str()) == 0 || FailFromErrno();
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR destination, DWORD flags)
{
    std::string from, to;
    if (!ToPosix(existing, &from) || !ToPosix(destination, &to))
        return FALSE;
    const bool replace = flags & MOVEFILE_REPLACE_EXISTING;
    const bool moved = replace ? rename(from.c_str(), to.c_str()) == 0 || FailFromErrno() : RenameNoReplace(from, to);
    if (moved)
        return TRUE;
    // RenameNoReplace reports a taken name as ERROR_FILE_EXISTS; a move reports it as
    // ERROR_ALREADY_EXISTS.
    if (GetLastError() == ERROR_FILE_EXISTS)
        return Fail(ERROR_ALREADY_EXISTS);
    // This still reads the errno of the failed rename, so no call that changes errno may come
    // between.
    if (errno != EXDEV)
        return FALSE;
    if (!(flags & MOVEFILE_COPY_ALLOWED))
        return Fail(ERROR_NOT_SAME_DEVICE);
    // The copy keeps to the same rule about replacing as the rename did. The source is removed
    // only once the copy is complete; if that removal fails, the result is FALSE and both files
    // exist.
    if (!CopyPosix(from, to, !replace))
        return FALSE;
    return unlink(from.c_str()) == 0 || FailFromErrno();
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR destination, BOOL failIfExists)
{
    std::string from, to;
    return ToPosix(existing, &from) && ToPosix(destination, &to) && CopyPosix(from, to, failIfExists);
}

BOOL CreateDirectoryW(LPCWSTR path, DWORD mode)
{
    std::string posix;
    if (!ToPosix(path, &posix))
        return FALSE;
    if (mkdir(posix.c_str(), static_cast<mode_t>(mode)) == 0)
        return TRUE;
    // mkdir also gives EEXIST when the name belongs to a file, so the error does not prove that a
    // folder is there.
    return errno == EEXIST ? Fail(ERROR_ALREADY_EXISTS) : FailFromErrno();
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    std::string posix;
    return ToPosix(path, &posix) && (rmdir(posix.c_str()) == 0 || FailFromErrno());
}

int DeleteFilesNamedAfter(LPCWSTR path)
{
    std::string posix;
    if (!ToPosix(path, &posix))
        return 0;
    const size_t slash = posix.rfind('/');
    if (slash == std::string::npos)
        return 0;
    const std::string folder = slash == 0 ? "/" : posix.substr(0, slash);
    // For "/tmp/a.log" the prefix is "a.log.", so "a.log.1" is deleted, while "a.log" itself and
    // "a.log.", with nothing after the dot, stay.
    const std::string prefix = posix.substr(slash + 1) + '.';
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return 0;
    int deleted = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        struct stat status;
        // Links and folders are passed over. Names are resolved against the opened folder, so
        // renaming that folder meanwhile does not lead to another one.
        if (name.size() <= prefix.size() || !name.starts_with(prefix) ||
            fstatat(dirfd(dir.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (unlinkat(dirfd(dir.get()), entry->d_name, 0) == 0)
            ++deleted;
    }
    return deleted;
}

bool IsInsideFolder(LPCWSTR path, LPCWSTR folder)
{
    std::string posix, posixFolder;
    if (!ToPosix(path, &posix) || !ToPosix(folder, &posixFolder))
        return false;
    const size_t slash = posix.rfind('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view() : std::string_view(posix).substr(slash + 1);
    // The last name is not resolved, so these two must be refused: "/tmp/a/.." has the parent
    // "/tmp/a" but means "/tmp".
    if (name.empty() || name == "." || name == "..")
        return false;
    const std::string parent = slash == 0 ? std::string("/") : posix.substr(0, slash);
    char resolvedParent[PATH_MAX];
    char resolvedFolder[PATH_MAX];
    // realpath removes links and dots and needs both folders to exist; the file itself need not.
    // If either cannot be resolved, the answer is false.
    if (!realpath(parent.c_str(), resolvedParent) || !realpath(posixFolder.c_str(), resolvedFolder))
        return false;
    // With a final slash on both, "/tmp/a" does not pass for a folder beneath "/tmp/ab".
    const auto withSlash = [](std::string folderPath) {
        if (folderPath.back() != '/')
            folderPath.push_back('/');
        return folderPath;
    };
    return withSlash(resolvedParent).starts_with(withSlash(resolvedFolder));
}
