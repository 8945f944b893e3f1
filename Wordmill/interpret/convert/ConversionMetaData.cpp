#include "ConversionMetaData.h"

#include <tinyxml2.h>

#include "ConversionXml.h"
#include "ConvertStreams.h"
#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "common/CharConv.h"
#include "common/StringUtil.h"
#include "common/TempName.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Guid.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace {

constexpr bool kProcessEntities = true;
constexpr char16_t kPathSeparators[] = u"\\/";

tinyxml2::XMLElement* FindOrAppendChild(tinyxml2::XMLElement& parent, const char* name)
{
    tinyxml2::XMLElement* child = parent.FirstChildElement(name);
    return child ? child : parent.InsertNewChildElement(name);
}

}  // namespace

CConversionMetaData::CConversionMetaData() = default;

CConversionMetaData::~CConversionMetaData()
{
    if (!ownsFiles_) {
        for (const auto* file : {&textMetaFile_, &textFile_})
            if (*file)
                (*file)->KeepFile();
    } else if (loaded_) {
        DeleteFileW(path_.GetString());
    }
}

void CConversionMetaData::Parse(const CStringW& path)
{
    std::shared_ptr<INTERNAL_IFC::IFileStream> stream;
    if (FAILED(SPOOLKIT::OpenRead(path.str(), SPOOLKIT::kOpenReadShareWriters, &stream)))
        WM_THROW_IF_FAILED(kMetaFileNotOpened, u"Opening meta data file");
    const std::string bytes = ReadToEnd(*stream);
    stream->Close();
    document_ = std::make_unique<tinyxml2::XMLDocument>(kProcessEntities, tinyxml2::PRESERVE_WHITESPACE);
    if (document_->Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
        WM_THROW_IF_FAILED(kInconsistentData, u"Parsing meta data file");
}

HRESULT CConversionMetaData::Load(const CStringW& path)
{
    path_ = path;
    loaded_ = false;
    return Boundary(__FILE__, [&] {
        Parse(path);
        const tinyxml2::XMLElement* meta = document_->FirstChildElement(CONVERSIONXML::kMeta);
        if (!meta)
            WM_THROW_IF_FAILED(kInconsistentData, u"Finding initial entry");
        const tinyxml2::XMLElement* conversion = meta->FirstChildElement(CONVERSIONXML::kConversion);
        if (const tinyxml2::XMLElement* list =
                conversion ? conversion->FirstChildElement(CONVERSIONXML::kAttachments) : nullptr) {
            attachments_ = std::make_shared<CAttachRefList>();
            WM_THROW_IF_FAILED(attachments_->Load(list), u"Loading attachment data");
        }
        RegisterNamedFile(*meta, CONVERSIONXML::kTextMeta, &textMetaFile_);
        RegisterNamedFile(*meta, CONVERSIONXML::kTextFile, &textFile_);
        loaded_ = true;
    });
}

void CConversionMetaData::RegisterNamedFile(const tinyxml2::XMLElement& meta, const char* name, TempFilePtr* file)
{
    const tinyxml2::XMLElement* element = meta.FirstChildElement(name);
    if (!element)
        return;
    std::u16string path = GetChildText(*element, CONVERSIONXML::kPath);
    if (!path.empty() && !MayDeleteNamedFile(path))
        *file = MakeUnmanagedFile(std::move(path));
    else
        WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(path, file), u"Registering meta temp file");
}

HRESULT CConversionMetaData::Save()
{
    return Boundary(__FILE__, [&] {
        if (!document_)
            WM_THROW_IF_FAILED(kInvalidArgument, u"Checking for loaded xml doc");
        tinyxml2::XMLPrinter printer;
        document_->Print(&printer);
        // The document goes to a new file beside the old one, which it replaces only once it is
        // whole: a failed write leaves the old file as it was. Until then the stream library holds
        // the new file, so a failure takes it away.
        GUID guid;
        WM_THROW_IF_FAILED(CoCreateGuid(&guid), u"Creating GUID for meta data file");
        const std::u16string& path = path_.str();
        const std::u16string written = TempFileNameFor(path.substr(0, path.find_last_of(kPathSeparators) + 1), guid);
        TempFilePtr pending;
        WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(written, &pending), u"Registering new meta data file");
        std::shared_ptr<INTERNAL_IFC::IFileStream> stream;
        if (FAILED(OpenForRewrite(CStringW(written), &stream)))
            WM_THROW_IF_FAILED(kMetaFileNotOpened, u"Opening meta data file for writing");
        // The printer's size counts the terminating NUL, which is no part of the file.
        const ULONG size = static_cast<ULONG>(printer.CStrSize() - 1);
        WM_THROW_IF_FAILED(stream->Write(printer.CStr(), size, nullptr), u"Writing meta data file");
        WM_THROW_IF_FAILED(stream->Close(), u"Closing meta data file");
        if (!MoveFileExW(written.c_str(), path_.GetString(), MOVEFILE_REPLACE_EXISTING))
            WM_THROW_IF_FAILED(HRESULT_FROM_WIN32(GetLastError()), u"Replacing meta data file");
        pending->KeepFile();
    });
}

CStringW CConversionMetaData::GetType()
{
    const tinyxml2::XMLElement* meta = document_ ? document_->FirstChildElement(CONVERSIONXML::kMeta) : nullptr;
    const tinyxml2::XMLElement* conversion = meta ? meta->FirstChildElement(CONVERSIONXML::kConversion) : nullptr;
    return conversion ? CStringW(GetAttributeText(*conversion, CONVERSIONXML::kType)) : CStringW();
}

HRESULT CConversionMetaData::SetTextMeta(TempFilePtr file)
{
    textMetaFile_ = std::move(file);
    return Boundary(__FILE__, [&] {
        tinyxml2::XMLElement* meta = document_ ? document_->FirstChildElement(CONVERSIONXML::kMeta) : nullptr;
        if (!meta)
            return;
        std::u16string path = textMetaFile_ ? textMetaFile_->GetPath() : std::u16string();
        // Escaped here and once more by the printer: Load decodes both levels.
        XmlEscape(path);
        std::string utf8;
        WM_THROW_IF_FAILED(
            WStringToMultiByte(static_cast<int>(CP_UTF8), path.data(), static_cast<int>(path.size()), &utf8),
            u"Converting text meta path");
        FindOrAppendChild(*FindOrAppendChild(*meta, CONVERSIONXML::kTextMeta), CONVERSIONXML::kPath)
            ->SetText(utf8.c_str());
    });
}
