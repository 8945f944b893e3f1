#pragma once
// The library's opened file.

#include <memory>

#include "wordmill/OpenFile.h"

namespace INTERNAL_IFC {
class IContainerItemCache;
}

class COpenFile final : public INTERNAL_IFC::IOpenFile {
public:
    using ItemPtr = std::shared_ptr<INTERNAL_IFC::IContainerItem>;

    // displayPath may be null (none).
    COpenFile(const ItemPtr& item, const CStringW& path, const CStringW& text, int lineCount, const WCHAR* displayPath);
    // The error state: the text is the message, one line per piece between "\r\n", no path.
    static std::shared_ptr<COpenFile> MakeError(const ItemPtr& item, const CStringW& errorText);

    ItemPtr GetItem() override { return item_; }
    CStringW GetPath() override { return path_; }
    CStringW GetText() override { return text_; }
    int GetLineCount() override { return lineCount_; }
    bool IsError() override { return error_; }
    CStringW GetDisplayPath() override;
    HRESULT GetCachedMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* file) override;
    HRESULT GetCachedTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* file) override;
    void SetText(const CStringW& text, int lineCount) override;
    void SetPath(const CStringW& path) override { path_ = path; }
    LONGLONG GetTextSize() override { return static_cast<LONGLONG>(text_.GetLength()) * sizeof(WCHAR); }

private:
    HRESULT GetCachedFile(int kind, std::shared_ptr<INTERNAL_IFC::ITempFile>* file);

    ItemPtr item_;
    CStringW text_;
    CStringW path_;
    CStringW displayPath_;
    // Borrowed from the item, which keeps it alive; looked for once.
    INTERNAL_IFC::IContainerItemCache* cacheView_ = nullptr;
    bool cacheViewLooked_ = false;
    int lineCount_;
    bool error_ = false;
};
