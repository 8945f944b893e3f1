#include "AttachRefList.h"

#include <tinyxml2.h>

#include "ConversionXml.h"
#include "ConvertStreams.h"
#include "LanguageIds.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "platform/Files.h"
#include "wordmill/Error.h"
#include "wordmill/OpenFile.h"

namespace {

// The count an "attachments" element without a readable "count" claims.
constexpr int kNoCount = 0;

}  // namespace

CStringW CAttachRef::GetText() const
{
    if (text_)
        return text_->GetText();
    CStringW label = CStringW(GetLocalizedString(TextId::EmbeddedFile)) + u": ";
    if (ref_.IsEmpty())
        return label + path_;
    return label + ref_ + u" (" + GetLocalizedString(TextId::SeverityError) + u")";
}

CAttachRefList::~CAttachRefList()
{
    DeleteFiles();
}

HRESULT CAttachRefList::Load(const tinyxml2::XMLElement* attachments)
{
    return Boundary(__FILE__, [&] {
        if (!attachments)
            WM_THROW_IF_FAILED(kInconsistentData, u"Checking attachment element");
        const int expected = attachments->IntAttribute(CONVERSIONXML::kCount, kNoCount);
        prefix_ = GetAttributeText(*attachments, CONVERSIONXML::kPrefix);
        for (const tinyxml2::XMLElement* file = attachments->FirstChildElement(CONVERSIONXML::kFile); file;
             file = file->NextSiblingElement(CONVERSIONXML::kFile)) {
            const CStringW path(GetChildText(*file, CONVERSIONXML::kPath));
            if (path.IsEmpty())
                WM_THROW_IF_FAILED(kInconsistentData, u"Checking attachment path");
            emplace_back(CStringW(GetChildText(*file, CONVERSIONXML::kRef)), path,
                         CStringW(GetChildText(*file, CONVERSIONXML::kName)));
        }
        if (static_cast<int>(size()) != expected)
            WM_THROW_IF_FAILED(kInconsistentData, u"Checking embedded ref count is valid");
    });
}

void CAttachRefList::DeleteFiles()
{
    for (const CAttachRef& entry : *this)
        if (MayDeleteNamedFile(entry.GetPath().str()))
            DeleteFileW(entry.GetPath().GetString());
    clear();
}
