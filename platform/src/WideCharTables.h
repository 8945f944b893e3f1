#pragma once
// The class and case of every UTF-16 unit. The build derives them from the Unicode data into a
// constant object, so that a process maps them with the library and never computes them.

#include "platform/CharClass.h"
#include "platform/WinTypes.h"

namespace PLATFORM {

struct WideCharTables {
    WORD types[kWideTableSize];
    WCHAR lower[kWideTableSize];
    WCHAR upper[kWideTableSize];
    // The lower case of the near blocks is their fixed distances (NearLower), and it folds none of
    // the lower cases in them again: the fold may then take eight units of them at a time.
    bool nearLowerByDistance;
};

// The tables derived when the library was built.
extern const WideCharTables kBuiltWideCharTables;

// Fills every entry of tables from the Unicode data, as the build does.
void DeriveWideCharTables(WideCharTables* tables);

}  // namespace PLATFORM
