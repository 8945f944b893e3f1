#pragma once
// The embedded documents and attachments that a converter extracted into files of their own, as the
// "attachments" element of a conversion meta data file lists them (wordmill/ConversionMetaData.h).
// The list owns the extracted files: emptying it or letting it go deletes them, those in the library's
// temporary folder only (MayDeleteNamedFile).
//
// No lock; a list is used by one thread at a time.

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace tinyxml2 {
class XMLElement;
}

namespace INTERNAL_IFC {
class IOpenFile;
}

// One extracted document. Copies share the loaded text.
class CAttachRef final {
public:
    // ref: the marker that the document replaces in the main text; empty for an attachment.
    CAttachRef(const CStringW& ref, const CStringW& path, const CStringW& name) : ref_(ref), path_(path), name_(name) {}

    const CStringW& GetRef() const { return ref_; }
    const CStringW& GetPath() const { return path_; }
    const CStringW& GetName() const { return name_; }
    void SetText(std::shared_ptr<INTERNAL_IFC::IOpenFile> text) { text_ = std::move(text); }
    // The loaded text; before it is loaded, or when it could not be, a label that names the document.
    CStringW GetText() const;

private:
    CStringW ref_;
    CStringW path_;
    CStringW name_;
    std::shared_ptr<INTERNAL_IFC::IOpenFile> text_;
};

class CAttachRefList final : public std::vector<CAttachRef> {
public:
    CAttachRefList() = default;
    CAttachRefList(const CAttachRefList&) = delete;
    CAttachRefList& operator=(const CAttachRefList&) = delete;
    // Deletes the files of the entries left.
    virtual ~CAttachRefList();

    // Appends the entries of an "attachments" element and takes its prefix. kInconsistentData for a
    // missing element, an entry without a path, or a count that differs from the entries; the entries
    // read before the failure stay. Failures are logged.
    HRESULT Load(const tinyxml2::XMLElement* attachments);
    // Deletes the file of every entry that lies in the temporary folder (a file already gone is no
    // failure) and empties the list.
    void DeleteFiles();
    // The first part of the markers in the main text.
    const CStringW& GetPrefix() const { return prefix_; }

private:
    CStringW prefix_;
};
