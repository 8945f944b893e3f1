#pragma once
// The library's exports. Each creates one object and hands it back, or does one piece of work and
// answers with an HRESULT. The host owns every object it receives; the objects hold each other through
// shared pointers. The exports keep no state of their own: any thread may call them.

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/DataInterpreterConfig.h"
#include "wordmill/DataScrubber.h"
#include "wordmill/Hits.h"
#include "wordmill/LanguageService.h"
#include "wordmill/LineList.h"
#include "wordmill/LineMgr.h"
#include "wordmill/OpenFile.h"
#include "wordmill/OutputEncoding.h"
#include "wordmill/Progress.h"
#include "wordmill/SaveText.h"
#include "wordmill/SearchContentStats.h"
#include "wordmill/SearchTerms.h"
#include "wordmill/TextLibData.h"
#include "wordmill/TextLine.h"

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

// A new search-term manager; and a new one handed out as a term provider.
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISearchTermMgr> CreateSearchTermMgr();
WORDMILL_API std::shared_ptr<INTERNAL_IFC::ISearchTermProvider> CreateSearchTermProvider();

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
// Reads the file as LoadTextFile does and makes its pairs the character translation list for the
// translators made from then on; the list in force stays when the file cannot be loaded or is not
// well-formed XML (0x80040612). Failures are logged and returned; any thread may call.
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

}  // namespace WORDMILL
