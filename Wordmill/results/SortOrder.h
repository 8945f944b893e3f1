#pragma once
// A column and a direction; see wordmill/SortOrder.h.

#include "wordmill/SortOrder.h"

class CSortOrder final : public INTERNAL_IFC::ISortOrder {
public:
    CSortOrder(COLUMN::ColumnType column, bool ascending) : column_(column), ascending_(ascending) {}

    int GetColumn() override { return column_; }
    bool IsDescending() override { return !IsAscending(); }
    bool IsAscending() override { return ascending_; }
    std::shared_ptr<INTERNAL_IFC::ISortOrder> Clone() override;
    HRESULT Load(const std::u16string& text) override;
    std::u16string Save() override;

private:
    int column_;
    bool ascending_;
};
