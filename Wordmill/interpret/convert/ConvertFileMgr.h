#pragma once
// The convert-file manager (wordmill/ConvertFile.h): a registry of the configured file converters by
// extension, filled once on first use, and the conversions it runs.

#include <memory>

#include "ExternalFileConverter.h"
#include "Prefhold.h"
#include "Wordmill/interpret/plugins/ExtensionFactory.h"
#include "wordmill/ConvertFile.h"
#include "wordmill/HostServices.h"

// The files of one conversion.
class CConvertFileResult final : public INTERNAL_IFC::IConvertFileResult {
public:
    using TempFilePtr = std::shared_ptr<INTERNAL_IFC::ITempFile>;

    CConvertFileResult(TempFilePtr converted, TempFilePtr textMeta, TempFilePtr text)
        : converted_(std::move(converted)), textMeta_(std::move(textMeta)), text_(std::move(text))
    {
    }

    TempFilePtr GetConvertedFile() override { return converted_; }
    TempFilePtr GetTextMetaFile() override { return textMeta_; }
    TempFilePtr GetTextFile() override { return text_; }

private:
    TempFilePtr converted_;
    TempFilePtr textMeta_;
    TempFilePtr text_;
};

class CConvertFileMgr final : public INTERNAL_IFC::IConvertFileMgr {
public:
    // settings may be empty: then no converter is configured.
    explicit CConvertFileMgr(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings) : settings_(std::move(settings)) {}

    HRESULT ConvertFile(const CStringW& source, const CStringW& format,
                        std::shared_ptr<INTERNAL_IFC::IConvertFileResult>* out,
                        INTERNAL_IFC::IWorkProgress* progress) override;
    HRESULT HasConverter(const CStringW& path) override;

private:
    using Registry = CExtensionFactory<INTERNAL_IFC::IFileConverter, IExtFileConverter, CExternalFileConverterFactory>;

    // The converter of the file's extension, made for the caller; *out stays empty (S_FALSE) when
    // none is registered.
    HRESULT GetConverter(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IFileConverter>* out);
    // Fills the registry from the configured records, once: a failure leaves it as far as it got.
    HRESULT LoadConverters();

    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings_;
    std::unique_ptr<Registry> registry_;
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreterList> records_;
};
