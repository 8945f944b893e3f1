#pragma once
// The test plug-in modules as their tests know them: module names, class names, CLSIDs, and the
// journal in which WmTestPlugIns notes every call its objects receive.

#include <string>
#include <vector>

#include "platform/Guid.h"

namespace test_modules {

inline constexpr char16_t kPlugInsModule[] = u"WmTestPlugIns.dll";
inline constexpr char16_t kFiltersModule[] = u"WmTestFilters.dll";
inline constexpr char16_t kNoExportModule[] = u"WmTestNoExport.dll";

// Classes of WmTestPlugIns' NRCreateInstance. Each line interpreter reads a script file (TestScript.h).
inline constexpr char16_t kLinesClass[] = u"Test.Lines";            // every optional interface
inline constexpr char16_t kPlainLinesClass[] = u"Test.PlainLines";  // IExtDataInterpreter alone
inline constexpr char16_t kFailInitClass[] = u"Test.FailInit";      // Initialize fails
inline constexpr char16_t kQuietDateClass[] = u"Test.QuietDate";    // SetBuildDate answers S_FALSE
inline constexpr char16_t kNullObjectClass[] = u"Test.NullObject";  // success without an object
inline constexpr char16_t kNoMainClass[] = u"Test.NoMain";          // no main interface at all

// The class that WmTestPlugIns also serves through DllGetClassObject, under this ProgID.
inline constexpr char16_t kComLinesProgId[] = u"WmTest.ComLines";
inline constexpr CLSID kComLinesClsid = {0x5B1E2C40, 0x1D0F, 0x4A67, {0x9C, 0x11, 0x2E, 0x7A, 0x61, 0x0D, 0x4B, 0x01}};

// Filters of WmTestFilters: by stream, by path only, and one that the module does not make.
inline constexpr CLSID kStreamFilterClsid = {
    0x5B1E2C40, 0x1D0F, 0x4A67, {0x9C, 0x11, 0x2E, 0x7A, 0x61, 0x0D, 0x4B, 0x02}};
inline constexpr CLSID kPathFilterClsid = {
    0x5B1E2C40, 0x1D0F, 0x4A67, {0x9C, 0x11, 0x2E, 0x7A, 0x61, 0x0D, 0x4B, 0x03}};
inline constexpr CLSID kMissingFilterClsid = {
    0x5B1E2C40, 0x1D0F, 0x4A67, {0x9C, 0x11, 0x2E, 0x7A, 0x61, 0x0D, 0x4B, 0x04}};

// std::vector<std::u16string>* WmTestJournal(): the calls noted so far, oldest first.
using JournalFunction = std::vector<std::u16string>* (*)();
inline constexpr char kJournalExport[] = "WmTestJournal";

}  // namespace test_modules
