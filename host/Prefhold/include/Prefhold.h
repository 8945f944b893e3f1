#pragma once
// The host's configuration library: the settings store, the global service manager with the log,
// the language texts, the application's folders, the policy root, the IFilter registry and the
// plug-in records. Every function may be called from any thread, and so may every object it hands
// out; the caller owns what it receives (shared pointers), and nothing it passes in is kept
// beyond the call unless said so.
//
// Paths are Windows paths, as the library speaks them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "wordmill/HostServices.h"

namespace INTERNAL_IFC {

// One configured plug-in: which extensions it serves and how it is made. Empty texts mean none.
class IConfigInterpreter {
public:
    virtual ~IConfigInterpreter() = default;
    // The class name: a ProgID, and the name handed to a plug-in library.
    virtual std::u16string GetProgID() = 0;
    // A value of the host's own, passed on unchanged.
    virtual std::u16string GetRecordValue() = 0;
    virtual bool ShouldKeepText() = 0;
    // The plug-in library's file name in the application folder.
    virtual std::u16string GetLibrary() = 0;
    virtual std::u16string GetSetupInfo() = 0;
    virtual int GetHighFlags() = 0;
    virtual int GetLowFlags() = 0;
    // Not empty for a file converter: the formats it converts to.
    virtual std::u16string GetConverterValue() = 0;
    virtual bool IsEnabled() = 0;
    // "textconverter", "textinterpreter", "defaultinterpreter", "ifilter", ...
    virtual std::u16string GetType() = 0;
    // Folders the plug-in is limited to, separated by ";", with folder macros; empty for any.
    virtual std::u16string GetFolderFilter() = 0;
    // The whole record as an XML document (see kConfigInterpreterXmlRoot).
    virtual std::u16string ToXml() = 0;
    // The file extensions it serves, separated by ",".
    virtual std::u16string GetExtensions() = 0;
    virtual std::shared_ptr<IConfigInterpreter> Clone() = 0;
    virtual void SetProgID(const std::u16string& progId) = 0;
    virtual void SetLibrary(const std::u16string& library) = 0;
};

class IConfigInterpreterList {
public:
    virtual ~IConfigInterpreterList() = default;
    virtual int GetCount() = 0;
    // The record itself, not a copy; E_INVALIDARG outside 0 .. GetCount() - 1.
    virtual HRESULT GetAt(int index, std::shared_ptr<IConfigInterpreter>* out) = 0;
};

// The IFilter registry. An extension is given without its dot, in any letter case. A registration of
// the settings store (kFilterSection) comes first; else the filter installed in the registry as on
// Windows, below Software\Classes of the user's hive, then the machine's:
//     [Software\Classes\.ext\PersistentHandler]                 @={handler}
//     [Software\Classes\CLSID\{handler}\PersistentAddinsRegistered\{89BCB740-6119-101A-BCB7-00DD010655AF}]
//     @={filter CLSID}
// and, as its description, the default value of [Software\Classes\CLSID\{filter CLSID}].
class IFilterMgr {
public:
    virtual ~IFilterMgr() = default;
    // S_OK with an empty CLSID text when no IFilter is installed for the extension. The lookup flag
    // is accepted and has no meaning here.
    virtual HRESULT GetFilterCLSID(const std::u16string& extension, std::u16string* clsid, int lookupFlag) = 0;
    // S_OK with an empty text when there is no description.
    virtual HRESULT GetFilterInfo(const std::u16string& extension, std::u16string* info) = 0;
};

}  // namespace INTERNAL_IFC

namespace PREFHOLD {

// The settings store's text form, line by line:
//     [Section]
//     key=value
// Sections and keys compare ignoring ASCII case and keep the spelling first given. A value is the
// text after the first "=", blanks around it removed, and otherwise kept as written: no quotes, no
// escapes. Lines starting with ";" or "#" are comments; lines that make no sense are skipped. Keys
// before the first section belong to the section "". Booleans are written true or false and read
// as true/false, yes/no, on/off or a number; integers are decimal, or hexadecimal after "0x".
// Texts that the form cannot hold are refused by the setters: a line break anywhere, a "]" in a
// section, an "=" in a key or a key that is empty or starts with "[", ";" or "#".
class IConfigStore : public INTERNAL_IFC::IConfigDataMgr {
public:
    // False, and nothing stored, when the form cannot hold the texts.
    virtual bool SetString(const std::u16string& section, const std::u16string& key, const std::u16string& value) = 0;
};

// The root element and field names of a plug-in record, in the settings store (one section per
// record, kConfigInterpreterSection followed by a number from 1 to kMaxConfigInterpreters) and in its
// XML form (<Interpreter><Type>textconverter</Type>...</Interpreter>).
inline constexpr char16_t kConfigInterpreterSection[] = u"Plugin";
inline constexpr int kMaxConfigInterpreters = 256;
inline constexpr char16_t kConfigInterpreterXmlRoot[] = u"Interpreter";
namespace RecordField {
inline constexpr char16_t Type[] = u"Type";
inline constexpr char16_t ProgID[] = u"ProgID";
inline constexpr char16_t Library[] = u"Library";
inline constexpr char16_t Extensions[] = u"Extensions";
inline constexpr char16_t FolderFilter[] = u"FolderFilter";
inline constexpr char16_t SetupInfo[] = u"SetupInfo";
inline constexpr char16_t Converter[] = u"Converter";
inline constexpr char16_t Value[] = u"Value";
inline constexpr char16_t HighFlags[] = u"HighFlags";
inline constexpr char16_t LowFlags[] = u"LowFlags";
inline constexpr char16_t KeepText[] = u"KeepText";
inline constexpr char16_t Enabled[] = u"Enabled";  // true unless set
}  // namespace RecordField

// IFilter registrations in the settings store: section kFilterSection, key = extension, value = the
// CLSID text; an optional description under kFilterInfoSection. None is installed by default.
inline constexpr char16_t kFilterSection[] = u"IFilters";
inline constexpr char16_t kFilterInfoSection[] = u"IFilterInfo";

// The application's folders, from the XDG folders of the user (Windows paths, not created here):
// configuration $XDG_CONFIG_HOME/wordmill, logs $XDG_STATE_HOME/wordmill/logs, cache
// $XDG_CACHE_HOME/wordmill, favourite searches $XDG_DATA_HOME/wordmill/searches, index
// $XDG_DATA_HOME/wordmill/index, index logs $XDG_STATE_HOME/wordmill/index-logs.
class IAppFolderMgr {
public:
    virtual ~IAppFolderMgr() = default;
    // Replaces every macro "$(Name)" of these names, case as written: ConfigFolder, LogsFolder,
    // CacheFolder, FavouriteSearchesFolder, IndexFolder, IndexLogFolder, TempFolder ($TMPDIR or /tmp)
    // and ThunderbirdProfiles (the profile folders of ~/.thunderbird/profiles.ini, separated by ";",
    // empty when there are none). Other text, and other macros, stay as written.
    virtual HRESULT ExpandMacros(const std::u16string& text, std::u16string* out) = 0;
    virtual HRESULT GetConfigFolder(std::u16string* out) = 0;
    virtual HRESULT GetLogsFolder(std::u16string* out) = 0;
    virtual HRESULT GetCacheFolder(std::u16string* out) = 0;
    virtual HRESULT GetFavouriteSearchesFolder(std::u16string* out) = 0;
    virtual HRESULT GetIndexFolder(std::u16string* out) = 0;
    virtual HRESULT GetIndexLogFolder(std::u16string* out) = 0;
};

// One message of the host's log.
enum class LogEntryKind { Text, Error };
struct LogEntry {
    LogEntryKind kind = LogEntryKind::Text;
    HRESULT result = S_OK;  // the failure's code for an error
    std::u16string text;
};
using LogSink = std::function<void(const LogEntry&)>;

// The log of the log manager (service INTERNAL_IFC::kLogMgrId of the global manager): reached by
// dynamic_pointer_cast from the ILog that ILogMgr::GetLog gives. It keeps the last kMaxKeptLogEntries
// messages and hands each new one to the sink, if set; the sink is called on the logging thread,
// one message at a time, and may log again.
inline constexpr size_t kMaxKeptLogEntries = 10000;
class IHostLog : public INTERNAL_IFC::ILog {
public:
    virtual std::vector<LogEntry> GetEntries() = 0;
    virtual void Clear() = 0;
    // An empty sink stops the forwarding.
    virtual void SetSink(LogSink sink) = 0;
};

// The process's global service manager and language manager, the same on every call. The global
// manager starts with the log manager under INTERNAL_IFC::kLogMgrId.
std::shared_ptr<INTERNAL_IFC::IGlobalMgr> GetGlobalMgr(std::shared_ptr<RES::ILanguageMgr>* languageMgr);

// The folder of the host's language files: the registry value kLanguageFolderValue under
// kApplicationKey (the user's hive first, then the machine's), else the folder "lang" beside the
// program.
inline constexpr char16_t kApplicationKey[] = u"Software\\Quarrow\\Delvewright";
inline constexpr char16_t kLanguageFolderValue[] = u"LanguageFolder";
HRESULT GetLangFileLocation(std::u16string* out);
// The application's install folder: the folder of the running program, without a final backslash.
HRESULT GetAppPath(std::u16string* out);
// The registry key under which administrator policy lives.
HRESULT GetRegistryPolicyRoot(std::u16string* out);

HRESULT CreateBlankConfigDataMgr(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>* out);
// The same store with its string setter.
HRESULT CreateBlankConfigDataMgr(std::shared_ptr<IConfigStore>* out);

// The IFilter registry over the registrations in config (may be empty: then only the registry's count)
// and the registry. It reads both on every lookup and keeps config.
HRESULT CreateFilterMgr(std::shared_ptr<INTERNAL_IFC::IFilterMgr>* out,
                        const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config);
HRESULT CreateAppFolderMgr(std::shared_ptr<IAppFolderMgr>* out);
// The plug-in records of settings (may be empty: then there are none), in the order of their numbers.
HRESULT LoadCurrentConfigInterpreterList(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings,
                                         std::shared_ptr<INTERNAL_IFC::IConfigInterpreterList>* out);

}  // namespace PREFHOLD
