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

// Whether a file that conversion meta data names may be deleted with it: only one in the stream
// library's temporary folder, where converters are given their outputs. The names come from a file
// and may point anywhere (a damaged file, or a converter that copied a name from the document it
// converted): a file elsewhere is left alone, and a line in the host's log says so.
bool MayDeleteNamedFile(const std::u16string& path);

// A handle for a file in nobody's charge: it is never deleted.
std::shared_ptr<INTERNAL_IFC::ITempFile> MakeUnmanagedFile(std::u16string path);
