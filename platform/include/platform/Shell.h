#pragma once
// Special folders, environment strings and logical drives, in their Windows shape.
//
// Special folders are the user's XDG folders, as Windows paths: the user folders of
// $XDG_CONFIG_HOME/user-dirs.dirs (else the variable of the same name, else the usual folder below
// $HOME), the base folders $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_CACHE_HOME, the desktop-entry
// and autostart folders. A folder without a Linux meaning (the Windows folder, Program Files, the
// Recent list, ...) has no path, and neither has one that does not exist.
//
// Any thread may call; nothing is cached: every call reads the environment and the files again.

#include "platform/WinTypes.h"

// The special-folder ids (CSIDL values) that the library names.
inline constexpr int CSIDL_PROGRAMS = 2;
inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_FAVORITES = 6;
inline constexpr int CSIDL_STARTUP = 7;
inline constexpr int CSIDL_RECENT = 8;
inline constexpr int CSIDL_SENDTO = 9;
inline constexpr int CSIDL_STARTMENU = 11;
inline constexpr int CSIDL_MYMUSIC = 13;
inline constexpr int CSIDL_MYVIDEO = 14;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 16;
inline constexpr int CSIDL_NETHOOD = 19;
inline constexpr int CSIDL_FONTS = 20;
inline constexpr int CSIDL_TEMPLATES = 21;
inline constexpr int CSIDL_COMMON_STARTMENU = 22;
inline constexpr int CSIDL_COMMON_PROGRAMS = 23;
inline constexpr int CSIDL_COMMON_STARTUP = 24;
inline constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_PRINTHOOD = 27;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
inline constexpr int CSIDL_ALTSTARTUP = 29;
inline constexpr int CSIDL_COMMON_ALTSTARTUP = 30;
inline constexpr int CSIDL_COMMON_FAVORITES = 31;
inline constexpr int CSIDL_INTERNET_CACHE = 32;
inline constexpr int CSIDL_COOKIES = 33;
inline constexpr int CSIDL_HISTORY = 34;
inline constexpr int CSIDL_COMMON_APPDATA = 35;
inline constexpr int CSIDL_WINDOWS = 36;
inline constexpr int CSIDL_SYSTEM = 37;
inline constexpr int CSIDL_PROGRAM_FILES = 38;
inline constexpr int CSIDL_MYPICTURES = 39;
inline constexpr int CSIDL_PROFILE = 40;
inline constexpr int CSIDL_PROGRAM_FILESX86 = 42;
inline constexpr int CSIDL_PROGRAM_FILES_COMMON = 43;
inline constexpr int CSIDL_COMMON_TEMPLATES = 45;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 46;
inline constexpr int CSIDL_COMMON_ADMINTOOLS = 47;
inline constexpr int CSIDL_ADMINTOOLS = 48;
inline constexpr int CSIDL_COMMON_MUSIC = 53;
inline constexpr int CSIDL_COMMON_PICTURES = 54;
inline constexpr int CSIDL_COMMON_VIDEO = 55;

inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;
inline constexpr DWORD MAX_PATH = 260;

// The folder's path, without a final backslash, into path (room for MAX_PATH characters) and S_OK;
// E_FAIL when the folder has no path here or its path is longer. window and token are not used.
HRESULT SHGetFolderPathW(void* window, int csidl, void* token, DWORD flags, LPWSTR path);

// Replaces every %NAME% whose variable is set by its value; others stay as written. A name is looked
// up exactly, then ignoring case. A value that begins with "/" is a list of POSIX paths separated by
// ":", given as Windows paths separated by ";". Returns the length needed with the final NUL; the
// text is written only when size is at least that. 0 with the last error set for a null source.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

// "C:\", then the root of every drive of the registry's drive table ("D:\"), each followed by a NUL,
// and one more NUL; the length without the last NUL. When length is too small nothing is written
// and the length needed with the last NUL is returned.
DWORD GetLogicalDriveStringsW(DWORD length, LPWSTR buffer);

// DRIVE_FIXED for C:\ and for a drive of the drive table whose folder exists, DRIVE_REMOTE for a
// share root of the share table, else DRIVE_NO_ROOT_DIR.
UINT GetDriveTypeW(LPCWSTR root);
