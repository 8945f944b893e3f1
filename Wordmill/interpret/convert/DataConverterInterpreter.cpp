/*
 * Turns a file into text through a text-converter plug-in and hands out lines through an inner
 * interpreter. Open runs the plug-in, then LoadMetaData, which for a composite conversion has
 * CombineEmbeddedDocuments load the embedded texts through the parent service and put a merged
 * file in place of the text file; last it makes the inner interpreter that GetNextLine asks. The
 * parent service and the progress objects have to be set before Open to count for that conversion.
 * Close ends the plug-in's work but keeps the handles that GetTextFile and GetMetaFile give out.
 */
#include "DataConverterInterpreter.h"

#include <string>
#include <string_view>

#include "EmbeddedMarkers.h"
#include "LanguageIds.h"
#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/FileStreamWrapper.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/frame/Log.h"
#include "Wordmill/interpret/plugins/DataInterpreterExtensionFactory.h"
#include "Wordmill/textutil/SaveText.h"
#include "common/StringUtil.h"
#include "common/TempName.h"
#include "platform/Files.h"
#include "platform/LastError.h"
#include "wordmill/CreateType.h"
#include "wordmill/Error.h"
#include "wordmill/OpenFile.h"
#include "wordmill/TextLibData.h"

namespace {

using INTERNAL_IFC::IOpenFile;

constexpr char16_t kLineBreak[] = u"\r\n";
constexpr WCHAR kEmbeddedLabelFormat[] = u"\r\n**** %s - %s ****\r\n";
constexpr char16_t kNotCompositeText[] = u"Embedded docs found in non-composite type conversion.";

// The levels of embedded documents being merged on this thread: a nested conversion runs on the
// thread of the one that loads it.
thread_local int embeddingLevel = 0;

// One level of embedded documents, for as long as it is merged.
class CEmbeddingLevel final {
public:
    CEmbeddingLevel() { ++embeddingLevel; }
    ~CEmbeddingLevel() { --embeddingLevel; }
    CEmbeddingLevel(const CEmbeddingLevel&) = delete;
    CEmbeddingLevel& operator=(const CEmbeddingLevel&) = delete;

    // The count includes this object. The outermost merge sees 1 and may load, a merge at the
    // eighth level sees 8 and still may, and one below it sees 9 and loads nothing, which ends the
    // chain of a document that embeds itself.
    bool MayLoad() const { return embeddingLevel <= kMaxEmbeddingDepth; }
};

std::u16string EmbeddedLabel(const CAttachRef& entry)
{
    // The format starts and ends with a line break, so a label that replaces a marker in the
    // middle of a line still stands on its own line.
    return FormatString(kEmbeddedLabelFormat, GetLocalizedString(TextId::Attachment), entry.GetName()).str();
}

bool EndsWithLineBreak(std::u16string_view text)
{
    return text.ends_with(kLineBreak);
}

// The text with each marker of a known document replaced by its label and text; unknown markers stay.
std::u16string ReplaceEmbeddedReferences(const CStringW& prefix, const std::map<CStringW, const CAttachRef*>& embedded,
                                         std::u16string_view text)
{
    const CEmbeddedMarkerScanner scanner(prefix.view());
    std::u16string result;
    size_t position = 0;
    // With the prefix "X" and the text "aX-1#b", Find gives start 1 and end 5. For a known marker
    // "a" is copied, then the label and the document's text, and "b" follows after the loop; for
    // an unknown one "aX-1#" is copied whole. The scan goes on in the original text, so markers
    // inside an inserted text are not replaced. A marker that occurs twice gets the text twice.
    for (size_t start = 0, end = 0; scanner.Find(text, position, &start, &end); position = end) {
        const auto found = embedded.find(CStringW(text.substr(start, end - start)));
        if (found == embedded.end()) {
            result.append(text, position, end - position);
            continue;
        }
        result.append(text, position, start - position);
        result += EmbeddedLabel(*found->second);
        result += found->second->GetText().str();
    }
    result.append(text, position);
    return result;
}

// Each attachment's label and text after the text, each label on a line of its own.
void AppendAttachments(const std::vector<const CAttachRef*>& attachments, std::u16string* text)
{
    // The label brings one line break of its own, so the one added here makes a blank line before
    // it: "abc" and "abc\r\n" both lead to "abc\r\n\r\n****".
    bool endsWithLineBreak = EndsWithLineBreak(*text);
    for (const CAttachRef* attachment : attachments) {
        if (!endsWithLineBreak)
            *text += kLineBreak;
        *text += EmbeddedLabel(*attachment);
        const CStringW attached = attachment->GetText();
        *text += attached.str();
        endsWithLineBreak = EndsWithLineBreak(attached.view());
    }
}

// Replaces the file's content by the text in UTF-16 little-endian with its byte-order mark. The text
// goes to a new temporary file that takes the file's place only once it is whole: a write that fails
// part way leaves the plug-in's text as it was.
void WriteText(const CStringW& path, const std::u16string& text)
{
    constexpr int kReserved = 0;
    std::shared_ptr<INTERNAL_IFC::IFileStream> stream;
    std::u16string merged;
    WM_THROW_IF_FAILED(SPOOLKIT::CreateTempFileStream(kReserved, &stream, &merged), u"Writing text back to file");
    CFileStreamWrapper writer(stream);
    WM_THROW_IF_FAILED(CSaveText(OUTPUTENCODING::kUtf16LE).SaveWString(&writer, text),
                       u"Saving new text with replaced references");
    // Closing is checked before the move: if it fails, the exception comes while the path still
    // holds the old text.
    WM_THROW_IF_FAILED(stream->Close(), u"Closing merged text file");
    // Without MOVEFILE_COPY_ALLOWED the move works only within one volume; across volumes it fails
    // and the old text stays.
    if (!MoveFileExW(merged.c_str(), path.GetString(), MOVEFILE_REPLACE_EXISTING))
        WM_THROW_IF_FAILED(HRESULT_FROM_WIN32(GetLastError()), u"Replacing text file with merged text");
}

}  // namespace

CDataConverterInterpreter::CDataConverterInterpreter(
    CComPtr<IExtTextConverter> plugIn, const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info, bool keepText)
    : plugIn_(std::move(plugIn)),
      factory_(config, RegisteredInterpreterFactories()),
      keepText_(keepText),
      info_(std::move(info))
{
}

CDataConverterInterpreter::~CDataConverterInterpreter()
{
    // The plug-in's cleanup and the release of the progress channel come before Uninitialize, so
    // the plug-in is still initialized while they run.
    CloseText();
    CComPtr<IExtInitialize> initialize;
    if (SUCCEEDED(initialize.QueryFrom(plugIn_.get())))
        initialize->Uninitialize();
}

HRESULT CDataConverterInterpreter::Open(const CStringW& path)
{
    // What an earlier conversion left belongs to another file.
    inner_.reset();
    textFile_.reset();
    metaData_.reset();
    metaFile_.reset();
    return Boundary(__FILE__, [&] {
        if (!plugIn_)
            WM_THROW_IF_FAILED(kMissingInput, u"Checking text converter");
        plugInProgress_.Attach(*plugIn_, progress_, status_);
        CStringW textPath;
        WM_THROW_IF_FAILED(GetTempFilePath(&textPath), u"Getting temp path");
        TempFilePtr textFile;
        // The path is registered before the plug-in writes to it, so the file is already in the
        // stream library's charge if the conversion fails.
        WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(textPath.str(), &textFile), u"Registering text file");
        WM_THROW_IF_FAILED(plugIn_->ConvertToText(CComBSTR(path.view()).get(), CComBSTR(textPath.view()).get()),
                           u"Converting file to text");
        // The member is set only after the plug-in has succeeded; after a failed conversion
        // GetTextFile answers S_FALSE. This has to come before the meta data, whose failure does
        // not take the text away.
        textFile_ = std::move(textFile);
        if (const std::u16string metaPath = GetPlugInMetaFile(*plugIn_); !metaPath.empty())
            if (const HRESULT hr = LoadMetaData(metaPath, textPath); FAILED(hr))
                LogMetaDataFailure(hr, path);
        std::shared_ptr<INTERNAL_IFC::IDataInterpreter> inner;
        WM_THROW_IF_FAILED(factory_.CreateDefaultForFile(textPath, &inner),
                           u"Getting default interpreter for conversion");
        const HRESULT hr = inner->Open(path);
        WM_THROW_IF_FAILED(hr, u"Initializing data interpreter");
        // Kept only once it has opened: after a failure inner_ stays empty and GetNextLine reports
        // the end of the input.
        inner_ = std::move(inner);
        return hr;
    });
}

HRESULT CDataConverterInterpreter::Close()
{
    CloseText();
    return S_OK;
}

void CDataConverterInterpreter::CloseText()
{
    // Close and the destructor both come here, so the plug-in can be asked to clean up more than
    // once for one conversion. The inner interpreter is closed once, because it is dropped right
    // after. The progress channel goes last, so that it still exists while the plug-in cleans up.
    CComPtr<IExtCleanup> cleanup;
    if (SUCCEEDED(cleanup.QueryFrom(plugIn_.get())))
        cleanup->Cleanup();
    if (inner_) {
        inner_->Close();
        inner_.reset();
    }
    plugInProgress_.Release();
}

HRESULT CDataConverterInterpreter::GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    return inner_ ? inner_->GetNextLine(line) : INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
}

HRESULT CDataConverterInterpreter::SetParentService(INTERNAL_IFC::IDataInterpreterParentService* service)
{
    parent_ = service;
    return S_OK;
}

HRESULT CDataConverterInterpreter::GetTextFile(TempFilePtr* out)
{
    // S_FALSE leaves *out untouched; a caller must look at the result before it uses the pointer.
    if (!textFile_)
        return S_FALSE;
    *out = textFile_;
    return S_OK;
}

HRESULT CDataConverterInterpreter::GetMetaFile(TempFilePtr* out)
{
    TempFilePtr textMeta = metaData_ ? metaData_->GetTextMetaFile() : nullptr;
    if (!textMeta)
        return S_FALSE;
    *out = std::move(textMeta);
    return S_OK;
}

bool CDataConverterInterpreter::IsCancelled() const
{
    // The caller's progress takes precedence: when it is set, the running status is not asked.
    // With neither, nothing can cancel.
    return progress_ ? progress_->IsCancelled() : status_ && status_->IsCancelled();
}

HRESULT CDataConverterInterpreter::LoadMetaData(const std::u16string& metaPath, const CStringW& textPath)
{
    return Boundary(__FILE__, [&] {
        WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(metaPath, &metaFile_), u"Registering meta file");
        metaData_ = std::make_unique<CConversionMetaData>();
        if (const HRESULT loaded = metaData_->Load(CStringW(metaPath)); FAILED(loaded)) {
            // The files that unreadable meta data names are known to nobody else.
            DeleteFilesNamedAfter(textPath.GetString());
            WM_THROW_IF_FAILED(loaded, u"Loading meta data");
        }
        const auto& list = metaData_->GetAttachments();
        if (!list || list->empty())
            return;
        const CStringW type = metaData_->GetType();
        // The result of the merge is held back and thrown only after DeleteFiles, so that a failed
        // merge does not leave the extracted files behind.
        HRESULT hr = S_OK;
        if (type == INTERNAL_IFC::kConversionComposite) {
            hr = CombineEmbeddedDocuments(*list, textPath);
        } else if (type != INTERNAL_IFC::kConversionIntermediate) {
            if (const auto log = GetLog())
                log->LogText(kNotCompositeText);
        }
        // The extracted files have served their purpose, merged or not.
        list->DeleteFiles();
        WM_THROW_IF_FAILED(hr, u"Combining text from embedded documents into main document");
    });
}

HRESULT CDataConverterInterpreter::CombineEmbeddedDocuments(CAttachRefList& list, const CStringW& textPath)
{
    return Boundary(__FILE__, [&] {
        // Checked once here, because LoadReferencedText uses parent_ without a check of its own.
        if (!parent_)
            WM_THROW_IF_FAILED(kNoParentService, u"Checking for parent service");
        const CEmbeddingLevel level;
        // Both collections point to entries inside the list, so the list must not change until the
        // merged text is written.
        EmbeddedMap embedded;
        Attachments attachments;
        for (CAttachRef& entry : list) {
            // Asked before each document, since each load may be a whole conversion. Cancelling
            // ends the merge, not Open: the failure goes back through LoadMetaData, and Open logs
            // it and carries on with the unmerged text.
            if (IsCancelled())
                ThrowIfFailedLastError(kOperationCancelled, u"Operation cancelled by user");
            std::shared_ptr<IOpenFile> text;
            // A document that cannot be loaded is no error. Its entry is still filed below, so
            // that its label shows where it belongs.
            if (level.MayLoad() && SUCCEEDED(LoadReferencedText(entry.GetPath(), &text)) && text)
                entry.SetText(std::move(text));
            // An entry without a reference has no marker in the main text and goes to the end, in
            // list order. Of two entries with the same reference the first one counts, as emplace
            // does not replace.
            if (entry.GetRef().IsEmpty())
                attachments.push_back(&entry);
            else
                embedded.emplace(entry.GetRef(), &entry);
        }
        std::shared_ptr<IOpenFile> main;
        WM_THROW_IF_FAILED(parent_->LoadText(textPath, &main), u"Loading core file");
        std::u16string text = main->GetText().str();
        if (!embedded.empty())
            text = ReplaceEmbeddedReferences(list.GetPrefix(), embedded, text);
        if (!attachments.empty())
            AppendAttachments(attachments, &text);
        // Written only when the whole merged text is ready in memory; a failure in an earlier step
        // leaves the text file as it was.
        WriteText(textPath, text);
    });
}

HRESULT CDataConverterInterpreter::LoadReferencedText(const CStringW& path, std::shared_ptr<IOpenFile>* out)
{
    return Boundary(__FILE__, [&] {
        // An embedded document's own conversion stops with this one, also when only a running status
        // was given.
        CProgressHelper statusOnly(status_);
        // The helper over the running status lives on this stack frame, so the pointer is good
        // only until the load returns. With neither object set, null is passed.
        INTERNAL_IFC::IWorkProgress* progress = progress_ ? progress_ : status_ ? &statusOnly : nullptr;
        const HRESULT hr =
            parent_->LoadTextWithCreateType(nullptr, path, INTERNAL_IFC::kCreateRegisteredOrDefault, out, progress);
        WM_THROW_IF_FAILED(hr, u"Loading subref file text");
        return hr;
    });
}

std::unique_ptr<IRegisteredInterpreterFactory> MakeTextConverterSource(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
{
    return std::make_unique<CDataInterpreterExtensionFactory<IExtTextConverter, CDataConverterInterpreter>>(config);
}
