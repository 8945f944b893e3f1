#pragma once
// The interpreter over a text-converter plug-in (IExtTextConverter). Open has the plug-in write the
// text of the file into a new temporary text file; when the plug-in's conversion meta data lists the
// embedded documents and attachments of a "composite" conversion, their texts are loaded through the
// central text object and merged into the text file, which is then UTF-16 with a byte-order mark.
// The lines come from a plain-text interpreter over the text file.
//
// A document that embeds itself would convert without end: embedded documents are loaded only to
// kMaxEmbeddingDepth levels, and the deepest ones are represented by their labels.
//
// The wrapper holds one reference to the plug-in for its life and cleans it up after each use; the
// text file and the meta data stay until the next Open or the wrapper goes, so that the text cache
// can still take them after Close. The progress objects and the parent service are borrowed and must
// outlive the use. One thread at a time.

#include <map>
#include <memory>
#include <vector>

#include "AttachRefList.h"
#include "ConversionMetaData.h"
#include "PlugInConversion.h"
#include "Wordmill/interpret/text/DataInterpreterFactory.h"
#include "platform/Com.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/PlugIn.h"

// The levels of embedded documents loaded below a converted file.
inline constexpr int kMaxEmbeddingDepth = 8;

class CDataConverterInterpreter final : public INTERNAL_IFC::IDataInterpreter,
                                        public INTERNAL_IFC::IDataInterpreter2,
                                        public INTERNAL_IFC::IDataInterpreter4,
                                        public INTERNAL_IFC::IDataInterpreter5,
                                        public INTERNAL_IFC::IDataInterpreterMeta {
public:
    using TempFilePtr = std::shared_ptr<INTERNAL_IFC::ITempFile>;

    CDataConverterInterpreter(CComPtr<IExtTextConverter> plugIn,
                              const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
                              std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info, bool keepText);
    ~CDataConverterInterpreter() override;
    CDataConverterInterpreter(const CDataConverterInterpreter&) = delete;
    CDataConverterInterpreter& operator=(const CDataConverterInterpreter&) = delete;

    // Converts the file and opens its text. Meta data that cannot be processed is logged and leaves
    // the text as the plug-in wrote it.
    HRESULT Open(const CStringW& path) override;
    // Cleans the plug-in up and closes the text; S_OK.
    HRESULT Close() override;
    // SEARCH_S_END_OF_INPUT when nothing is open.
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    bool ShouldKeepText() override { return keepText_; }
    bool ShouldReadAllLines() override { return true; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return info_; }

    void SetRunningStatus(INTERNAL_IFC::IRunningStatus* status) override { status_ = status; }
    void SetWorkProgress(INTERNAL_IFC::IWorkProgress* progress) override { progress_ = progress; }

    bool IsTextExtractor() override { return true; }

    HRESULT SetParentService(INTERNAL_IFC::IDataInterpreterParentService* service) override;

    // The text file of the last conversion.
    HRESULT GetTextFile(TempFilePtr* out) override;
    // The text-meta file that the last conversion's meta data named.
    HRESULT GetMetaFile(TempFilePtr* out) override;

private:
    using EmbeddedMap = std::map<CStringW, const CAttachRef*>;
    using Attachments = std::vector<const CAttachRef*>;

    // Reads the plug-in's meta data and merges or removes the extracted files it lists.
    HRESULT LoadMetaData(const std::u16string& metaPath, const CStringW& textPath);
    // Loads the text of each extracted file and writes the main text back with the embedded texts in
    // place of their markers and the attachments after it.
    HRESULT CombineEmbeddedDocuments(CAttachRefList& list, const CStringW& textPath);
    HRESULT LoadReferencedText(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IOpenFile>* out);
    bool IsCancelled() const;
    // Cleans the plug-in up, closes the text and lets go of the progress channel.
    void CloseText();

    CComPtr<IExtTextConverter> plugIn_;
    CDataInterpreterFactory factory_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreter> inner_;
    TempFilePtr textFile_;
    bool keepText_;
    INTERNAL_IFC::IRunningStatus* status_ = nullptr;
    INTERNAL_IFC::IWorkProgress* progress_ = nullptr;
    INTERNAL_IFC::IDataInterpreterParentService* parent_ = nullptr;
    // The plug-in's meta data file, in the stream library's charge, and what it says.
    TempFilePtr metaFile_;
    std::unique_ptr<CConversionMetaData> metaData_;
    CPlugInProgress plugInProgress_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info_;
};

// The registered text-converter plug-ins of an interpreter factory.
std::unique_ptr<IRegisteredInterpreterFactory> MakeTextConverterSource(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);
