#pragma once
// The conversion meta data file (wordmill/ConversionMetaData.h) in memory: the parsed document, the
// attachment list and the two temporary files it names.

#include <memory>

#include "AttachRefList.h"
#include "wordmill/ConversionMetaData.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class CConversionMetaData final : public INTERNAL_IFC::IConversionMetaData {
public:
    using TempFilePtr = std::shared_ptr<INTERNAL_IFC::ITempFile>;

    CConversionMetaData();
    ~CConversionMetaData() override;
    CConversionMetaData(const CConversionMetaData&) = delete;
    CConversionMetaData& operator=(const CConversionMetaData&) = delete;

    HRESULT Save() override;
    HRESULT Load(const CStringW& path) override;
    CStringW GetPath() override { return path_; }
    CStringW GetType() override;
    TempFilePtr GetTextMetaFile() override { return textMetaFile_; }
    TempFilePtr GetTextFile() override { return textFile_; }
    HRESULT SetTextMeta(TempFilePtr file) override;
    void Detach() override { ownsFiles_ = false; }

    // Empty until a file with an "attachments" element was loaded.
    const std::shared_ptr<CAttachRefList>& GetAttachments() const { return attachments_; }

private:
    void Parse(const CStringW& path);
    // The temporary file of the "path" child of meta's child called name, when meta has one.
    static void RegisterNamedFile(const tinyxml2::XMLElement& meta, const char* name, TempFilePtr* file);

    std::shared_ptr<CAttachRefList> attachments_;
    TempFilePtr textMetaFile_;
    TempFilePtr textFile_;
    CStringW path_;
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    bool ownsFiles_ = true;
    // Only a file that loaded as meta data is deleted with the object.
    bool loaded_ = false;
};
