#pragma once
// Fixtures of the conversion tests: meta data files from tests/data/convert copied into a scratch
// folder (a test must never delete a fixture of the tree), with the folder's Windows path in place of
// the mark @DIR@.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "Prefhold.h"
#include "Spoolkit.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "common/LogCapture.h"
#include "convert/modules/TestConverters.h"
#include "host/HostTestSupport.h"
#include "platform/CString.h"
#include "platform/Paths.h"
#include "support/FakeProgress.h"

namespace converttest {

inline constexpr std::string_view kFolderMark = "@DIR@";

inline std::string ReadPosixFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string ReadFixture(const std::string& name)
{
    return ReadPosixFile(std::string(WORDMILL_TEST_DATA) + "/convert/" + name);
}

// The fixture's text with the folder's Windows path in place of each mark, written into the folder.
inline CStringW CopyFixture(const hosttest::ScratchFolder& folder, const std::string& name)
{
    std::string text = ReadFixture(name);
    const std::string windowsFolder = hosttest::Narrow(folder.Windows(""));
    const std::string folderPath = windowsFolder.substr(0, windowsFolder.find_last_not_of('\\') + 1);
    for (size_t at; (at = text.find(kFolderMark)) != std::string::npos;)
        text.replace(at, kFolderMark.size(), folderPath);
    folder.Write(name, text);
    return CStringW(folder.Windows(name));
}

// The library's temporary folder, where converters are given their outputs: the only folder whose
// files a meta data document may have deleted.
inline std::filesystem::path LibraryTempFolder()
{
    std::u16string folder;
    std::string posix;
    if (FAILED(SPOOLKIT::GetQKWTempPath(&folder)) || !WindowsPathToPosix(folder, &posix))
        ADD_FAILURE() << "no temporary folder";
    return posix;
}

// Whether the log holds an error of that code whose text holds the fragment.
inline bool AnyLogged(const LogCapture& log, HRESULT hr, std::u16string_view fragment)
{
    const auto entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const PREFHOLD::LogEntry& entry) {
        return entry.kind == PREFHOLD::LogEntryKind::Error && entry.result == hr &&
               entry.text.find(fragment) != std::u16string::npos;
    });
}

// A settings store holding this text (the store's own form).
inline std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> MakeSettings(const std::u16string& text)
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store;
    PREFHOLD::CreateBlankConfigDataMgr(&store);
    store->LoadFromString(text);
    return store;
}

// The settings text of one plug-in record of the test converters' module.
inline std::u16string ConverterRecord(int number, std::u16string_view type, std::u16string_view className,
                                      std::u16string_view extensions, std::u16string_view formats = u"")
{
    std::u16string text =
        u"[" + std::u16string(PREFHOLD::kConfigInterpreterSection) + hosttest::U16(std::to_string(number)) + u"]\n";
    const auto field = [&](const char16_t* key, std::u16string_view value) {
        if (!value.empty())
            text += std::u16string(key) + u"=" + std::u16string(value) + u"\n";
    };
    field(PREFHOLD::RecordField::Type, type);
    field(PREFHOLD::RecordField::ProgID, className);
    field(PREFHOLD::RecordField::Library, test_converters::kModule);
    field(PREFHOLD::RecordField::Extensions, extensions);
    field(PREFHOLD::RecordField::Converter, formats);
    return text;
}

// The first plug-in record of the settings.
inline std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> FirstRecord(
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings)
{
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreterList> list;
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
    if (SUCCEEDED(PREFHOLD::LoadCurrentConfigInterpreterList(settings, &list)) && list && list->GetCount() > 0)
        list->GetAt(0, &record);
    return record;
}

// The test module's text converter reads the text object's files of the extension.
inline void RegisterTestTextConverter(CTextLibData& text, const char16_t* extension)
{
    const auto settings =
        MakeSettings(ConverterRecord(1, u"textconverter", test_converters::kTextConverterClass, extension));
    text.RegisterTextConverter(
        std::make_shared<CExtensionRegistrationData>(CStringW(extension), FirstRecord(settings), nullptr, 0, 0));
}

// The host's progress of a conversion: cancelled from the start when asked to be.
using Progress = test_support::FakeProgress;

}  // namespace converttest
