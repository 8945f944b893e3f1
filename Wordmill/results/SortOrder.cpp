#include "Wordmill/results/SortOrder.h"

#include "Prefhold.h"

namespace {

constexpr char16_t kSortSection[] = u"Sort";
constexpr char16_t kColumnKey[] = u"column";
constexpr char16_t kAscendingKey[] = u"asc";

// A blank settings store; empty when the configuration library cannot make one.
std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> MakeBlankStore()
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store;
    if (FAILED(PREFHOLD::CreateBlankConfigDataMgr(&store)))
        store.reset();
    return store;
}

}  // namespace

std::shared_ptr<INTERNAL_IFC::ISortOrder> CSortOrder::Clone()
{
    return std::make_shared<CSortOrder>(static_cast<COLUMN::ColumnType>(column_), ascending_);
}

HRESULT CSortOrder::Load(const std::u16string& text)
{
    if (text.empty())
        return S_OK;
    const auto store = MakeBlankStore();
    if (!store)
        return S_OK;
    store->LoadFromString(text);
    column_ = store->GetInt(kSortSection, kColumnKey, column_);
    ascending_ = store->GetBool(kSortSection, kAscendingKey, ascending_);
    return S_OK;
}

std::u16string CSortOrder::Save()
{
    std::u16string text;
    if (const auto store = MakeBlankStore()) {
        store->SetInt(kSortSection, kColumnKey, column_);
        store->SetBool(kSortSection, kAscendingKey, ascending_);
        store->SaveToString(&text);
    }
    return text;
}
