// The plain-text and string interpreters of the interpreter factory: a reader of the right kind under
// a core line interpreter of the reader's width.

#include "CoreDataInterpreter.h"
#include "DataInterpreterCacheReader.h"
#include "DataInterpreterFactory.h"
#include "DataInterpreterReaderString.h"
#include "DataInterpreterReaderUTF16.h"
#include "EncodingDetection.h"
#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "common/CharConv.h"
#include "common/PathUtil.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"
#include "wordmill/ItemCache.h"

namespace {

using INTERNAL_IFC::IDataInterpreter;
using INTERNAL_IFC::IDataInterpreterReader;

// The UTF-16 stream of CreateUtf16StreamInterpreter has no byte-order mark and is little-endian.
constexpr int kNoByteOrderMark = 0;
constexpr bool kLittleEndian = false;

template <typename Char>
std::shared_ptr<IDataInterpreter> GetCoreInterpreter(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config, std::shared_ptr<IDataInterpreter>& shared)
{
    if (!config->GetOption5())
        return std::make_shared<CCoreDataInterpreter<Char>>(config);
    if (!shared)
        shared = std::make_shared<CCoreDataInterpreter<Char>>(config);
    return shared;
}

}  // namespace

HRESULT CDataInterpreterFactory::CreateDefaultForFile(const CStringW& path, InterpreterPtr* out)
{
    return Boundary(__FILE__, [&] {
        std::shared_ptr<INTERNAL_IFC::IFileStream> stream;
        const HRESULT opened = SPOOLKIT::OpenRead(path.str(), config_->GetOption4() ? 1 : 0, &stream);
        if (FAILED(opened))
            WM_THROW_IF_FAILED(opened, (u"Opening file: " + path).GetString());
        // Most callers list no extension: the path's is not worked out for nothing.
        const bool listedAsUtf8 = !utf8Extensions_.empty() && IsUtf8Extension(GetLowerExtension(path, kNoExtension));
        const HRESULT hr = CreateForStream(stream, listedAsUtf8 ? CP_UTF8 : CP_ACP, listedAsUtf8, out);
        WM_THROW_IF_FAILED(hr, u"Creating default interpreter on stream");
        return hr;
    });
}

HRESULT CDataInterpreterFactory::CreateForStream(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage,
                                                 bool validate, InterpreterPtr* out)
{
    return Boundary(__FILE__, [&] {
        std::shared_ptr<IDataInterpreterReader> reader;
        int decided = codePage;
        WM_THROW_IF_FAILED(CreateReader(stream, codePage, validate, &reader, &decided),
                           u"Getting reader for new interpreter");
        const HRESULT hr = CreateCoreInterpreter(reader, out);
        WM_THROW_IF_FAILED(hr, u"Creating new interpreter");
        return hr;
    });
}

HRESULT CDataInterpreterFactory::CreateCoreInterpreter(const std::shared_ptr<IDataInterpreterReader>& reader,
                                                       InterpreterPtr* out)
{
    auto core =
        reader->GetCodePage() == INTERNAL_IFC::kReaderDeliversWide ? GetCoreInterpreterW() : GetCoreInterpreterA();
    dynamic_cast<INTERNAL_IFC::ICoreDataInterpreter&>(*core).SetReader(reader);
    *out = std::move(core);
    return S_OK;
}

CDataInterpreterFactory::InterpreterPtr CDataInterpreterFactory::GetCoreInterpreterW()
{
    return GetCoreInterpreter<WCHAR>(config_, sharedCoreW_);
}

CDataInterpreterFactory::InterpreterPtr CDataInterpreterFactory::GetCoreInterpreterA()
{
    return GetCoreInterpreter<char>(config_, sharedCoreA_);
}

HRESULT CDataInterpreterFactory::CreateStringWInterpreter(const CStringW& text, InterpreterPtr* out)
{
    return Boundary(__FILE__,
                    [&] { return CreateCoreInterpreter(std::make_shared<CDataInterpreterReaderStringW>(text), out); });
}

HRESULT CDataInterpreterFactory::CreateUtf16StreamInterpreter(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream,
                                                              InterpreterPtr* out)
{
    return Boundary(__FILE__, [&] {
        return CreateCoreInterpreter(
            std::make_shared<CDataInterpreterReaderUTF16>(stream, kNoByteOrderMark, kLittleEndian), out);
    });
}

HRESULT CDataInterpreterFactory::CreateStringInterpreter(std::shared_ptr<INTERNAL_IFC::IItemCache>& cache,
                                                         std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>& entry,
                                                         std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info,
                                                         InterpreterPtr* out)
{
    return Boundary(__FILE__, [&] {
        InterpreterPtr core;
        CStringA text;
        switch (entry->GetCodePage()) {
            case INTERNAL_IFC::kCachedTextAnsi: {
                entry->GetText(&text);
                auto reader = std::make_shared<CDataInterpreterReaderStringA>(text);
                reader->SetInfo(info);
                WM_THROW_IF_FAILED(CreateCoreInterpreter(reader, &core), u"Creating new ACP interpreter");
                break;
            }
            case INTERNAL_IFC::kCachedTextUtf8: {
                entry->GetText(&text);
                CStringW wide;
                WM_THROW_IF_FAILED(MultiByteToCString(CP_UTF8, text.GetString(), text.GetLength(), &wide),
                                   u"Converting utf-8 to wide");
                auto reader = std::make_shared<CDataInterpreterReaderStringW>(wide);
                reader->SetInfo(info);
                WM_THROW_IF_FAILED(CreateCoreInterpreter(reader, &core), u"Creating new UTF16 interpreter");
                break;
            }
            default:
                throw CCP_Exception(kMissingInput, u"Checking code page");
        }
        *out = std::make_shared<CDataInterpreterCacheReader>(cache, entry, core);
        return S_OK;
    });
}

HRESULT CDataInterpreterFactory::CreateReader(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage,
                                              bool validate, std::shared_ptr<IDataInterpreterReader>* reader,
                                              int* decidedCodePage)
{
    return CreateReaderForStream(*config_, stream, codePage, validate, reader, decidedCodePage);
}
