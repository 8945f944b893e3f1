#pragma once
// Converting files into other formats ("pdf", ...) through the file-converter plug-ins of the host's
// configuration (PlugIn.h: IExtFileConverter). The convert-file manager reads the records once, on
// first use, and registers each file converter for the extensions it lists; a conversion writes a
// new temporary file named after the format and hands it back with the text-meta and text files that
// the plug-in's conversion meta data named (ConversionMetaData.h).
//
// Ownership: the manager is made by WORDMILL::CreateConvertFileMgr and owned by the host; it shares
// the settings store. Every file of a result is a temporary file of the stream library, deleted when
// the last holder of the result lets go. Progress objects are borrowed for the call.
//
// Threads: no lock; a manager, a converter and a result serve one thread at a time. A progress
// object's IsCancelled may be asked from the plug-in's threads while a conversion runs.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class ITempFile;
class IWorkProgress;

// Success codes of IConvertFileMgr::HasConverter.
inline constexpr HRESULT CONVERT_S_HAS_CONVERTER = MakeHResult(0x00040602);
inline constexpr HRESULT CONVERT_S_NO_CONVERTER = MakeHResult(0x00040603);

// One file-converter plug-in, made for one conversion.
class IFileConverter {
public:
    virtual ~IFileConverter() = default;
    // Has the plug-in write source, converted to format, to destination; progress may be null. A
    // conversion meta data file that the plug-in names but that cannot be read is logged, and the
    // conversion still succeeds without text-meta and text files: the files beside destination named
    // after it are deleted, since nothing else names them.
    virtual HRESULT Convert(const CStringW& source, const CStringW& destination, const CStringW& format,
                            IWorkProgress* progress) = 0;
    // The files that the meta data of the last conversion named; empty when there were none. S_OK.
    virtual HRESULT GetTextMetaFile(std::shared_ptr<ITempFile>* out) = 0;
    virtual HRESULT GetTextFile(std::shared_ptr<ITempFile>* out) = 0;
    // Whether format is "pdf", ignoring case.
    virtual bool IsPdfFormat(const CStringW& format) = 0;
};

// The files of one conversion; the last two may be empty.
class IConvertFileResult {
public:
    virtual ~IConvertFileResult() = default;
    virtual std::shared_ptr<ITempFile> GetConvertedFile() = 0;
    virtual std::shared_ptr<ITempFile> GetTextMetaFile() = 0;
    virtual std::shared_ptr<ITempFile> GetTextFile() = 0;
};

class IConvertFileMgr {
public:
    virtual ~IConvertFileMgr() = default;
    // Converts source into a new temporary file whose name ends in "." and format, and sets *out.
    // 0x80040608 when no converter can be made for the file; E_INVALIDARG for a format that holds a
    // path separator or "..". A failed conversion leaves *out alone and no file behind. Failures are
    // logged. progress may be null.
    virtual HRESULT ConvertFile(const CStringW& source, const CStringW& format,
                                std::shared_ptr<IConvertFileResult>* out, IWorkProgress* progress) = 0;
    // CONVERT_S_HAS_CONVERTER when a converter is registered for the file and can be made, else
    // CONVERT_S_NO_CONVERTER; a negative code when the records cannot be read.
    virtual HRESULT HasConverter(const CStringW& path) = 0;
};

}  // namespace INTERNAL_IFC
