#pragma once
// The comparers of the result columns: for a sort order, a strict ordering of result items by the
// order's column in its direction. Equal keys fall back to one tie-break: folders before files, then
// the display name, then the location, both ignoring case (all in the order's direction). Dates that
// cannot be converted come after every valid date, in either direction.
//
// A comparer only reads the items, through wrappers made for each call, and keeps nothing between
// calls but what it was built with, so one comparer may be called from several threads at once (the
// host's items must then answer from several threads).

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>

#include "Wordmill/frame/ResultItemWrapper.h"
#include "Wordmill/results/OleDate.h"
#include "wordmill/FileTypeList.h"
#include "wordmill/ResultList.h"
#include "wordmill/SortOrder.h"

// The comparer of the order's column in its direction; empty for COLUMN::None, for the ids without a
// comparer, and for the type column when there is no file type list.
INTERNAL_RESULT_LIST::ItemComparer MakeResultComparer(const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order);

namespace ResultSorting {

using INTERNAL_RESULT_LIST::ItemPtr;

// Ascending: a < b; descending: a > b.
std::function<bool(int, int)> MakeIntKeyCompare(bool descending);
std::function<bool(std::int64_t, std::int64_t)> MakeInt64KeyCompare(bool descending);
std::function<bool(double, double)> MakeDateKeyCompare(bool descending);

// Whether a comes before b by kind, display name and location, each put in order by keyCompare.
bool CompareItemsTieBreak(CResultItemWrapper& a, CResultItemWrapper& b,
                          const std::function<bool(int, int)>& keyCompare);

// The number of backslashes in the location from its third character on.
int GetFolderDepth(CResultItemWrapper& item);

// -1, 0 or 1 as a is below, equal to or above b; never overflows, unlike a - b.
template <typename T>
int ThreeWay(T a, T b)
{
    const auto order = a <=> b;
    return std::is_lt(order) ? -1 : std::is_gt(order) ? 1 : 0;
}

// Holds the direction of a column whose key difference has type T.
template <typename T>
class CBaseCompare {
public:
    explicit CBaseCompare(std::function<bool(T, T)> keyCompare)
        : keyCompare_(std::move(keyCompare)), tieCompare_([keys = keyCompare_](int a, int b) { return keys(a, b); })
    {
    }
    virtual ~CBaseCompare() = default;

protected:
    // Whether a comes before b, given the key difference of a against b.
    bool Decide(T difference, CResultItemWrapper& a, CResultItemWrapper& b) const
    {
        if (difference != T{})
            return keyCompare_(difference, T{});
        return CompareItemsTieBreak(a, b, tieCompare_);
    }

private:
    std::function<bool(T, T)> keyCompare_;
    std::function<bool(int, int)> tieCompare_;  // the same direction over ints
};

// The tie-break alone.
class CCompareName final : public CBaseCompare<int> {
public:
    using CBaseCompare::CBaseCompare;
    bool operator()(const ItemPtr& a, const ItemPtr& b) const;
};

class CCompareSize final : public CBaseCompare<std::int64_t> {
public:
    using CBaseCompare::CBaseCompare;
    bool operator()(const ItemPtr& a, const ItemPtr& b) const;
};

class CCompareHits final : public CBaseCompare<int> {
public:
    using CBaseCompare::CBaseCompare;
    bool operator()(const ItemPtr& a, const ItemPtr& b) const;
};

class CCompareType final : public CBaseCompare<int> {
public:
    CCompareType(std::function<bool(int, int)> keyCompare, std::shared_ptr<INTERNAL_IFC::IFileTypeList> types)
        : CBaseCompare(std::move(keyCompare)), types_(std::move(types))
    {
    }
    bool operator()(const ItemPtr& a, const ItemPtr& b) const;

private:
    std::shared_ptr<INTERNAL_IFC::IFileTypeList> types_;  // never empty
};

// A column whose key is a text of the item, compared ignoring case.
template <CStringW (CResultItemWrapper::*Text)()>
class CCompareText final : public CBaseCompare<int> {
public:
    using CBaseCompare::CBaseCompare;
    bool operator()(const ItemPtr& a, const ItemPtr& b) const
    {
        CResultItemWrapper first(a), second(b);
        return Decide((first.*Text)().CompareNoCase((second.*Text)()), first, second);
    }
};

using CComparePath = CCompareText<&CResultItemWrapper::GetLocation>;
using CCompareNotificationMessage = CCompareText<&CResultItemWrapper::GetNotificationMessage>;
using CCompareNotificationDetails = CCompareText<&CResultItemWrapper::GetNotificationDetails>;
using CCompareNotificationSeverity = CCompareText<&CResultItemWrapper::GetNotificationSeverityText>;

// A column whose key is one of the item's file times.
template <FILETIME (INTERNAL_IFC::IContainerItemAttributes::*Time)()>
class CCompareDate final : public CBaseCompare<double> {
public:
    using CBaseCompare::CBaseCompare;
    bool operator()(const ItemPtr& a, const ItemPtr& b) const
    {
        CResultItemWrapper first(a), second(b);
        const DATE dateA = DateOf(first), dateB = DateOf(second);
        const bool validA = IsValidOleDate(dateA), validB = IsValidOleDate(dateB);
        // A date that cannot be converted has no place among the others: it goes after all of them.
        if (validA != validB)
            return validA;
        return Decide(validA ? CompareOleDates(dateA, dateB) : 0.0, first, second);
    }

private:
    static DATE DateOf(CResultItemWrapper& item)
    {
        auto* attributes = item.GetAttributes();
        return attributes ? FileTimeToOleDate((attributes->*Time)()) : kInvalidOleDate;
    }
};

using CCompareModified = CCompareDate<&INTERNAL_IFC::IContainerItemAttributes::GetModifiedTime>;
using CCompareCreated = CCompareDate<&INTERNAL_IFC::IContainerItemAttributes::GetCreatedTime>;
using CCompareLastAccessed = CCompareDate<&INTERNAL_IFC::IContainerItemAttributes::GetLastAccessTime>;

}  // namespace ResultSorting
