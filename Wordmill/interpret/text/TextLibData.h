#pragma once
// The central text object (wordmill/TextLibData.h): its interpreter factory, its configuration, the
// hash interpreter and the translator it makes on first use.

#include <climits>
#include <memory>

#include "DataInterpreterFactory.h"
#include "DataTranslator.h"
#include "SearchLinePool.h"
#include "wordmill/TextLibData.h"

namespace INTERNAL_IFC {
class IContainerItemCache;
class IDataInterpreterMeta;
}  // namespace INTERNAL_IFC

// Line numbers that an interpreter may deliver; anything outside is bad data.
inline constexpr int kLowestValidLineNumber = -9999;
inline constexpr int kHighestValidLineNumber = INT_MAX - 1;
constexpr bool IsValidLineNumber(int lineNumber)
{
    return lineNumber >= kLowestValidLineNumber && lineNumber <= kHighestValidLineNumber;
}

// The most characters a loaded text holds, and a text gathered while searching; the line that passes
// it is the last one kept.
inline constexpr int kLoadedTextLimit = 104857600;
// The stream writer writes out what it gathered whenever it holds more characters than this.
inline constexpr int kStreamFlushLimit = 1048576;

class CTextLibData final : public INTERNAL_IFC::ITextLibData, public INTERNAL_IFC::IDataInterpreterParentService {
public:
    using InterpreterPtr = std::shared_ptr<INTERNAL_IFC::IDataInterpreter>;
    using ItemPtr = std::shared_ptr<INTERNAL_IFC::IContainerItem>;
    using OpenFilePtr = std::shared_ptr<INTERNAL_IFC::IOpenFile>;
    using RegistrationPtr = std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>;

    explicit CTextLibData(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);
    // With these sources of registered interpreters in place of the configuration's.
    CTextLibData(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
                 RegisteredInterpreterFactories sources);
    ~CTextLibData() override;

    HRESULT SetHashTypes(int kinds) override;
    HRESULT RegisterInterpreter(const RegistrationPtr& registration) override;
    HRESULT RegisterTextConverter(const RegistrationPtr& registration) override;
    HRESULT RegisterIFilter(const RegistrationPtr& registration, int list) override;
    HRESULT RegisterDefaultInterpreter(const RegistrationPtr& registration) override;
    HRESULT SetUtf8Extensions(const std::vector<CStringW>& extensions) override;
    HRESULT AddUtf8Extension(const CStringW& extension) override;
    HRESULT GetInterpreterInfo(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>* out) override;
    bool HasRegisteredInterpreter(const CStringW& extension) override;
    HRESULT SearchContents(INTERNAL_IFC::ISearchContentOptions* options, INTERNAL_IFC::IContentSearcher* searcher,
                           const ItemPtr& item, const CStringW& path, bool readAll, INTERNAL_IFC::ILineList* target,
                           std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override;
    HRESULT SearchString(INTERNAL_IFC::ISearchContentOptions* options, INTERNAL_IFC::IContentSearcher* searcher,
                         const CStringW& path, const CStringW& text, INTERNAL_IFC::ILineList* target,
                         std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override;
    HRESULT SearchTextStream(INTERNAL_IFC::ISearchContentOptions* options, INTERNAL_IFC::IContentSearcher* searcher,
                             const CStringW& path, std::shared_ptr<INTERNAL_IFC::IFileStream>& stream,
                             INTERNAL_IFC::ILineList* target,
                             std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override;
    // Also IDataInterpreterParentService::LoadTextWithCreateType.
    HRESULT LoadTextWithCreateType(const ItemPtr& item, const CStringW& path, int createType, OpenFilePtr* out,
                                   INTERNAL_IFC::IWorkProgress* progress) override;
    HRESULT LoadFullText(const ItemPtr& item, const CStringW& path, OpenFilePtr* out,
                         INTERNAL_IFC::IWorkProgress* progress) override;
    HRESULT LoadFullTextOnly(const CStringW& path, OpenFilePtr* out, INTERNAL_IFC::IWorkProgress* progress) override;
    // Also IDataInterpreterParentService::LoadText.
    HRESULT LoadText(const CStringW& path, OpenFilePtr* out) override;
    HRESULT CreateDefaultInterpreter(const CStringW& path, InterpreterPtr* out) override;
    HRESULT CreateTextFileInterpreter(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage, bool validate,
                                      InterpreterPtr* out) override;
    HRESULT WriteTextToStream(const ItemPtr& item, const CStringW& path, INTERNAL_IFC::IRunningStatus* status,
                              INTERNAL_IFC::IQKStream* out, bool binaryCheck,
                              std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override;
    HRESULT CreateStringInterpreter(const CStringW& text, InterpreterPtr* out) override;
    HRESULT TranslateWString(const std::u16string& in, std::u16string* out) override;
    HRESULT TranslateString(CStringW* text) override;
    HRESULT TranslateBuffer(CStringW& text, INTERNAL_IFC::IQKStream* out) override;
    HRESULT CreateReader(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage, bool validate,
                         std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>* out) override;

    // The interpreter of the create type for the item (may be empty) with the status and progress
    // (may be null) attached; a folder gets an interpreter over an empty text. *out stays empty when a
    // registered interpreter was asked for and none exists, or when there is no hash interpreter.
    HRESULT GetInterpreterForItem(const CStringW& path, int createType, InterpreterPtr* out, const ItemPtr& item,
                                  INTERNAL_IFC::IRunningStatus* status, INTERNAL_IFC::IWorkProgress* progress);

private:
    // One try of the content search with the interpreter of the create type. *stats receive new
    // statistics when empty.
    HRESULT SearchContentsWithInterpreter(INTERNAL_IFC::ISearchContentOptions& options,
                                          INTERNAL_IFC::IContentSearcher& searcher, int createType, const ItemPtr& item,
                                          const CStringW& path, bool readAll, bool skipBinaryCheck,
                                          INTERNAL_IFC::ILineList* target,
                                          std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats);
    HRESULT SearchStringWithInterpreter(INTERNAL_IFC::ISearchContentOptions& options,
                                        INTERNAL_IFC::IContentSearcher& searcher, const CStringW& path,
                                        const InterpreterPtr& interpreter, INTERNAL_IFC::ILineList* target,
                                        std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats);
    // The per-line matcher: opens the interpreter, hands its lines to the searcher and the found ones
    // to a line manager over target, and closes it. The result of the last line read
    // (SEARCH_S_END_OF_INPUT at the end of the text), S_FALSE after an invalid line number, S_OK when
    // reading stopped early.
    HRESULT MatchLines(INTERNAL_IFC::ISearchContentOptions& options, INTERNAL_IFC::IContentSearcher& searcher,
                       const InterpreterPtr& interpreter, const CStringW& path, bool readAll, bool skipBinaryCheck,
                       INTERNAL_IFC::ILineList* target, INTERNAL_IFC::ISearchContentStats& stats);
    HRESULT LoadWithInterpreter(const CStringW& path, const InterpreterPtr& interpreter, INTERNAL_IFC::IOpenFile& file,
                                INTERNAL_IFC::IWorkProgress* progress);
    HRESULT ReadAllLines(INTERNAL_IFC::IDataInterpreter& interpreter, INTERNAL_IFC::IOpenFile& file,
                         INTERNAL_IFC::IWorkProgress* progress);
    // Hands the conversion's text and meta-data files to the item's cache entry. Failures are logged.
    HRESULT GetCachedTextFile(INTERNAL_IFC::IContainerItemCache& cache, INTERNAL_IFC::IDataInterpreterMeta& meta);
    HRESULT WriteLinesToStream(const ItemPtr& item, const CStringW& path, INTERNAL_IFC::IRunningStatus& status,
                               INTERNAL_IFC::IQKStream& out, bool binaryCheck, INTERNAL_IFC::ISearchContentStats& stats,
                               int kind, int pass);
    HRESULT Translate(const WCHAR* text, int length, std::u16string* out);
    CDataTranslator<WCHAR>& Translator();

    InterpreterPtr hashInterpreter_;
    CDataInterpreterFactory factory_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config_;
    CSearchLinePool linePool_;
    std::unique_ptr<CDataTranslator<WCHAR>> translator_;
};
