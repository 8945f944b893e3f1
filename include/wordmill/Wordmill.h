#pragma once
// The library's exports. Each creates one object and hands it back, or does one piece of work and
// answers with an HRESULT. The host owns every object it receives; the objects hold each other through
// shared pointers. The exports keep no state of their own: any thread may call them.

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ContainerPathMgr.h"
#include "wordmill/ContainerPathSearch.h"
#include "wordmill/ContentSearch.h"
#include "wordmill/ConversionMetaData.h"
#include "wordmill/ConversionPageOffset.h"
#include "wordmill/ConvertFile.h"
#include "wordmill/DataInterpreterConfig.h"
#include "wordmill/DataScrubber.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/FileListMgr.h"
#include "wordmill/Hits.h"
#include "wordmill/LanguageService.h"
#include "wordmill/LineList.h"
#include "wordmill/LineMgr.h"
#include "wordmill/OpenFile.h"
#include "wordmill/OutputEncoding.h"
#include "wordmill/PatternMatcher.h"
#include "wordmill/Progress.h"
#include "wordmill/ResultList.h"
#include "wordmill/SaveText.h"
#include "wordmill/SearchContentStats.h"
#include "wordmill/SearchTerms.h"
#include "wordmill/SortOrder.h"
#include "wordmill/SpecialFolder.h"
#include "wordmill/TextLibData.h"
#include "wordmill/TextLine.h"
#include "wordmill/TextStripper.h"
#include "wordmill/XSLTransform.h"

#define WORDMILL_API __attribute__((visibility("default")))

namespace WORDMILL {

// The process's one language service, shared by every caller; S_OK, or E_POINTER for a null out.
// Empty once the library is unloading.
WORDMILL_API HRESULT CreateLanguageService(std::shared_ptr<INTERNAL_IFC::ILanguageService>* out);

// The full path of path in long-path form ("\\?\" before a drive path, "\\?\UNC\" for a share) and
// S_OK; or 0x80040621 after the failure has been logged, with *result untouched; E_POINTER for a
// null result.
WORDMILL_API HRESULT AddLongPathPrefix(const CStringW& path, CStringW* result);

// A display line; the hits (may be null) are shared with the caller's list.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ITextLine> CreateTextLine(int lineNumber, int secondLineNumber,
                                                                     const CStringW& text, int maxLength,
                                                                     int columnOffset,
                                                                     const CTextLineHitList<CTextLineHitPtr>* hits);

// An empty line list that takes at most maxLines lines.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ILineList> CreateLinelist(int maxLines);

// A line manager that collects found lines, with their surrounding lines, into target, which must
// outlive it.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ILineMgr> CreateLineMgr(INTERNAL_IFC::ILineList* target, int linesBefore,
                                                                   int linesAfter, int maxLineLength);

// A new, empty, unsorted result list that refuses a second item with the same full path when unique.
WORDMILL_API std::shared_ptr<INTERNAL_RESULT_LIST::IResultList> CreateResultList(bool unique);

// A new sort order by the column in the direction; and one read from a text that ISortOrder::Save
// wrote, where every value the text does not give stays COLUMN::Name, ascending.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISortOrder> CreateSortOrder(COLUMN::ColumnType column, bool ascending);
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISortOrder> CreateSortOrder(const std::u16string& text);

// A new search-term manager; and a new one handed out as a term provider.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISearchTermMgr> CreateSearchTermMgr();
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISearchTermProvider> CreateSearchTermProvider();

// A new engine of the kind and flags (EngineKinds.h) with an empty expression in *engine, and S_OK.
// EngineKind::None makes no engine (S_OK); EngineKind::Reserved, unknown and negative kinds give E_FAIL.
// *engine is left as it was unless an engine is made. Failures to build pass as exceptions.
WORDMILL_API HRESULT CreateExpressionEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, int kind,
                                            ULONG flags,
                                            const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);
// A new pattern matcher for engines of the kind and flags, without an expression.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::IPatternMatcher> CreatePatternMatcher(
    int kind, ULONG flags, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration);
// A new file list manager.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::IFileListMgr> CreateFileListMgr();
// A new special folder manager in *out, and S_OK; E_POINTER for a null out.
WORDMILL_API HRESULT CreateSpecialFolderMgr(std::shared_ptr<INTERNAL_IFC::ISpecialFolder>* out);
// A new container path manager with the policy check on, in *out, and S_OK; E_POINTER for a null out.
WORDMILL_API HRESULT CreateContainerPathMgr(std::shared_ptr<INTERNAL_IFC::IContainerPathMgr>* out);
// A new path search with no path set, in *out, and S_OK; E_POINTER for a null out.
WORDMILL_API HRESULT CreatePathSearch(std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>* out);

// A new central text object on a new configuration of these five values (without the host's cache of
// converted text); S_OK, or E_POINTER for a null out.
WORDMILL_API HRESULT InitTextLibData(std::shared_ptr<INTERNAL_IFC::ITextLibData>* out, int translationOptions,
                                     bool sevenBit, int maxLineLength, bool option4, bool option5);
// A new central text object on the caller's configuration, which it shares; S_OK, or E_POINTER for a
// null out or an empty configuration.
WORDMILL_API HRESULT InitTextLibData(std::shared_ptr<INTERNAL_IFC::ITextLibData>* out,
                                     const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);

// The whole text of a file, read by the default interpreter of the library's default configuration:
// lines joined by "\r\n", one more line break for every line number skipped. SEARCH_S_END_OF_INPUT
// when the text ended normally. On failure (negative, after the failure was logged) the outputs are
// left as they were. lineCount may be null.
WORDMILL_API HRESULT LoadTextFile(const CStringW& path, CStringW* text, int* lineCount);
WORDMILL_API HRESULT LoadTextFile(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IOpenFile>* out);

// Loads the character translation file of the host's language folder ("char_trans.xml") as
// SetCharTranslationFile does, when there is one; S_OK when there is none. Failures are logged and
// returned.
WORDMILL_API HRESULT InitTextSetup();
// Reads the file as LoadTextFile does, but with every character kept as it stands (neither the list in
// force nor any other replacement applies, so a reload gives the same pairs), and makes its pairs the
// character translation list for the translators made from then on; the list in force stays when the
// file cannot be loaded or is not well-formed XML (0x80040612). Failures are logged and returned; any
// thread may call.
WORDMILL_API HRESULT SetCharTranslationFile(const CStringW& path);
// Replaces the text by its translation (option bits 7, the quote folding asked for, form feeds not
// kept): replaced characters, control runs collapsed, every line end as CR LF. S_OK, or E_POINTER for
// a null text.
WORDMILL_API HRESULT CleanInput(CStringW* text, bool quoteFolding);

// An opened file over a text the caller has (displayPath may be null: the item's display name is used);
// and one with an empty text. S_OK, or E_POINTER for a null out. The item may be empty.
WORDMILL_API HRESULT CreateOpenFile(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item, const CStringW& path,
                                    const CStringW& text, int lineCount, const WCHAR* displayPath,
                                    std::shared_ptr<INTERNAL_IFC::IOpenFile>* out);
WORDMILL_API HRESULT CreateOpenFile(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item, const CStringW& path,
                                    std::shared_ptr<INTERNAL_IFC::IOpenFile>* out);
// An opened file in the error state: its text is the message, its line count the number of non-empty
// pieces of the message between "\r\n", its path empty. S_OK, or E_POINTER for a null out.
WORDMILL_API HRESULT CreateOpenFileError(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item,
                                         const CStringW& errorText, std::shared_ptr<INTERNAL_IFC::IOpenFile>* out);

// New, empty content-search statistics with create type kCreateDefault.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISearchContentStats> CreateSearchContentStats();

// The hash line (FileHash.h) of the first kind selected, over the file's whole content, in *hash and
// S_OK. A file that cannot be read whole, and a hash that status (may be null) cancels, give a logged
// failure and leave *hash as it was.
WORDMILL_API HRESULT HashFile(const CStringW& path, int kinds, CStringW* hash, INTERNAL_IFC::IRunningStatus* status);

// A new data scrubber that translates with these option bits, quote folding and form feeds kept when
// the lowest bit of keepFormFeed is set; S_OK, or E_POINTER for a null out.
WORDMILL_API HRESULT CreateDataScrubber(int options, bool quoteFolding, unsigned short keepFormFeed,
                                        std::shared_ptr<INTERNAL_IFC::IDataScrubber>* out);

// A conversion meta data object that loaded the file, in *out, and the load's result. A file that does
// not load is neither handed out nor deleted; *out is then left alone. Failures are logged.
WORDMILL_API HRESULT CreateConversionMetaData(const CStringW& path,
                                              std::shared_ptr<INTERNAL_IFC::IConversionMetaData>* out);
// An empty page-offset table in *out, and S_OK; E_POINTER for a null out.
WORDMILL_API HRESULT CreateConversionPageOffset(std::shared_ptr<INTERNAL_IFC::IConversionPageOffset>* out);
// A convert-file manager over the settings store (may be empty: no converters) in *out, and S_OK;
// E_POINTER for a null out.
WORDMILL_API HRESULT CreateConvertFileMgr(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings,
                                          std::shared_ptr<INTERNAL_IFC::IConvertFileMgr>* out);

// The encoder of an OUTPUTENCODING id; empty for any other id.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::IOutputEncoding> CreateOutputEncoder(int id);

// Saves the text to the stream in the encoding, byte-order mark first (ISaveText::Save), and returns the
// save's result. When saver is not null it receives the saver, for appending to the same stream.
WORDMILL_API HRESULT SaveText(INTERNAL_IFC::IQKStream* stream, const WCHAR* text, int length, int encoding,
                              std::shared_ptr<INTERNAL_IFC::ISaveText>* saver);
WORDMILL_API HRESULT SaveText(INTERNAL_IFC::IQKStream* stream, const std::u16string& text, int encoding,
                              std::shared_ptr<INTERNAL_IFC::ISaveText>* saver);
WORDMILL_API HRESULT SaveText(INTERNAL_IFC::IQKStream* stream, const CStringW& text, int encoding,
                              std::shared_ptr<INTERNAL_IFC::ISaveText>* saver);

// A new HTML stripper, or RTF stripper, in its initial state; S_OK, or E_POINTER for a null out.
WORDMILL_API HRESULT CreateHTMLStripper(std::shared_ptr<INTERNAL_IFC::ITextStripper>* out);
WORDMILL_API HRESULT CreateRTFStripper(std::shared_ptr<INTERNAL_IFC::ITextStripper>* out);

// Reads XSLTRANSFORM::kEngineKey of the configuration: for kEngineDocument *out receives a new
// transform engine that shares the configuration, and S_OK; for kEngineNone the result is S_OK and *out
// is left alone; any other value gives E_FAIL. E_POINTER for a null out or configuration. Exceptions
// are logged and returned.
WORDMILL_API HRESULT CreateTransformEngine(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
                                           std::shared_ptr<INTERNAL_IFC::IXSLTransform>* out);

}  // namespace WORDMILL
