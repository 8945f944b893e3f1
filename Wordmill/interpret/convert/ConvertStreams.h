#pragma once
// The file access of the conversion classes, through the stream library.

#include <memory>
#include <string>

#include "Spoolkit.h"
#include "platform/CString.h"

// A stream that writes the file from its first byte, the old content discarded; a missing file is
// made. The stream library's result.
HRESULT OpenForRewrite(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IFileStream>* out);

// The whole content of a stream from its current position. Throws CCP_Exception when a read fails.
std::string ReadToEnd(INTERNAL_IFC::IFileStream& stream);
