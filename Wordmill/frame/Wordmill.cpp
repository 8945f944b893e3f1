// The exports and the library's start-up. Loading the library builds the process-wide objects, then
// the application object, then starts it; unloading stops it before anything is destroyed.

#include "wordmill/Wordmill.h"

#include "Prefhold.h"
#include "Wordmill/engine/EngineFactory.h"
#include "Wordmill/engine/FileListMgr.h"
#include "Wordmill/engine/PatternMatcher.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/WordmillApp.h"
#include "Wordmill/interpret/convert/ConversionMetaData.h"
#include "Wordmill/interpret/convert/ConversionPageOffset.h"
#include "Wordmill/interpret/convert/ConvertFileMgr.h"
#include "Wordmill/interpret/convert/DataConverterInterpreter.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/interpret/text/CharTranslationFile.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/DataScrubber.h"
#include "Wordmill/interpret/text/DataTranslator.h"
#include "Wordmill/interpret/text/FileHashInterpreter.h"
#include "Wordmill/interpret/text/OpenFile.h"
#include "Wordmill/interpret/text/SearchContentStats.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/LineList.h"
#include "Wordmill/linelist/LineMgr.h"
#include "Wordmill/linelist/TextLine.h"
#include "Wordmill/paths/ContainerPathMgr.h"
#include "Wordmill/paths/ContainerPathSearch.h"
#include "Wordmill/paths/SpecialFolder.h"
#include "Wordmill/results/ResultList.h"
#include "Wordmill/results/SearchTermMgr.h"
#include "Wordmill/results/SortOrder.h"
#include "Wordmill/textutil/HTMLStripper.h"
#include "Wordmill/textutil/MSXMLTransform.h"
#include "Wordmill/textutil/OutputEncoding.h"
#include "Wordmill/textutil/RTFStripper.h"
#include "Wordmill/textutil/SaveText.h"
#include "common/LongPath.h"
#include "common/PathUtil.h"
#include "wordmill/Error.h"

namespace {

// Starts the application object when the library is loaded and stops it when it is unloaded, as the
// class library's entry point did.
class CModuleEntry final {
public:
    // The constructor starts the application and the destructor stops it, so the life of this one
    // object spans the time the application runs. app must already be built and must outlive this
    // object.
    explicit CModuleEntry(CWordmillApp& app) : app_(app) { app_.InitInstance(); }
    ~CModuleEntry() { app_.ExitInstance(); }
    // A copy would stop the same application a second time when destroyed.
    CModuleEntry(const CModuleEntry&) = delete;
    CModuleEntry& operator=(const CModuleEntry&) = delete;

private:
    CWordmillApp& app_;
};

// Text objects find the registered plug-ins and IFilter components through these sources.
RegisteredInterpreterFactories MakeLibrarySources(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
{
    return MakePlugInInterpreterFactories(config, &MakeTextConverterSource);
}

// Keeps MakeLibrarySources registered as the maker of interpreter factories for as long as the
// object lives; its destructor sets the maker to null again.
class CSourcesEntry final {
public:
    CSourcesEntry() { SetRegisteredInterpreterFactoriesMaker(&MakeLibrarySources); }
    ~CSourcesEntry() { SetRegisteredInterpreterFactoriesMaker(nullptr); }
    // The end of a copy would clear the registration while the first object still needs it.
    CSourcesEntry(const CSourcesEntry&) = delete;
    CSourcesEntry& operator=(const CSourcesEntry&) = delete;
};

// Declared in the order of start-up: the objects of one file are built in order and destroyed in reverse.
CSourcesEntry theSources;
// Comes after theSources, so the maker is registered before the application is built and cleared
// only after it is gone.
CWordmillApp theApp;
// Last of the three: InitInstance runs once the sources and the application exist, and
// ExitInstance runs first at unload, while both are still there.
CModuleEntry theEntry(theApp);

// The whole text of a file as the library's default configuration reads it, with these translation options.
HRESULT LoadWholeText(const CStringW& path, int translationOptions, std::shared_ptr<INTERNAL_IFC::IOpenFile>* out)
{
    // The CTextLibData is a temporary that ends with this statement; what the caller keeps is the
    // open file in out. LoadTextFile and SetCharTranslationFile both read through here and differ
    // in the options they give.
    return CTextLibData(MakeDefaultInterpreterConfig(translationOptions)).LoadText(path, out);
}

}  // namespace

namespace WORDMILL {

// Takes the service from the application object, so theApp must be built before a call; the
// factories below make their objects themselves.
HRESULT CreateLanguageService(std::shared_ptr<INTERNAL_IFC::ILanguageService>* out)
{
    if (!out)
        return E_POINTER;
    *out = theApp.GetLanguageService();
    return S_OK;
}

HRESULT AddLongPathPrefix(const CStringW& path, CStringW* result)
{
    return AddLongPathPrefixTo(path, result);
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CreateTextLine(int lineNumber, int secondLineNumber, const CStringW& text,
                                                        int maxLength, int columnOffset,
                                                        const CTextLineHitList<CTextLineHitPtr>* hits)
{
    return std::make_shared<INTERNAL_LINELIST::CTextLine>(lineNumber, secondLineNumber, text, maxLength, columnOffset,
                                                          hits);
}

std::shared_ptr<INTERNAL_IFC::ILineList> CreateLinelist(int maxLines)
{
    return std::make_shared<INTERNAL_LINELIST::CLineList>(maxLines);
}

// target goes on as a plain pointer, so this call takes no share in the list's ownership.
std::shared_ptr<INTERNAL_IFC::ILineMgr> CreateLineMgr(INTERNAL_IFC::ILineList* target, int linesBefore, int linesAfter,
                                                      int maxLineLength)
{
    return std::make_shared<CLineMgr>(target, linesBefore, linesAfter, maxLineLength);
}

std::shared_ptr<INTERNAL_RESULT_LIST::IResultList> CreateResultList(bool unique)
{
    return std::make_shared<INTERNAL_RESULT_LIST::CResultList>(unique);
}

std::shared_ptr<INTERNAL_IFC::ISortOrder> CreateSortOrder(COLUMN::ColumnType column, bool ascending)
{
    return std::make_shared<CSortOrder>(column, ascending);
}

std::shared_ptr<INTERNAL_IFC::ISortOrder> CreateSortOrder(const std::u16string& text)
{
    // Starts as ascending by name before Load applies the text to it; the return value is the
    // order alone and carries no result of the loading.
    auto order = std::make_shared<CSortOrder>(COLUMN::Name, true);
    order->Load(text);
    return order;
}

std::shared_ptr<INTERNAL_IFC::ISearchTermMgr> CreateSearchTermMgr()
{
    return std::make_shared<CSearchTermMgr>();
}

// Makes the same class as CreateSearchTermMgr, seen through another interface. The two functions
// give separate objects, not two views of one.
std::shared_ptr<INTERNAL_IFC::ISearchTermProvider> CreateSearchTermProvider()
{
    return std::make_shared<CSearchTermMgr>();
}

HRESULT CreateExpressionEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, int kind, ULONG flags,
                               const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    return MakeExpressionEngine(engine, kind, flags, configuration);
}

std::shared_ptr<INTERNAL_IFC::IPatternMatcher> CreatePatternMatcher(
    int kind, ULONG flags, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    return std::make_shared<CPatternMatcher>(kind, flags, configuration);
}

std::shared_ptr<INTERNAL_IFC::IFileListMgr> CreateFileListMgr()
{
    return std::make_shared<CFileListMgr>();
}

HRESULT CreateSpecialFolderMgr(std::shared_ptr<INTERNAL_IFC::ISpecialFolder>* out)
{
    // Without a place for the result nothing is built; the object is made only after this check.
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CSpecialFolder>();
    return S_OK;
}

HRESULT CreateContainerPathMgr(std::shared_ptr<INTERNAL_IFC::IContainerPathMgr>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CContainerPathMgr>();
    return S_OK;
}

HRESULT CreatePathSearch(std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CContainerPathSearch>();
    return S_OK;
}

// Builds a configuration of its own from the single options, with a default-constructed
// ItemCacheMaker; the overload below takes a finished configuration instead.
HRESULT InitTextLibData(std::shared_ptr<INTERNAL_IFC::ITextLibData>* out, int translationOptions, bool sevenBit,
                        int maxLineLength, bool option4, bool option5)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CTextLibData>(std::make_shared<CDataInterpreterConfig>(
        translationOptions, sevenBit, maxLineLength, option4, option5, ItemCacheMaker()));
    return S_OK;
}

HRESULT InitTextLibData(std::shared_ptr<INTERNAL_IFC::ITextLibData>* out,
                        const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
{
    // An empty configuration is refused with the same code as a null out, so E_POINTER alone does
    // not tell which one was missing.
    if (!out || !config)
        return E_POINTER;
    *out = std::make_shared<CTextLibData>(config);
    return S_OK;
}

HRESULT LoadTextFile(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IOpenFile>* out)
{
    if (!out)
        return E_POINTER;
    return LoadWholeText(path, kDefaultTranslationOptions, out);
}

HRESULT LoadTextFile(const CStringW& path, CStringW* text, int* lineCount)
{
    if (!text)
        return E_POINTER;
    // Holds the loaded file only for this call; text and line count are taken out before it is
    // released.
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    const HRESULT hr = LoadTextFile(path, &file);
    // On failure text and lineCount keep what the caller had in them; on success lineCount is
    // filled only when asked for.
    if (SUCCEEDED(hr)) {
        *text = file->GetText();
        if (lineCount)
            *lineCount = file->GetLineCount();
    }
    return hr;
}

// Looks for the character translation file in the language file location and puts it in force when
// it exists. A missing file is no failure: the successful result of the location lookup is
// returned and the replacements stay as they are.
HRESULT InitTextSetup()
{
    return Boundary(__FILE__, [&] {
        std::u16string path;
        const HRESULT hr = PREFHOLD::GetLangFileLocation(&path);
        // Leaves with the lookup's own failure, since path may not be set and a file name joined
        // to it would point elsewhere.
        if (FAILED(hr))
            return hr;
        JoinPath(path, kCharTranslationFileName);
        return PathExists(path) ? SetCharTranslationFile(CStringW(path)) : hr;
    });
}

// Has its own boundary, so a failed load comes back to InitTextSetup as a result and not as an
// exception, just as it does to a direct caller.
HRESULT SetCharTranslationFile(const CStringW& path)
{
    return Boundary(__FILE__, [&] {
        // Read without replacements: through the list in force, a reload would lose the file's own pairs.
        std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
        const HRESULT hr = LoadWholeText(path, kDefaultTranslationOptions | kNoReplacements, &file);
        // Throws before the next line, so a file that cannot be loaded leaves the replacements in
        // force unchanged.
        WM_THROW_IF_FAILED(hr, u"Loading translation file");
        ApplyCharTranslationText(file->GetText());
        return hr;
    });
}

HRESULT CleanInput(CStringW* text, bool quoteFolding)
{
    if (!text)
        return E_POINTER;
    CDataTranslator<WCHAR> translator(kDefaultTranslationOptions, quoteFolding, 0);
    // The translator reads from text while it writes, so the output goes to a string of its own
    // and replaces text only at the end.
    CStringW translated;
    ApplyTranslatorToString(translator, *text, &translated);
    *text = std::move(translated);
    return S_OK;
}

HRESULT CreateOpenFile(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item, const CStringW& path,
                       const CStringW& text, int lineCount, const WCHAR* displayPath,
                       std::shared_ptr<INTERNAL_IFC::IOpenFile>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<COpenFile>(item, path, text, lineCount, displayPath);
    return S_OK;
}

HRESULT CreateOpenFile(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item, const CStringW& path,
                       std::shared_ptr<INTERNAL_IFC::IOpenFile>* out)
{
    // A null out is caught by the longer overload; the file starts with empty text, 0 lines and no
    // display path.
    return CreateOpenFile(item, path, CStringW(), 0, nullptr, out);
}

// S_OK here means that the object describing the error was made; the error itself travels in the
// object, not in the result.
HRESULT CreateOpenFileError(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item, const CStringW& errorText,
                            std::shared_ptr<INTERNAL_IFC::IOpenFile>* out)
{
    if (!out)
        return E_POINTER;
    *out = COpenFile::MakeError(item, errorText);
    return S_OK;
}

std::shared_ptr<INTERNAL_IFC::ISearchContentStats> CreateSearchContentStats()
{
    return std::make_shared<CSearchContentStats>();
}

HRESULT HashFile(const CStringW& path, int kinds, CStringW* hash, INTERNAL_IFC::IRunningStatus* status)
{
    if (!hash)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        // The hash is built here first, so the caller's string changes only after the interpreter
        // has succeeded.
        CStringW line;
        // The interpreter logs its own failure first; this entry names the export's step.
        WM_THROW_IF_FAILED(CFileHashInterpreter(kinds, status).HashFile(path, &line), u"Hashing file for cache");
        *hash = line;
    });
}

HRESULT CreateDataScrubber(int options, bool quoteFolding, unsigned short keepFormFeed,
                           std::shared_ptr<INTERNAL_IFC::IDataScrubber>* out)
{
    if (!out)
        return E_POINTER;
    // A new translator is made for each scrubber, so the options given here hold for that scrubber
    // alone.
    auto translator = std::make_shared<CDataTranslator<WCHAR>>(options, quoteFolding, keepFormFeed);
    *out = std::make_shared<CDataScrubber>(std::move(translator));
    return S_OK;
}

HRESULT CreateConversionMetaData(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IConversionMetaData>* out)
{
    if (!out)
        return E_POINTER;
    // Built and loaded apart from out, so a failed Load drops the new object and leaves out as it
    // was.
    auto metaData = std::make_shared<CConversionMetaData>();
    const HRESULT hr = metaData->Load(path);
    if (SUCCEEDED(hr))
        *out = std::move(metaData);
    return hr;
}

HRESULT CreateConversionPageOffset(std::shared_ptr<INTERNAL_IFC::IConversionPageOffset>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CConversionPageOffset>();
    return S_OK;
}

HRESULT CreateConvertFileMgr(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings,
                             std::shared_ptr<INTERNAL_IFC::IConvertFileMgr>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CConvertFileMgr>(settings);
    return S_OK;
}

std::shared_ptr<INTERNAL_IFC::IOutputEncoding> CreateOutputEncoder(int id)
{
    return OUTPUTENCODING::MakeOutputEncoder(id);
}

// The writer is handed out even when Save failed, so a caller who passes saver must go by the
// result and not by the pointer.
HRESULT SaveText(INTERNAL_IFC::IQKStream* stream, const WCHAR* text, int length, int encoding,
                 std::shared_ptr<INTERNAL_IFC::ISaveText>* saver)
{
    const auto writer = std::make_shared<CSaveText>(encoding);
    const HRESULT hr = writer->Save(stream, text, length);
    if (saver)
        *saver = writer;
    return hr;
}

// The length goes along as an int, so text must hold at most 2147483647 units; a string of 5 units
// is passed with length 5, its terminator not counted.
HRESULT SaveText(INTERNAL_IFC::IQKStream* stream, const std::u16string& text, int encoding,
                 std::shared_ptr<INTERNAL_IFC::ISaveText>* saver)
{
    return SaveText(stream, text.c_str(), static_cast<int>(text.size()), encoding, saver);
}

HRESULT SaveText(INTERNAL_IFC::IQKStream* stream, const CStringW& text, int encoding,
                 std::shared_ptr<INTERNAL_IFC::ISaveText>* saver)
{
    return SaveText(stream, text.GetString(), text.GetLength(), encoding, saver);
}

HRESULT CreateHTMLStripper(std::shared_ptr<INTERNAL_IFC::ITextStripper>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CHTMLStripper>();
    return S_OK;
}

HRESULT CreateRTFStripper(std::shared_ptr<INTERNAL_IFC::ITextStripper>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CRTFStripper>();
    return S_OK;
}

// Makes an engine only when the configured value asks for the document engine. For kEngineNone the
// answer is S_OK with out untouched, so a caller must look at the pointer as well as the result;
// other values give E_FAIL.
HRESULT CreateTransformEngine(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
                              std::shared_ptr<INTERNAL_IFC::IXSLTransform>* out)
{
    return Boundary(__FILE__, [&] {
        if (!out || !configuration)
            return E_POINTER;
        const int engine =
            configuration->GetInt(XSLTRANSFORM::kSection, XSLTRANSFORM::kEngineKey, XSLTRANSFORM::kEngineDocument);
        if (engine == XSLTRANSFORM::kEngineNone)
            return S_OK;
        if (engine != XSLTRANSFORM::kEngineDocument)
            return E_FAIL;
        *out = std::make_shared<CMSXMLTransform>(configuration);
        return S_OK;
    });
}

}  // namespace WORDMILL
