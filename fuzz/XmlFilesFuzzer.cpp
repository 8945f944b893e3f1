// The XML files the library reads, the reader chosen by the first byte: conversion meta data, page
// offsets, an attachment list, the character translation file, and an XSL transform's document and
// style sheet (separated by a NUL byte).
//
// Conversion meta data owns the files it names and deletes them when it goes: here the object is
// detached and its attachment list emptied first, so that no input can delete a file of this machine.

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Wordmill/interpret/convert/AttachRefList.h"
#include "Wordmill/interpret/convert/ConversionMetaData.h"
#include "Wordmill/interpret/convert/ConversionPageOffset.h"
#include "Wordmill/interpret/text/CharTranslationFile.h"
#include "Wordmill/textutil/MSXMLTransform.h"
#include "platform/XmlDom.h"
#include "wordmill/Error.h"
#include "wordmill/XSLTransform.h"

namespace {

enum class Reader { MetaData, PageOffset, AttachmentList, CharTranslation, Transform, Count };

constexpr char kMetaName[] = "meta.xml";
constexpr char kDataName[] = "data.xml";
constexpr char kStyleSheetName[] = "sheet.xsl";
constexpr int kPagesLookedUp = 4;
constexpr bool kProcessEntities = true;

void ReadMetaData(const fuzz::ScratchFolder& folder, std::string_view bytes)
{
    folder.Write(kMetaName, bytes);
    {
        CConversionMetaData meta;
        if (SUCCEEDED(meta.Load(CStringW(folder.Windows(kMetaName))))) {
            meta.GetType();
            meta.Save();
        }
        meta.Detach();
        if (const auto& attachments = meta.GetAttachments()) {
            for (const CAttachRef& entry : *attachments)
                entry.GetText();
            attachments->clear();
        }
    }
    folder.Remove({kMetaName});
}

void ReadPageOffsets(std::string_view bytes)
{
    CConversionPageOffset offsets;
    if (FAILED(offsets.FromXml(CStringA(std::string(bytes)))))
        return;
    CStringA written;
    offsets.ToXml(written);
    for (int page = 0; page < kPagesLookedUp; ++page) {
        LONGLONG offset = 0;
        offsets.Lookup(page, &offset);
    }
    // The text form reads back as the same table.
    CConversionPageOffset again;
    CStringA rewritten;
    if (FAILED(again.FromXml(written)) || FAILED(again.ToXml(rewritten)) || rewritten != written)
        __builtin_trap();
}

void ReadAttachmentList(std::string_view bytes)
{
    tinyxml2::XMLDocument document(kProcessEntities, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
        return;
    CAttachRefList list;
    list.Load(document.RootElement());
    for (const CAttachRef& entry : list)
        entry.GetText();
    list.clear();
}

void ReadCharTranslation(std::string_view bytes)
{
    try {
        ApplyCharTranslationText(CStringW(fuzz::Widen(bytes)));
    } catch (const CCP_Exception&) {
    }
}

void Transform(const fuzz::ScratchFolder& folder, std::string_view bytes)
{
    static const std::shared_ptr<PREFHOLD::IConfigStore> configuration = [] {
        std::shared_ptr<PREFHOLD::IConfigStore> store;
        PREFHOLD::CreateBlankConfigDataMgr(&store);
        store->SetString(XSLTRANSFORM::kSection, XSLTRANSFORM::kDocumentClassKey, kXmlDocumentProgId);
        return store;
    }();
    const std::string_view data = fuzz::TakePiece(bytes, '\0');
    folder.Write(kDataName, data);
    folder.Write(kStyleSheetName, bytes);
    CMSXMLTransform engine(configuration);
    CStringW result;
    try {
        engine.Transform(CStringW(folder.Windows(kDataName)), CStringW(folder.Windows(kStyleSheetName)), result);
    } catch (const CCP_Exception&) {
    }
    folder.Remove({kDataName, kStyleSheetName});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const bool ready = (fuzz::UseEmptyHives(), true);
    (void)ready;
    static const fuzz::ScratchFolder folder;
    const auto reader = static_cast<Reader>(data[0] % static_cast<uint8_t>(Reader::Count));
    const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
    switch (reader) {
        case Reader::MetaData:
            ReadMetaData(folder, bytes);
            break;
        case Reader::PageOffset:
            ReadPageOffsets(bytes);
            break;
        case Reader::AttachmentList:
            ReadAttachmentList(bytes);
            break;
        case Reader::CharTranslation:
            ReadCharTranslation(bytes);
            break;
        case Reader::Transform:
            Transform(folder, bytes);
            break;
        case Reader::Count:
            break;
    }
    fuzz::ClearHostLog();
    return 0;
}
