#pragma once
// The process's temporary folder and the registry of temporary files in the stream library's charge.
//
// The folder (mode 0700, under $TMPDIR or /tmp) is made on first use, once per process. A registered
// file is deleted when the last holder of its handle lets go, unless a holder asked to keep it. When
// the process ends, registered files still held and not kept are deleted, and the folder is removed
// if it is empty. A child made by fork() deletes nothing of its parent's.

#include <memory>
#include <string>

#include "Spoolkit.h"

namespace SPOOLKIT::detail {

// The POSIX path of the temporary folder, made on first use.
HRESULT GetTempFolder(std::string* posixFolder);
void RemoveTempFolderIfEmpty();

// The handle of the file at posixPath, registered under windowsPath; a file already registered and
// still held gets the same handle.
std::shared_ptr<INTERNAL_IFC::ITempFile> RegisterTemp(const std::u16string& windowsPath, const std::string& posixPath);
void DeleteUnkeptTempFiles();

// Arranges, once, for DeleteUnkeptTempFiles and RemoveTempFolderIfEmpty to run when the process ends.
void CleanUpAtProcessEnd();

}  // namespace SPOOLKIT::detail
