/*
 * Checks how the comparers made from a sort order rank result items, column by column and in both
 * directions. A table of item pairs goes through Compare, which builds the items, asks the
 * comparer both ways round and reduces the answers to one Relation. Further tests cover columns
 * that have no comparer, and a whole list sorted by date with values that cannot be converted. The
 * items are fakes whose fields are set one by one, so a case names just the values that matter to
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FakeItems.h"
#include "TestLines.h"
#include "Wordmill/results/ResultList.h"
#include "Wordmill/results/ResultSorting.h"
#include "Wordmill/results/SortOrder.h"

namespace {

using fake::ItemData;
using fake::View;

// Where a stands in relation to b; Equivalent means that neither comes before the other.
enum class Relation { Before, After, Equivalent };

// Lets a failed EXPECT_EQ print the word. It has to be in the namespace of Relation for googletest
// to find it.
std::ostream& operator<<(std::ostream& out, Relation relation)
{
    return out << (relation == Relation::Before ? "before" : relation == Relation::After ? "after" : "equivalent");
}

// One row of the table, filled by position, so the order of the fields matters. The expected
// relation is read from a to b: After means that a belongs behind b.
struct PairCase {
    // Shown when the case fails, as the rows have no other label.
    const char* what;
    COLUMN::ColumnType column;
    bool ascending;
    ItemData a;
    ItemData b;
    Relation expected;
};

Relation Compare(const INTERNAL_RESULT_LIST::ItemComparer& comparer, const ItemData& a, const ItemData& b)
{
    const auto first = fake::MakeItem(a), second = fake::MakeItem(b);
    // A sorting comparer must be a strict weak ordering, so it may not say yes both ways. Asking
    // both ways also tells Equivalent from After, which a single false answer would leave open.
    const bool before = comparer(first, second), after = comparer(second, first);
    EXPECT_FALSE(before && after) << "both ways";
    return before ? Relation::Before : after ? Relation::After : Relation::Equivalent;
}

// The result is empty for a column that cannot be sorted by, so test it before calling it.
INTERNAL_RESULT_LIST::ItemComparer ComparerOf(COLUMN::ColumnType column, bool ascending)
{
    return MakeResultComparer(std::make_shared<CSortOrder>(column, ascending));
}

std::shared_ptr<INTERNAL_IFC::IItemNotification> Note(int type, const char16_t* message, const char16_t* details)
{
    return std::make_shared<fake::Notification>(type, message, details);
}

// A notification type that the severity column is expected to show as "Unknown".
constexpr int kTypeWithoutMeaning = 99;

const FILETIME kMonday = fake::UtcTime(2021, 3, 1, 12);
const FILETIME kTuesday = fake::UtcTime(2021, 3, 2, 12);
const FILETIME kEarlyDate = fake::UtcTime(1700, 6, 1, 18);  // before 1899: a negative automation date
// Automation dates count days from 30 December 1899, with the time of day as a fraction pointing
// away from zero. At n whole days before that date, 18:00 is -n.75 and 06:00 is -n.25, so
// comparing the plain numbers would put the evening before the morning.
const FILETIME kEarlierSameDay = fake::UtcTime(1700, 6, 1, 6);
// Automation dates end with the year 9999, so this valid FILETIME has no counterpart among them
// and must sort like an unconvertible one.
const FILETIME kBeyondAutomationDates = fake::UtcTime(10500, 1, 1);

// Ties usually fall to the display name and then the location, both without regard to case, and
// they follow the direction of the order. By name, folders also stand before files, or after them
// when descending. Two columns depart from this: the type column compares texts, so "File"
// precedes "Folder", and the depth column has no tie-break at all, leaving a file and a folder of
// equal depth equivalent. Dates that cannot be converted go last in both directions, with names
// deciding among them.
TEST(ResultComparers, OrderPairsByColumnAndDirection)
{
    // Many pairs have names that run against the expected result, so a comparer that fell through
    // to the names would fail: size 30 belongs to a and 10 to b, yet a must come after. In the
    // same way the created case has its modified times the other way round. The INT64_MIN pair
    // rules out comparing by subtraction. Missing hits count as -1 and so precede 0. The times 900
    // ms and 100 ms into one second are equal. The share path has three backslashes against two in
    // C:\a\b, yet ranks as less deep.
    const PairCase cases[] = {
        // Kind first: folders before files ascending, after them descending.
        {"folder B before file a",
         COLUMN::Name,
         true,
         {.name = u"a"},
         {.name = u"B", .isFolder = true},
         Relation::After},
        {"descending: file a first",
         COLUMN::Name,
         false,
         {.name = u"a"},
         {.name = u"B", .isFolder = true},
         Relation::Before},
        {"names ignore case", COLUMN::Name, true, {.name = u"b.txt"}, {.name = u"A.txt"}, Relation::After},
        {"display name, not name",
         COLUMN::Name,
         true,
         {.name = u"z", .displayName = u"a"},
         {.name = u"b"},
         Relation::Before},
        {"equal names: location",
         COLUMN::Name,
         true,
         {.name = u"x", .location = u"C:\\b"},
         {.name = u"x", .location = u"C:\\A"},
         Relation::After},
        {"equal in all three",
         COLUMN::Name,
         true,
         {.name = u"Same", .location = u"C:\\d"},
         {.name = u"same", .location = u"C:\\D"},
         Relation::Equivalent},

        {"location ignores case",
         COLUMN::Path,
         true,
         {.name = u"a", .location = u"C:\\Zed"},
         {.name = u"b", .location = u"C:\\alpha"},
         Relation::After},
        {"location holds the suffix",
         COLUMN::Path,
         true,
         {.name = u"a", .location = u"C:\\m", .suffix = u"\\z"},
         {.name = u"b", .location = u"C:\\m", .suffix = u"\\b"},
         Relation::After},
        {"kind 2: no suffix",
         COLUMN::Path,
         true,
         {.name = u"a", .location = u"C:\\m", .suffix = u"\\z", .kind = INTERNAL_IFC::kItemKindLocatedByParent},
         {.name = u"b", .location = u"C:\\m", .suffix = u"\\b"},
         Relation::Before},

        {"size", COLUMN::Size, true, {.name = u"a", .size = 30}, {.name = u"b", .size = 10}, Relation::After},
        {"size descending",
         COLUMN::Size,
         false,
         {.name = u"a", .size = 30},
         {.name = u"b", .size = 10},
         Relation::Before},
        {"sizes that overflow a difference",
         COLUMN::Size,
         true,
         {.name = u"a", .size = INT64_MIN},
         {.name = u"b", .size = INT64_MAX},
         Relation::Before},
        {"equal sizes: names",
         COLUMN::Size,
         true,
         {.name = u"beta", .size = 5},
         {.name = u"Alpha", .size = 5},
         Relation::After},
        {"equal sizes descending: names descending",
         COLUMN::Size,
         false,
         {.name = u"beta", .size = 5},
         {.name = u"Alpha", .size = 5},
         Relation::Before},
        {"equal sizes, names differ in case",
         COLUMN::Size,
         true,
         {.name = u"Doc", .size = 5},
         {.name = u"doc", .size = 5},
         Relation::Equivalent},

        {"hits of found lines",
         COLUMN::Hits,
         true,
         {.name = u"a", .view = View::File, .lines = fake::LinesWithHits(3)},
         {.name = u"b", .view = View::File, .lines = fake::LinesWithHits(1)},
         Relation::After},
        {"no view: -1 before 0 hits",
         COLUMN::Hits,
         true,
         {.name = u"z"},
         {.name = u"a", .view = View::File, .lines = fake::LinesWithHits(0)},
         Relation::Before},
        {"cached hit count",
         COLUMN::Hits,
         true,
         {.name = u"a", .view = View::Cached, .cachedHits = 7},
         {.name = u"b", .view = View::File, .lines = fake::LinesWithHits(2)},
         Relation::After},
        {"file without lines: -1",
         COLUMN::Hits,
         true,
         {.name = u"z", .view = View::File},
         {.name = u"a", .view = View::File, .lines = fake::LinesWithHits(0)},
         Relation::Before},

        {"type text", COLUMN::Type, true, {.name = u"a.txt"}, {.name = u"b.doc"}, Relation::After},
        {"extensions differ in case: names",
         COLUMN::Type,
         true,
         {.name = u"b.TXT"},
         {.name = u"a.txt"},
         Relation::After},
        {"no extension is \"File\"", COLUMN::Type, true, {.name = u"readme"}, {.name = u"a.doc"}, Relation::After},
        {"\"File\" before \"Folder\"",
         COLUMN::Type,
         true,
         {.name = u"dir", .isFolder = true},
         {.name = u"readme"},
         Relation::After},

        {"modified",
         COLUMN::Modified,
         true,
         {.name = u"a", .modified = kTuesday},
         {.name = u"b", .modified = kMonday},
         Relation::After},
        {"modified descending",
         COLUMN::Modified,
         false,
         {.name = u"a", .modified = kTuesday},
         {.name = u"b", .modified = kMonday},
         Relation::Before},
        {"same second: names",
         COLUMN::Modified,
         true,
         {.name = u"b", .modified = fake::UtcTime(2021, 3, 1, 12, 0, 0, 900)},
         {.name = u"a", .modified = fake::UtcTime(2021, 3, 1, 12, 0, 0, 100)},
         Relation::After},
        {"before 1899, times of one day",
         COLUMN::Modified,
         true,
         {.name = u"a", .modified = kEarlyDate},
         {.name = u"b", .modified = kEarlierSameDay},
         Relation::After},
        {"before 1899 and after",
         COLUMN::Modified,
         true,
         {.name = u"a", .modified = kMonday},
         {.name = u"b", .modified = kEarlyDate},
         Relation::After},
        {"unconvertible after valid",
         COLUMN::Modified,
         true,
         {.name = u"a", .modified = fake::kUnconvertibleTime},
         {.name = u"b", .modified = kMonday},
         Relation::After},
        {"unconvertible after valid, descending too",
         COLUMN::Modified,
         false,
         {.name = u"a", .modified = fake::kUnconvertibleTime},
         {.name = u"b", .modified = kMonday},
         Relation::After},
        {"beyond the automation range after valid",
         COLUMN::Modified,
         true,
         {.name = u"a", .modified = kBeyondAutomationDates},
         {.name = u"b", .modified = kEarlyDate},
         Relation::After},
        {"two unconvertible: names",
         COLUMN::Modified,
         true,
         {.name = u"b", .modified = fake::kUnconvertibleTime},
         {.name = u"a", .modified = kBeyondAutomationDates},
         Relation::After},
        {"created",
         COLUMN::Created,
         true,
         {.name = u"a", .modified = kMonday, .created = kTuesday},
         {.name = u"b", .modified = kTuesday, .created = kMonday},
         Relation::After},
        {"last accessed",
         COLUMN::LastAccessed,
         true,
         {.name = u"a", .created = kMonday, .accessed = kTuesday},
         {.name = u"b", .created = kTuesday, .accessed = kMonday},
         Relation::After},

        {"message",
         COLUMN::NotificationMessage,
         true,
         {.name = u"a", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationError, u"beta", u"")},
         {.name = u"b", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationError, u"Alpha", u"")},
         Relation::After},
        {"no notification is \"Unknown\"",
         COLUMN::NotificationMessage,
         true,
         {.name = u"a"},
         {.name = u"b", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationError, u"Zulu", u"")},
         Relation::Before},
        {"details",
         COLUMN::NotificationDetails,
         true,
         {.name = u"a", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationError, u"x", u"late")},
         {.name = u"b", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationError, u"x", u"Early")},
         Relation::After},
        {"severity by its text: Error before Note",
         COLUMN::NotificationSeverity,
         true,
         {.name = u"a", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationNote, u"", u"")},
         {.name = u"b", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationError, u"", u"")},
         Relation::After},
        {"severity: Information before Note",
         COLUMN::NotificationSeverity,
         true,
         {.name = u"a", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationInformation, u"", u"")},
         {.name = u"b", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationNote, u"", u"")},
         Relation::Before},
        {"severity: an unknown type is \"Unknown\"",
         COLUMN::NotificationSeverity,
         true,
         {.name = u"a", .view = View::File, .notification = Note(kTypeWithoutMeaning, u"", u"")},
         {.name = u"b", .view = View::File, .notification = Note(INTERNAL_IFC::kNotificationNote, u"", u"")},
         Relation::After},

        {"depth",
         COLUMN::FolderDepth,
         true,
         {.name = u"a", .location = u"C:\\a\\b\\c"},
         {.name = u"b", .location = u"C:\\a\\b"},
         Relation::After},
        {"depth descending",
         COLUMN::FolderDepth,
         false,
         {.name = u"a", .location = u"C:\\a\\b\\c"},
         {.name = u"b", .location = u"C:\\a\\b"},
         Relation::Before},
        {"share backslashes are not levels",
         COLUMN::FolderDepth,
         true,
         {.name = u"a", .location = u"\\\\nas\\docs"},
         {.name = u"b", .location = u"C:\\a\\b"},
         Relation::Before},
        {"two characters: depth 0",
         COLUMN::FolderDepth,
         true,
         {.name = u"b", .location = u"\\\\"},
         {.name = u"a", .location = u"C:\\a"},
         Relation::Before},
        {"same depth: no tie-break",
         COLUMN::FolderDepth,
         true,
         {.name = u"b", .location = u"C:\\x"},
         {.name = u"a", .location = u"C:\\y", .isFolder = true},
         Relation::Equivalent},
    };
    // EXPECT rather than ASSERT, so one wrong pair does not hide the rows after it.
    for (const auto& c : cases)
        EXPECT_EQ(Compare(ComparerOf(c.column, c.ascending), c.a, c.b), c.expected) << c.what;
}

TEST(ResultComparers, ColumnsWithoutComparerGiveNone)
{
    // The cast lets plain numbers stand in as columns. For these values the factory must return a
    // comparer that tests false, not one that treats the items as equal, so that a caller can
    // notice it.
    for (int column : {-1, 11, 24, 26, -2, 1000})
        EXPECT_FALSE(ComparerOf(static_cast<COLUMN::ColumnType>(column), true)) << column;
    // A missing order is answered in the same way instead of being dereferenced.
    EXPECT_FALSE(MakeResultComparer(nullptr));
}

TEST(ResultComparers, SortedListPutsUnconvertibleDatesLast)
{
    // Times and names belong together by index, and the loop bound of 5 below has to match both
    // arrays.
    const FILETIME times[] = {kTuesday, fake::kUnconvertibleTime, kMonday, kBeyondAutomationDates, kEarlyDate};
    const char16_t* names[] = {u"tue", u"bad", u"mon", u"far", u"early"};
    for (bool ascending : {true, false}) {
        INTERNAL_RESULT_LIST::CResultList list(false);
        for (int at = 0; at < 5; ++at)
            list.Add(fake::MakeItem({.name = names[at], .modified = times[at]}));
        // The items are added unsorted and ordered in one go, so the result comes from the sort
        // and not from sorted insertion.
        ASSERT_TRUE(list.SetSortOrder(std::make_shared<CSortOrder>(COLUMN::Modified, ascending)));
        const auto order = fake::NamesOf(list);
        // Descending reverses the three valid dates but leaves the other two at the end. Those two
        // tie on the date and are ranked by name, which does follow the direction: bad, far
        // ascending and far, bad descending.
        const std::vector<std::u16string> expected =
            ascending ? std::vector<std::u16string>{u"early", u"mon", u"tue", u"bad", u"far"}
                      : std::vector<std::u16string>{u"tue", u"mon", u"early", u"far", u"bad"};
        EXPECT_EQ(order, expected) << ascending;
    }
}

}  // namespace
