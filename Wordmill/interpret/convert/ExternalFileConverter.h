#pragma once
// The converter over a file-converter plug-in (IExtFileConverter): runs one conversion with progress
// reporting and takes the text-meta and text files that the plug-in's conversion meta data names.
// The extracted documents that such meta data may list are not used; they are deleted.
//
// Holds one reference to the plug-in for its life and calls nothing on it when it goes. One thread at
// a time.

#include <memory>

#include "PlugInConversion.h"
#include "platform/Com.h"
#include "wordmill/ConvertFile.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/PlugIn.h"

class CExternalFileConverter final : public INTERNAL_IFC::IFileConverter {
public:
    using TempFilePtr = std::shared_ptr<INTERNAL_IFC::ITempFile>;

    explicit CExternalFileConverter(CComPtr<IExtFileConverter> plugIn) : plugIn_(std::move(plugIn)) {}

    HRESULT Convert(const CStringW& source, const CStringW& destination, const CStringW& format,
                    INTERNAL_IFC::IWorkProgress* progress) override;
    HRESULT GetTextMetaFile(TempFilePtr* out) override;
    HRESULT GetTextFile(TempFilePtr* out) override;
    bool IsPdfFormat(const CStringW& format) override;

private:
    HRESULT LoadMetaData(const CStringW& metaPath);

    CComPtr<IExtFileConverter> plugIn_;
    TempFilePtr textMetaFile_;
    TempFilePtr textFile_;
    CPlugInProgress progress_;
};

// The Creator of the file-converter registry: a new converter over each plug-in.
class CExternalFileConverterFactory final {
public:
    std::shared_ptr<INTERNAL_IFC::IFileConverter> Create(const CComPtr<IExtFileConverter>& plugIn,
                                                         const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&,
                                                         bool) const
    {
        return std::make_shared<CExternalFileConverter>(plugIn);
    }
};
