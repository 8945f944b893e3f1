#pragma once
// Files by Windows path, for the stream library. Only regular files are opened: FIFOs, sockets and
// devices are refused (ERROR_NOT_SUPPORTED) without ever waiting on them, folders with
// ERROR_ACCESS_DENIED. Sharing follows the Windows rule between holders of this layer: a holder
// that shares nothing keeps an exclusive lock, and while it holds it every other open fails with
// ERROR_SHARING_VIOLATION (the file can still be copied). Failures return with the last error set.
// All functions may be called from any thread; a FileDescriptor belongs to one holder at a time.

#include <string_view>

#include "platform/WinTypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_NONE = 0;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;

// Permission bits of new files and folders (before the process's umask).
inline constexpr DWORD kDefaultFileMode = 0666;
inline constexpr DWORD kDefaultFolderMode = 0777;
inline constexpr DWORD kPrivateFolderMode = 0700;

// An owned POSIX file descriptor; closed when the holder goes.
class FileDescriptor {
public:
    static constexpr int kInvalid = -1;

    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ != kInvalid; }
    int release()
    {
        const int fd = fd_;
        fd_ = kInvalid;
        return fd;
    }
    void reset(int fd = kInvalid);

private:
    int fd_ = kInvalid;
};

// Opens a regular file. access: GENERIC_READ and/or GENERIC_WRITE; creation: one of CREATE_NEW ..
// TRUNCATE_EXISTING; a new file gets kDefaultFileMode. Truncation happens only once the file is known
// to be a regular file. An invalid descriptor on failure.
FileDescriptor OpenRegularFile(std::u16string_view path, DWORD access, DWORD shareMode, DWORD creation);
// The same, with the file's size as it was opened (0 once truncated) in *size.
FileDescriptor OpenRegularFile(std::u16string_view path, DWORD access, DWORD shareMode, DWORD creation,
                               ULONGLONG* size);

// The size of an open file in bytes.
bool GetFileSize(const FileDescriptor& file, ULONGLONG* size);

BOOL DeleteFileW(LPCWSTR path);
// Renames; across file systems only with MOVEFILE_COPY_ALLOWED (a copy, then the old name deleted).
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR destination, DWORD flags);
// Copies the bytes and the permission bits; a failed copy leaves no destination behind.
BOOL CopyFileW(LPCWSTR existing, LPCWSTR destination, BOOL failIfExists);
BOOL CreateDirectoryW(LPCWSTR path, DWORD mode = kDefaultFolderMode);
BOOL RemoveDirectoryW(LPCWSTR path);
// Deletes the files beside path whose names are path's name, a dot and more ("out.tmp.txt" beside
// "out.tmp"): what a converter made next to the output it was given. path itself stays, and so does
// anything that is not a file. Returns how many went.
int DeleteFilesNamedAfter(LPCWSTR path);
// Whether path names an entry of folder or of a folder beneath it. Both are compared as they resolve
// on disk, links followed and "." and ".." taken out, except path's own last name: a link inside the
// folder counts as inside, wherever it points. False when either cannot be resolved.
bool IsInsideFolder(LPCWSTR path, LPCWSTR folder);
