#pragma once
// The column a result list is sorted by and the direction, and its text form for the host's settings.
//
// Ownership: sort orders travel as std::shared_ptr. A result list never keeps the caller's order: it
// keeps a clone, so loading new values into the caller's object later does not re-sort a list.
//
// Threads: an order takes no lock. Its values change only through Load; reading it from several
// threads is safe while nobody loads into it.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>
#include <string>

#include "platform/WinTypes.h"

namespace COLUMN {

// The id of a result column. The ids 11 to 24 have no name and no comparer; neither has any id outside
// None to FolderDepth.
enum ColumnType : int {
    None = -1,  // not sorted
    Name = 0,
    Path = 1,
    Size = 2,
    Hits = 3,
    Type = 4,
    Modified = 5,
    Created = 6,
    LastAccessed = 7,
    NotificationMessage = 8,
    NotificationDetails = 9,
    NotificationSeverity = 10,
    FolderDepth = 25,
};

}  // namespace COLUMN

namespace INTERNAL_IFC {

class ISortOrder {
public:
    virtual ~ISortOrder() = default;
    virtual int GetColumn() = 0;
    // Always the opposite of IsAscending.
    virtual bool IsDescending() = 0;
    virtual bool IsAscending() = 0;
    // A new order with the same column and direction.
    virtual std::shared_ptr<ISortOrder> Clone() = 0;
    // Takes the column and the direction from a text that Save wrote; a value the text does not hold,
    // or holds in a form that cannot be read, stays as it was. Always S_OK.
    virtual HRESULT Load(const std::u16string& text) = 0;
    // The text form: the settings section "Sort" with "column" (an int) and "asc" (a bool).
    virtual std::u16string Save() = 0;
};

}  // namespace INTERNAL_IFC
