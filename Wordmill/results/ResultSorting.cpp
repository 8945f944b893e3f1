/*
 * Turns a sort order into the function object that puts result items in order. MakeResultComparer
 * reads the column and direction once and builds the matching comparer around a less-than or
 * greater-than test. Except for folder depth, a comparer reduces two items to a signed difference
 * and hands it to Decide, which tests it against zero and turns to CompareItemsTieBreak when it is
 * zero. Keys are read from the items again at each comparison, so they must not change while a
 * sort is running.
 */
#include "Wordmill/results/ResultSorting.h"

#include "Wordmill/results/FileTypeList.h"
#include "common/PathUtil.h"

namespace ResultSorting {

namespace {

// Folders come first in ascending order.
constexpr int kFolderRank = 1;
// Must stay above the folder rank; only the order of the two numbers matters.
constexpr int kFileRank = 2;
// The leading characters of a location that are never counted as folder levels: the drive ("C:") or
// the two backslashes of a share.
constexpr int kLocationRootLength = 2;

template <typename T>
std::function<bool(T, T)> MakeKeyCompare(bool descending)
{
    // Descending is a > b, not the negation of a < b: the negation would be true for equal keys,
    // and standard sorting requires a comparer that is false for them.
    if (descending)
        return [](T a, T b) { return a > b; };
    return [](T a, T b) { return a < b; };
}

// An item without attributes counts as size 0 and so sorts among the empty files.
std::int64_t SizeOf(CResultItemWrapper& item)
{
    auto* attributes = item.GetAttributes();
    return attributes ? attributes->GetSize() : 0;
}

// Folder depth has no tie-break: items of equal depth are equivalent.
class CCompareFolderDepth final {
public:
    explicit CCompareFolderDepth(bool descending) : descending_(descending) {}
    bool operator()(const ItemPtr& a, const ItemPtr& b) const
    {
        CResultItemWrapper first(a), second(b);
        const int depthA = GetFolderDepth(first), depthB = GetFolderDepth(second);
        return descending_ ? depthA > depthB : depthA < depthB;
    }

private:
    bool descending_;
};

}  // namespace

std::function<bool(int, int)> MakeIntKeyCompare(bool descending)
{
    return MakeKeyCompare<int>(descending);
}

std::function<bool(std::int64_t, std::int64_t)> MakeInt64KeyCompare(bool descending)
{
    return MakeKeyCompare<std::int64_t>(descending);
}

std::function<bool(double, double)> MakeDateKeyCompare(bool descending)
{
    return MakeKeyCompare<double>(descending);
}

// The first unequal key decides. A folder against a file compares 1 with 2: true when ascending,
// false when descending.
bool CompareItemsTieBreak(CResultItemWrapper& a, CResultItemWrapper& b, const std::function<bool(int, int)>& keyCompare)
{
    const int rankA = a.IsFolder() ? kFolderRank : kFileRank;
    const int rankB = b.IsFolder() ? kFolderRank : kFileRank;
    if (rankA != rankB)
        return keyCompare(rankA, rankB);
    const int byName = a.GetDisplayName().CompareNoCase(b.GetDisplayName());
    // The sign of the text comparison is tested against 0: if a's name sorts earlier, byName is
    // negative, so ascending gives true and descending false.
    if (byName != 0)
        return keyCompare(byName, 0);
    // Equal locations compare 0 with 0, which is false in both directions, so such items are
    // equivalent.
    return keyCompare(a.GetLocation().CompareNoCase(b.GetLocation()), 0);
}

// For "C:\a\b" the text after the drive is "\a\b", depth 2. For "\\srv\share\x" the two leading
// backslashes are skipped, which also leaves 2.
int GetFolderDepth(CResultItemWrapper& item)
{
    const CStringW location = item.GetLocation();
    // Keeps the substring start within the text for empty and one-character locations.
    if (location.GetLength() <= kLocationRootLength)
        return 0;
    int depth = 0;
    for (WCHAR ch : location.view().substr(kLocationRootLength))
        depth += ch == kPathSeparator;
    return depth;
}

bool CCompareName::operator()(const ItemPtr& a, const ItemPtr& b) const
{
    CResultItemWrapper first(a), second(b);
    // A difference of 0 sends Decide straight to the tie-break.
    return Decide(0, first, second);
}

bool CCompareSize::operator()(const ItemPtr& a, const ItemPtr& b) const
{
    CResultItemWrapper first(a), second(b);
    // Sizes 10 and 300 give -1, which is below 0, so the smaller item comes first when ascending.
    return Decide(ThreeWay(SizeOf(first), SizeOf(second)), first, second);
}

bool CCompareHits::operator()(const ItemPtr& a, const ItemPtr& b) const
{
    CResultItemWrapper first(a), second(b);
    return Decide(ThreeWay(first.GetHitCount(), second.GetHitCount()), first, second);
}

bool CCompareType::operator()(const ItemPtr& a, const ItemPtr& b) const
{
    CResultItemWrapper first(a), second(b);
    // The list is dereferenced unchecked, which is why MakeResultComparer builds no type comparer
    // without one.
    return Decide(first.GetTypeText(*types_).CompareNoCase(second.GetTypeText(*types_)), first, second);
}

}  // namespace ResultSorting

// The result can be an empty function, which must not be called; callers test it first.
INTERNAL_RESULT_LIST::ItemComparer MakeResultComparer(const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order)
{
    using namespace ResultSorting;
    if (!order)
        return {};
    // The direction is fixed here: a later change to the order object does not reach a comparer
    // already built.
    const bool descending = order->IsDescending();
    switch (order->GetColumn()) {
        case COLUMN::Name:
            return CCompareName(MakeIntKeyCompare(descending));
        case COLUMN::Path:
            return CComparePath(MakeIntKeyCompare(descending));
        case COLUMN::Size:
            return CCompareSize(MakeInt64KeyCompare(descending));
        case COLUMN::Hits:
            return CCompareHits(MakeIntKeyCompare(descending));
        case COLUMN::Type:
            // The comparer shares ownership of the list, so the list lives at least as long as the
            // comparer does.
            if (auto types = GetFileTypeList())
                return CCompareType(MakeIntKeyCompare(descending), std::move(types));
            return {};
        case COLUMN::Modified:
            return CCompareModified(MakeDateKeyCompare(descending));
        case COLUMN::Created:
            return CCompareCreated(MakeDateKeyCompare(descending));
        case COLUMN::LastAccessed:
            return CCompareLastAccessed(MakeDateKeyCompare(descending));
        case COLUMN::NotificationMessage:
            return CCompareNotificationMessage(MakeIntKeyCompare(descending));
        case COLUMN::NotificationDetails:
            return CCompareNotificationDetails(MakeIntKeyCompare(descending));
        case COLUMN::NotificationSeverity:
            return CCompareNotificationSeverity(MakeIntKeyCompare(descending));
        case COLUMN::FolderDepth:
            return CCompareFolderDepth(descending);
        default:
            return {};
    }
}
