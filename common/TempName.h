#pragma once
// Names for temporary files in the stream library's temporary folder: the folder, "Flt_", the 32
// hexadecimal digits of a new GUID and ".tmp". Only the name is made; the file is not created.
//
// Threads: every function may be called from any thread.

#include <string>

#include "platform/CString.h"
#include "platform/Guid.h"
#include "platform/WinTypes.h"

// The name for a GUID in a folder that ends in a backslash: the GUID's 16 bytes as they lie in
// memory, so its first three fields read little-endian, not as in the GUID's usual text.
std::u16string TempFileNameFor(const std::u16string& folder, const GUID& guid);

// A boundary. name (when not null) receives a fresh temporary name, folder (when not null) the
// temporary folder with its final backslash. Fails when the folder cannot be had or is empty, or no
// GUID can be made; the failure is logged and returned, and the outputs are left as they were.
HRESULT MakeTempFileName(std::u16string* name, std::u16string* folder);

// A boundary: MakeTempFileName for the name alone, into path (when not null).
HRESULT GetTempFilePath(CStringW* path);
