#pragma once
// The central text object: the host's way into the reading of files. It registers the plug-ins and
// IFilter components the host found, chooses the data interpreter of an item by its create type
// (CreateType.h), loads whole texts for display and writes them to streams, and runs the character
// translation over texts. IDataInterpreterParentService is the narrow view of it handed to
// interpreters that must load the text of embedded files themselves.
//
// Ownership: made by WORDMILL::InitTextLibData and owned by the host through std::shared_ptr. It
// keeps its configuration, its interpreter factory and the registrations for its whole life. Every
// object it hands out (interpreters, readers, opened files, statistics) is shared with the caller.
// Pointers passed in (options, searcher, line list, progress, status, streams) are borrowed for the
// call.
//
// Threads: the object takes no lock and serves one thread at a time: one search, load or
// translation at a time. A load through the parent service while a search of the same object runs
// (a converter reading embedded files) is allowed: it uses a line of its own.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IContainerItem;
class IContentSearcher;
class IDataInterpreter;
class IDataInterpreterInfo;
class IDataInterpreterReader;
class IExtensionRegistrationData;
class IFileStream;
class ILineList;
class IOpenFile;
class IQKStream;
class IRunningStatus;
class ISearchContentOptions;
class ISearchContentStats;
class IWorkProgress;

// The IFilter lists of ITextLibData::RegisterIFilter.
inline constexpr int kIFilterListBeforePlugIns = 0;
inline constexpr int kIFilterListAfterPlugIns = 1;

class IDataInterpreterParentService {
public:
    virtual ~IDataInterpreterParentService() = default;
    // As ITextLibData::LoadText.
    virtual HRESULT LoadText(const CStringW& path, std::shared_ptr<IOpenFile>* out) = 0;
    // As ITextLibData::LoadTextWithCreateType.
    virtual HRESULT LoadTextWithCreateType(const std::shared_ptr<IContainerItem>& item, const CStringW& path,
                                           int createType, std::shared_ptr<IOpenFile>* out,
                                           IWorkProgress* progress) = 0;
};

class ITextLibData {
public:
    virtual ~ITextLibData() = default;
    // The hash interpreter of create type kCreateHash for these hash kinds, replacing an earlier one.
    virtual HRESULT SetHashTypes(int kinds) = 0;
    // A "textinterpreter" plug-in for its extension.
    virtual HRESULT RegisterInterpreter(const std::shared_ptr<IExtensionRegistrationData>& registration) = 0;
    // A "textconverter" plug-in for its extension.
    virtual HRESULT RegisterTextConverter(const std::shared_ptr<IExtensionRegistrationData>& registration) = 0;
    // An IFilter for the registration's extension, tried before or after the plug-ins (list). S_FALSE
    // when no IFilter is installed for the extension, whatever the list; else 0x80040612 for a list
    // other than the two.
    virtual HRESULT RegisterIFilter(const std::shared_ptr<IExtensionRegistrationData>& registration, int list) = 0;
    // A "defaultinterpreter" plug-in for its extension.
    virtual HRESULT RegisterDefaultInterpreter(const std::shared_ptr<IExtensionRegistrationData>& registration) = 0;
    // Replaces the lower-case extensions (without the dot; "|blank|" for none) read as UTF-8.
    virtual HRESULT SetUtf8Extensions(const std::vector<CStringW>& extensions) = 0;
    // Adds one unless exactly that text is listed.
    virtual HRESULT AddUtf8Extension(const CStringW& extension) = 0;
    // The description of the first registered candidate of the path's extension, or empty.
    virtual HRESULT GetInterpreterInfo(const CStringW& path, std::shared_ptr<IDataInterpreterInfo>* out) = 0;
    // A lower-case extension without the dot.
    virtual bool HasRegisteredInterpreter(const CStringW& extension) = 0;
    // Content search (ContentSearch.h): hands each line of the item to the searcher and collects the
    // found lines, with the options' lines before and after, into target (may be null). With readAll
    // every line is read and hits are recorded; without it reading stops once the item matched and
    // only lines before are kept. Always S_OK
    // unless a pointer is missing (E_POINTER): the outcome, a notification for a failed or partly read
    // item included, is in *stats, which hold statistics after the call. Statistics passed in without
    // an error notification make the search read the item once with the create type they remember;
    // an empty pointer tries the registered interpreters of the extension, then the default one.
    virtual HRESULT SearchContents(ISearchContentOptions* options, IContentSearcher* searcher,
                                   const std::shared_ptr<IContainerItem>& item, const CStringW& path, bool readAll,
                                   ILineList* target, std::shared_ptr<ISearchContentStats>* stats) = 0;
    // The same over a text in memory and over a stream of UTF-16 little-endian units without a mark:
    // every line is read; *stats (when stats is not null) receive fresh statistics that keep the
    // create type of those they replace. Failures are logged and returned.
    virtual HRESULT SearchString(ISearchContentOptions* options, IContentSearcher* searcher, const CStringW& path,
                                 const CStringW& text, ILineList* target,
                                 std::shared_ptr<ISearchContentStats>* stats) = 0;
    virtual HRESULT SearchTextStream(ISearchContentOptions* options, IContentSearcher* searcher, const CStringW& path,
                                     std::shared_ptr<IFileStream>& stream, ILineList* target,
                                     std::shared_ptr<ISearchContentStats>* stats) = 0;
    // The whole text through the interpreter of the create type. SEARCH_S_END_OF_INPUT when the text
    // ended normally; *out is left alone on failure. item may be empty, progress null.
    virtual HRESULT LoadTextWithCreateType(const std::shared_ptr<IContainerItem>& item, const CStringW& path,
                                           int createType, std::shared_ptr<IOpenFile>* out,
                                           IWorkProgress* progress) = 0;
    // The whole text through the best interpreter: a registered one, else the default one.
    virtual HRESULT LoadFullText(const std::shared_ptr<IContainerItem>& item, const CStringW& path,
                                 std::shared_ptr<IOpenFile>* out, IWorkProgress* progress) = 0;
    // LoadFullText without an item.
    virtual HRESULT LoadFullTextOnly(const CStringW& path, std::shared_ptr<IOpenFile>* out,
                                     IWorkProgress* progress) = 0;
    // The whole text through the default interpreter.
    virtual HRESULT LoadText(const CStringW& path, std::shared_ptr<IOpenFile>* out) = 0;
    // The plain-text interpreter of the file, opened.
    virtual HRESULT CreateDefaultInterpreter(const CStringW& path, std::shared_ptr<IDataInterpreter>* out) = 0;
    // The plain-text interpreter over an open stream, opened; codePage as the encoding detection takes it.
    virtual HRESULT CreateTextFileInterpreter(std::shared_ptr<IFileStream>& stream, int codePage, bool validate,
                                              std::shared_ptr<IDataInterpreter>* out) = 0;
    // Writes the item's text to out as UTF-16 little-endian units, in pieces. status is required and
    // *stats must hold statistics, which receive the create type, the interpreter description and the
    // notification. With binaryCheck a binary file stops the writing (SEARCH_S_STOPPED_AT_BINARY).
    virtual HRESULT WriteTextToStream(const std::shared_ptr<IContainerItem>& item, const CStringW& path,
                                      IRunningStatus* status, IQKStream* out, bool binaryCheck,
                                      std::shared_ptr<ISearchContentStats>* stats) = 0;
    // An interpreter over a copy of the text, not yet opened.
    virtual HRESULT CreateStringInterpreter(const CStringW& text, std::shared_ptr<IDataInterpreter>* out) = 0;
    // *out becomes the translation of in.
    virtual HRESULT TranslateWString(const std::u16string& in, std::u16string* out) = 0;
    // Replaces the text by its translation.
    virtual HRESULT TranslateString(CStringW* text) = 0;
    // Writes the translation of the text to out as UTF-16 bytes; the text keeps its length.
    virtual HRESULT TranslateBuffer(CStringW& text, IQKStream* out) = 0;
    // The reader that the encoding detection chooses for the stream.
    virtual HRESULT CreateReader(std::shared_ptr<IFileStream>& stream, int codePage, bool validate,
                                 std::shared_ptr<IDataInterpreterReader>* out) = 0;
};

// WriteTextToStream stopped at a binary file.
inline constexpr HRESULT SEARCH_S_STOPPED_AT_BINARY = MakeHResult(0x00040402);

}  // namespace INTERNAL_IFC
