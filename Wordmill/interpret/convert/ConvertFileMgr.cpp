#include "ConvertFileMgr.h"

#include <vector>

#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "common/TempName.h"
#include "wordmill/Error.h"

namespace {

constexpr WCHAR kExtensionSeparator[] = u",";
constexpr WCHAR kFormatDot[] = u".";
// The registrations of file converters have neither a registration flag nor a version mask.
constexpr BYTE kNoRegistrationFlag = 0;
constexpr int kNoVersionMask = 0;

}  // namespace

HRESULT CConvertFileMgr::LoadConverters()
{
    return Boundary(__FILE__, [&] {
        if (registry_)
            return S_OK;
        registry_ = std::make_unique<Registry>(CExternalFileConverterFactory());
        HRESULT hr = PREFHOLD::LoadCurrentConfigInterpreterList(settings_, &records_);
        WM_THROW_IF_FAILED(hr, u"Loading config interpreter list");
        for (int index = 0; records_ && index < records_->GetCount(); ++index) {
            std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
            hr = records_->GetAt(index, &record);
            WM_THROW_IF_FAILED(hr, u"Getting config to register");
            if (!IsFileConverterRecord(record))
                continue;
            std::vector<CStringW> extensions;
            SplitString(CStringW(record->GetExtensions()), kExtensionSeparator, &extensions, false, false);
            for (CStringW& extension : extensions)
                hr = registry_->Register(std::make_shared<CExtensionRegistrationData>(
                    extension.MakeLower(), record, settings_, kNoRegistrationFlag, kNoVersionMask));
        }
        return hr;
    });
}

HRESULT CConvertFileMgr::GetConverter(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IFileConverter>* out)
{
    return Boundary(__FILE__, [&] {
        WM_THROW_IF_FAILED(LoadConverters(), u"Loading config factory");
        const HRESULT hr = registry_->CreateForFile(path, out);
        WM_THROW_IF_FAILED(hr, u"Get converter for file");
        return hr;
    });
}

HRESULT CConvertFileMgr::HasConverter(const CStringW& path)
{
    return Boundary(__FILE__, [&] {
        std::shared_ptr<INTERNAL_IFC::IFileConverter> converter;
        WM_THROW_IF_FAILED(GetConverter(path, &converter), u"Loading converter");
        return converter ? INTERNAL_IFC::CONVERT_S_HAS_CONVERTER : INTERNAL_IFC::CONVERT_S_NO_CONVERTER;
    });
}

HRESULT CConvertFileMgr::ConvertFile(const CStringW& source, const CStringW& format,
                                     std::shared_ptr<INTERNAL_IFC::IConvertFileResult>* out,
                                     INTERNAL_IFC::IWorkProgress* progress)
{
    return Boundary(__FILE__, [&] {
        if (!out)
            return E_POINTER;
        // The destination is a temporary name followed by the format: a format with a folder in it
        // would move it out of the temporary folder.
        if (!IsPlainFileName(format.view()))
            WM_THROW_IF_FAILED(E_INVALIDARG, u"Checking conversion format");
        std::shared_ptr<INTERNAL_IFC::IFileConverter> converter;
        WM_THROW_IF_FAILED(GetConverter(source, &converter), u"Loading converter");
        if (!converter)
            WM_THROW_IF_FAILED(kMissingInput, u"Loading conversion mgr");
        CStringW destination;
        WM_THROW_IF_FAILED(GetTempFilePath(&destination), u"Getting temp file for converter");
        destination += kFormatDot;
        destination += format;
        std::shared_ptr<INTERNAL_IFC::ITempFile> converted;
        WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(destination.str(), &converted), u"Registering conversion file");
        WM_THROW_IF_FAILED(converter->Convert(source, destination, format, progress), u"Converting file");
        std::shared_ptr<INTERNAL_IFC::ITempFile> textMeta;
        std::shared_ptr<INTERNAL_IFC::ITempFile> text;
        WM_THROW_IF_FAILED(converter->GetTextMetaFile(&textMeta), u"Getting meta file");
        WM_THROW_IF_FAILED(converter->GetTextFile(&text), u"Getting meta file");
        *out = std::make_shared<CConvertFileResult>(std::move(converted), std::move(textMeta), std::move(text));
        return S_OK;
    });
}
