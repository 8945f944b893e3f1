/*
 * Holds one text under an item and a path, with its line count, or an error message in the same
 * shape. Two lookups wait for first use: the display path, and the item's view as a cache owner,
 * through which both cached-file getters go.
 */
#include "OpenFile.h"

#include <vector>

#include "Wordmill/frame/ResultItemWrapper.h"
#include "common/StringUtil.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ContainerItemCache.h"

namespace {

constexpr WCHAR kLineBreak[] = u"\r\n";

}  // namespace

COpenFile::COpenFile(const ItemPtr& item, const CStringW& path, const CStringW& text, int lineCount,
                     const WCHAR* displayPath)
    : item_(item), text_(text), path_(path), displayPath_(displayPath), lineCount_(lineCount)
{
}

std::shared_ptr<COpenFile> COpenFile::MakeError(const ItemPtr& item, const CStringW& errorText)
{
    std::vector<CStringW> lines;
    SplitString(errorText, kLineBreak, &lines, false, false);
    auto file = std::make_shared<COpenFile>(item, CStringW(), errorText, static_cast<int>(lines.size()), nullptr);
    file->error_ = true;
    return file;
}

CStringW COpenFile::GetDisplayPath()
{
    // An empty string means not known yet. If the wrapper gets no attributes, the member stays
    // empty and the next call tries again.
    if (displayPath_.IsEmpty()) {
        CResultItemWrapper wrapper(item_);
        if (wrapper.GetAttributes())
            displayPath_ = wrapper.GetDisplayName();
    }
    return displayPath_;
}

HRESULT COpenFile::GetCachedMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* file)
{
    return GetCachedFile(INTERNAL_IFC::kCachedMetaFile, file);
}

HRESULT COpenFile::GetCachedTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* file)
{
    return GetCachedFile(INTERNAL_IFC::kCachedTextFile, file);
}

HRESULT COpenFile::GetCachedFile(int kind, std::shared_ptr<INTERNAL_IFC::ITempFile>* file)
{
    // The flag records the lookup, not the pointer: an item of another type, or no item, gives
    // null, and that answer is kept too.
    if (!cacheViewLooked_) {
        cacheView_ = dynamic_cast<INTERNAL_IFC::IContainerItemCache*>(item_.get());
        cacheViewLooked_ = true;
    }
    const auto entry = cacheView_ ? cacheView_->GetEntry() : nullptr;
    // S_FALSE passes SUCCEEDED, yet *file has not been touched here, so a caller has to tell it
    // from S_OK.
    return entry ? entry->GetFile(kind, file) : S_FALSE;
}

// The count is stored as given, not counted from the text, so the caller must pass a matching
// pair.
void COpenFile::SetText(const CStringW& text, int lineCount)
{
    text_ = text;
    lineCount_ = lineCount;
}
