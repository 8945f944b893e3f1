/*
 * Passes registrations and requests for interpreters and readers on to one factory, opens the
 * interpreters it makes for a file or a stream, and translates texts with one translator kept
 * between calls. GetInterpreterForItem is the central choice: it turns an item and a create type
 * into an interpreter and then attaches progress or status and this object as parent service.
 * Where a method works inside Boundary, a failed step leaves through WM_THROW_IF_FAILED with a
 * message that names the step.
 */
#include "TextLibData.h"

#include "FileHashInterpreter.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ResultItemWrapper.h"
#include "Wordmill/interpret/text/CoreDataInterpreter.h"
#include "wordmill/CreateType.h"
#include "wordmill/Error.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/Progress.h"

namespace {

// The path under which an interpreter over a stream is opened.
constexpr WCHAR kStreamPath[] = u"textfile";
// The text object's own translator drops form feeds like any control character.
constexpr unsigned short kDropFormFeed = 0;

// An empty item counts as no folder, so a lookup by path alone goes on to the create type.
bool IsFolder(const CTextLibData::ItemPtr& item)
{
    return item && CResultItemWrapper(item).IsFolder();
}

}  // namespace

CTextLibData::CTextLibData(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
    : factory_(config), config_(config)
{
}

CTextLibData::CTextLibData(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
                           RegisteredInterpreterFactories sources)
    : factory_(config, std::move(sources)), config_(config)
{
}

CTextLibData::~CTextLibData() = default;

HRESULT CTextLibData::SetHashTypes(int kinds)
{
    // A second call replaces the interpreter for later lookups; whoever holds the former one keeps
    // it alive through its own pointer.
    hashInterpreter_ = std::make_shared<CFileHashInterpreter>(kinds, nullptr);
    return S_OK;
}

HRESULT CTextLibData::RegisterInterpreter(const RegistrationPtr& registration)
{
    return factory_.RegisterInterpreter(registration);
}

HRESULT CTextLibData::RegisterTextConverter(const RegistrationPtr& registration)
{
    return factory_.RegisterTextConverter(registration);
}

HRESULT CTextLibData::RegisterIFilter(const RegistrationPtr& registration, int list)
{
    return factory_.RegisterIFilter(registration, list);
}

HRESULT CTextLibData::RegisterDefaultInterpreter(const RegistrationPtr& registration)
{
    return factory_.RegisterDefaultInterpreter(registration);
}

HRESULT CTextLibData::SetUtf8Extensions(const std::vector<CStringW>& extensions)
{
    factory_.SetUtf8Extensions(extensions);
    return S_OK;
}

HRESULT CTextLibData::AddUtf8Extension(const CStringW& extension)
{
    factory_.AddUtf8Extension(extension);
    return S_OK;
}

HRESULT CTextLibData::GetInterpreterInfo(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>* out)
{
    if (!out)
        return E_POINTER;
    *out = factory_.GetInterpreterInfo(path);
    // S_FALSE reports that there is no info for the path; *out is then empty.
    return *out ? S_OK : S_FALSE;
}

bool CTextLibData::HasRegisteredInterpreter(const CStringW& extension)
{
    return factory_.HasInterpreter(extension);
}

HRESULT CTextLibData::CreateDefaultInterpreter(const CStringW& path, InterpreterPtr* out)
{
    if (!out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        // Kept local until Open has succeeded, so a failure in between does not hand the caller an
        // unopened interpreter.
        InterpreterPtr interpreter;
        WM_THROW_IF_FAILED(factory_.CreateDefaultForFile(path, &interpreter), u"Creating default interpreter for file");
        const HRESULT hr = interpreter->Open(path);
        WM_THROW_IF_FAILED(hr, u"Opening file");
        *out = std::move(interpreter);
        // Passes on Open's own result, so a success code other than S_OK reaches the caller.
        return hr;
    });
}

HRESULT CTextLibData::CreateTextFileInterpreter(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage,
                                                bool validate, InterpreterPtr* out)
{
    if (!stream || !out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        InterpreterPtr interpreter;
        WM_THROW_IF_FAILED(factory_.CreateForStream(stream, codePage, validate, &interpreter),
                           u"Creating default interpreter for file");
        // A stream brings no path of its own, so Open gets a fixed name; the content comes from
        // the stream given to the factory.
        const HRESULT hr = interpreter->Open(kStreamPath);
        WM_THROW_IF_FAILED(hr, u"Opening file");
        *out = std::move(interpreter);
        return hr;
    });
}

HRESULT CTextLibData::CreateStringInterpreter(const CStringW& text, InterpreterPtr* out)
{
    if (!out)
        return E_POINTER;
    // Unlike the file and stream variants, this one does not call Open on the result.
    return factory_.CreateStringWInterpreter(text, out);
}

// Translated texts end lines as the library's defaults say, whatever the configuration's options.
// The translator lives as long as the object, so each use takes up a translation list loaded since.
CDataTranslator<WCHAR>& CTextLibData::Translator()
{
    // The quote folding is read from the configuration here, at the first use only; later uses go
    // through Refresh.
    if (!translator_)
        translator_ = std::make_unique<CDataTranslator<WCHAR>>(kDefaultTranslationOptions, config_->GetQuoteFolding(),
                                                               kDropFormFeed);
    else
        translator_->Refresh();
    return *translator_;
}

HRESULT CTextLibData::Translate(const WCHAR* text, int length, std::u16string* out)
{
    // The pieces are appended, so text left from an earlier call has to go first. A failure midway
    // can leave the pieces delivered so far in *out.
    out->clear();
    return Translator().TranslateToCallback(
        text, length,
        [out](const std::u16string& piece) {
            out->append(piece);
            return S_OK;
        },
        nullptr);
}

HRESULT CTextLibData::TranslateWString(const std::u16string& in, std::u16string* out)
{
    if (!out)
        return E_POINTER;
    // The input must not be the same string as *out, because Translate clears the output before it
    // reads. Its length has to fit an int.
    return Translate(in.data(), static_cast<int>(in.size()), out);
}

HRESULT CTextLibData::TranslateString(CStringW* text)
{
    if (!text)
        return E_POINTER;
    // A separate output is needed because Translate clears its target first; it also leaves *text
    // unchanged when the translation fails.
    std::u16string translated;
    const HRESULT hr = Translate(text->GetString(), text->GetLength(), &translated);
    if (SUCCEEDED(hr))
        *text = CStringW(std::move(translated));
    return hr;
}

HRESULT CTextLibData::TranslateBuffer(CStringW& text, INTERNAL_IFC::IQKStream* out)
{
    if (!out)
        return E_POINTER;
    return Translator().TranslateBuffer(text.GetString(), text.GetLength(), out, nullptr);
}

HRESULT CTextLibData::CreateReader(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage, bool validate,
                                   std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>* out)
{
    if (!stream || !out)
        return E_POINTER;
    // The factory reports the code page it settled on through this variable; the value is dropped
    // here, so the caller does not learn it.
    int decidedCodePage = codePage;
    return factory_.CreateReader(stream, codePage, validate, out, &decidedCodePage);
}

HRESULT CTextLibData::GetInterpreterForItem(const CStringW& path, int createType, InterpreterPtr* out,
                                            const ItemPtr& item, INTERNAL_IFC::IRunningStatus* status,
                                            INTERNAL_IFC::IWorkProgress* progress)
{
    using namespace INTERNAL_IFC;
    return Boundary(__FILE__, [&] {
        // Comes before the create type: a folder gets the empty text even when a hash or a
        // registered interpreter was asked for, and nothing is attached to it.
        if (IsFolder(item)) {
            const HRESULT hr = factory_.CreateStringWInterpreter(CStringW(), out);
            WM_THROW_IF_FAILED(hr, u"Creating empty interpreter for dir");
            return hr;
        }
        HRESULT hr = S_OK;
        // The create type carries a kind and, for registered interpreters, a pass; only the kind
        // selects the case.
        switch (GetCreateKind(createType)) {
            // Every caller gets the same shared hash interpreter, where the other kinds ask the
            // factory. Before SetHashTypes has run, *out becomes empty and the result is still
            // S_OK.
            case kCreateHash:
                *out = hashInterpreter_;
                break;
            case kCreateDefault:
                hr = factory_.CreateDefault(path, out);
                WM_THROW_IF_FAILED(hr, u"Getting default interpreter");
                break;
            case kCreateRegisteredOrDefault:
                hr = factory_.CreateRegisteredOrDefault(path, out, item);
                WM_THROW_IF_FAILED(hr, u"Getting registered or default interpreter");
                break;
            case kCreateRegisteredOnly: {
                // With kPassBoth one factory call covers the whole search; another value limits it
                // to that pass.
                const int pass = GetCreatePass(createType);
                hr = pass == kPassBoth ? factory_.CreateRegistered(path, out, item)
                                       : factory_.CreateRegisteredPass(path, out, item, pass);
                WM_THROW_IF_FAILED(hr, u"Getting registered interpreter");
                break;
            }
            // An unknown kind is served like kCreateDefault instead of being refused; only the
            // error message differs.
            default:
                hr = factory_.CreateDefault(path, out);
                WM_THROW_IF_FAILED(hr, u"Getting a default interpreter instead");
                break;
        }
        // Interpreters recognised as core ones skip the attachments below.
        if (IsCoreInterpreter(out->get()))
            return hr;
        // An empty *out falls through both casts, since dynamic_cast of null gives null. Progress
        // has precedence: when both are given, the status is not passed on.
        if (auto* side = dynamic_cast<IDataInterpreter2*>(out->get())) {
            if (progress)
                side->SetWorkProgress(progress);
            else if (status)
                side->SetRunningStatus(status);
        }
        // The interpreter receives a plain pointer, so this object must outlive any use the
        // interpreter makes of its parent service.
        if (auto* side = dynamic_cast<IDataInterpreter5*>(out->get()))
            side->SetParentService(this);
        return hr;
    });
}
