/*
 * Runs a file-converter plug-in on one file and collects the side files it reports. Convert
 * attaches the progress, calls the plug-in and, if it names a meta data file, has LoadMetaData
 * take the text-meta and text files from it. The two getters hand these out, so they are called
 * after Convert. Failure of the conversion itself is returned, while unreadable meta data is only
 * logged.
 */
#include "ExternalFileConverter.h"

#include "ConversionMetaData.h"
#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "platform/Files.h"
#include "wordmill/Error.h"

namespace {

constexpr WCHAR kPdfFormat[] = u"pdf";

}  // namespace

HRESULT CExternalFileConverter::Convert(const CStringW& source, const CStringW& destination, const CStringW& format,
                                        INTERNAL_IFC::IWorkProgress* progress)
{
    return Boundary(__FILE__, [&] {
        if (!plugIn_)
            WM_THROW_IF_FAILED(kMissingInput, u"Checking file converter");
        progress_.Attach(*plugIn_, progress, nullptr);
        WM_THROW_IF_FAILED(plugIn_->ConvertFile(CComBSTR(source.view()).get(), CComBSTR(destination.view()).get(),
                                                CComBSTR(format.view()).get()),
                           u"Converting file to new format");
        const std::u16string metaPath = GetPlugInMetaFile(*plugIn_);
        if (metaPath.empty())
            return;
        // A local handle is enough: the meta data file is needed only until it has been read
        // below.
        TempFilePtr metaFile;
        WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(metaPath, &metaFile), u"Registering meta file");
        if (const HRESULT hr = LoadMetaData(CStringW(metaFile->GetPath())); FAILED(hr)) {
            LogMetaDataFailure(hr, source);
            // The files that unreadable meta data names are known to nobody else.
            DeleteFilesNamedAfter(destination.GetString());
        }
    });
}

HRESULT CExternalFileConverter::LoadMetaData(const CStringW& metaPath)
{
    return Boundary(__FILE__, [&] {
        CConversionMetaData metaData;
        WM_THROW_IF_FAILED(metaData.Load(metaPath), u"Loading meta data");
        // The meta data object ends with this block; the shared handles taken here live on in the
        // members.
        textMetaFile_ = metaData.GetTextMetaFile();
        textFile_ = metaData.GetTextFile();
    });
}

HRESULT CExternalFileConverter::GetTextMetaFile(TempFilePtr* out)
{
    *out = textMetaFile_;
    // S_OK also when there is no file: *out is then empty, so the caller has to test the pointer
    // and not only the result.
    return S_OK;
}

HRESULT CExternalFileConverter::GetTextFile(TempFilePtr* out)
{
    *out = textFile_;
    return S_OK;
}

bool CExternalFileConverter::IsPdfFormat(const CStringW& format)
{
    // Case is ignored, so "PDF" matches as well; the name must be bare, and ".pdf" does not match.
    return format.CompareNoCase(kPdfFormat) == 0;
}
