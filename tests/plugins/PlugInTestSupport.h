#pragma once
// What the plug-in tests share: the registry of the test modules' classes and filters (installed for
// the whole program), plug-in records as the host's configuration holds them, files of one test, the
// journal of WmTestPlugIns and the host's log.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Prefhold.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "platform/CString.h"
#include "platform/Paths.h"
#include "plugins/modules/TestModules.h"
#include "support/HostLog.h"
#include "support/TestFolder.h"

namespace plugin_tests {

// The extensions that the test registry gives an IFilter: by stream, by path, a class its server does
// not make, a CLSID text that is no CLSID, a server outside the application folder, a server without
// DllGetClassObject.
inline constexpr char16_t kStreamFilterExtension[] = u"tfs";
inline constexpr char16_t kPathFilterExtension[] = u"tfp";
inline constexpr char16_t kMissingFilterExtension[] = u"tfm";
inline constexpr char16_t kBadClsidExtension[] = u"tfx";
inline constexpr char16_t kOutsideServerExtension[] = u"tfo";
inline constexpr char16_t kNoExportServerExtension[] = u"tfn";
inline constexpr char16_t kStreamFilterDescription[] = u"Test stream filter";
inline constexpr CLSID kOutsideServerClsid = {
    0x5B1E2C40, 0x1D0F, 0x4A67, {0x9C, 0x11, 0x2E, 0x7A, 0x61, 0x0D, 0x4B, 0x05}};
inline constexpr CLSID kNoExportServerClsid = {
    0x5B1E2C40, 0x1D0F, 0x4A67, {0x9C, 0x11, 0x2E, 0x7A, 0x61, 0x0D, 0x4B, 0x06}};

using Field = std::pair<std::u16string, std::u16string>;

// A settings store holding this text (the store's own form).
std::shared_ptr<PREFHOLD::IConfigStore> MakeSettings(const std::u16string& text);
// The plug-in record of these fields (RecordField names).
std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> MakeRecord(const std::vector<Field>& fields);
// A line-interpreter record of that class in WmTestPlugIns.
std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> MakeLibraryRecord(const std::u16string& className,
                                                                    const std::u16string& type = u"textinterpreter");
std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData> MakeRegistration(
    const std::u16string& extension, std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record,
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings = nullptr, BYTE flag = 0, int versionMask = 0);

// A configuration as a host's text object would have it.
std::shared_ptr<CDataInterpreterConfig> MakeConfig(int maxLineLength = kDefaultMaxLineLength);

// The calls WmTestPlugIns' objects received since the last call of this.
std::vector<std::u16string> TakeJournal();
// The texts the host's log received since the last call of this.
std::vector<std::u16string> TakeLogTexts();
// Whether one of the texts holds the part.
bool AnyHolds(const std::vector<std::u16string>& texts, const std::u16string& part);

}  // namespace plugin_tests
