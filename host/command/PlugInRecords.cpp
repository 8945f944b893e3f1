/*
 * Turns the plug-in records of the settings into registrations with a text object, in two steps.
 * Load reads and checks the records and keeps, for each one that takes part, its kind, its
 * cleaned-up extensions and the library's record object. RegisterWith then walks that list and
 * hands the text object one adapter for each pair of record and extension. It changes nothing
 * here, so one loaded set can serve several text objects, whose adapters share the same record and
 * settings objects. Both steps stop at the first problem and leave its reason in *error.
 */
#include "PlugInRecords.h"

#include <optional>

#include "Text.h"
#include "wordmill/ExtensionRegistration.h"

namespace {

using namespace INTERNAL_IFC;

constexpr char kUnreadableRecords[] = "the plug-in records cannot be read";
constexpr char16_t kExtensionSeparator = u',';
constexpr char16_t kExtensionDot = u'.';
constexpr std::u16string_view kBlanks = u" \t";
// The high flags make the upper half of a plug-in's version; the low flags are no part of it.
constexpr int kVersionShift = 16;

// One record for one extension, as the library's registries take it.
class CRecordRegistration final : public IExtensionRegistrationData {
public:
    CRecordRegistration(std::u16string extension, std::shared_ptr<IConfigInterpreter> record,
                        std::shared_ptr<IConfigDataMgr> settings)
        : extension_(std::move(extension)), record_(std::move(record)), settings_(std::move(settings))
    {
    }

    CStringW GetExtension() override { return CStringW(extension_); }
    CStringW GetProgID() override { return CStringW(record_->GetProgID()); }
    std::u16string GetRecordValue() override { return record_->GetRecordValue(); }
    bool HasProgID() override { return !record_->GetProgID().empty(); }
    bool HasLibrary() override { return !record_->GetLibrary().empty(); }
    bool ShouldKeepText() override { return record_->ShouldKeepText(); }
    CStringW GetLibrary() override { return CStringW(record_->GetLibrary()); }
    std::shared_ptr<IConfigDataMgr> GetConfigDataMgr() override { return settings_; }
    std::shared_ptr<IConfigInterpreter> GetConfigRecord() override { return record_; }
    CStringW GetSetupInfo() override { return CStringW(record_->GetSetupInfo()); }
    // The command keeps no cache of converted text.
    bool GetRegistrationFlag() override { return false; }
    // The command searches the paths it is given with every registered plug-in.
    std::function<bool(const CStringW&)> GetFolderFilter() override { return {}; }
    int GetVersion() override
    {
        // High flags of 2 give 2 << 16 = 131072, so a higher high part outranks whatever the low
        // half could hold. The shift is done unsigned because shifting into the sign bit of an int
        // is not portable.
        return static_cast<int>(static_cast<unsigned>(record_->GetHighFlags()) << kVersionShift);
    }

private:
    const std::u16string extension_;
    // Shared ownership keeps the record and the settings alive for as long as a registration is
    // held, even after the CPlugInRecords that made it is gone.
    const std::shared_ptr<IConfigInterpreter> record_;
    const std::shared_ptr<IConfigDataMgr> settings_;
};

// Folds A to Z only and leaves other characters as they are, so the result does not depend on the
// locale.
std::u16string AsciiLower(std::u16string text)
{
    for (char16_t& ch : text)
        if (ch >= u'A' && ch <= u'Z')
            ch = static_cast<char16_t>(ch - u'A' + u'a');
    return text;
}

// The result is a view into the caller's text and must not outlive it.
std::u16string_view Trimmed(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos)
        return {};
    // The last non-blank exists because a first one was found, so the length cannot wrap: blank,
    // tab, "ab", blank has first 2 and last 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// "html, .RTF" gives html and rtf.
std::vector<std::u16string> SplitExtensions(std::u16string_view list)
{
    std::vector<std::u16string> extensions;
    while (!list.empty()) {
        // Without a comma, find gives npos and substr takes the whole rest. In "html, .RTF" the
        // comma is at 4: "html" is kept, " .RTF" remains, and trimming, dropping one dot and
        // lowering make it "rtf".
        const size_t comma = list.find(kExtensionSeparator);
        std::u16string_view extension = Trimmed(list.substr(0, comma));
        if (!extension.empty() && extension.front() == kExtensionDot)
            extension.remove_prefix(1);
        // Empty pieces, as in "a,,b" or after a final comma, are skipped without an error.
        // Duplicates are kept and so are registered twice.
        if (!extension.empty())
            extensions.push_back(AsciiLower(std::u16string(extension)));
        list = comma == std::u16string_view::npos ? std::u16string_view() : list.substr(comma + 1);
    }
    return extensions;
}

}  // namespace

bool CPlugInRecords::Load(const std::shared_ptr<IConfigDataMgr>& settings, std::string* error)
{
    static constexpr std::pair<std::u16string_view, Kind> kKinds[] = {
        {u"textconverter", Kind::TextConverter},
        {u"textinterpreter", Kind::TextInterpreter},
        {u"defaultinterpreter", Kind::DefaultInterpreter},
        {u"ifilter", Kind::IFilter},
    };
    settings_ = settings;
    // A second Load replaces the earlier records instead of adding to them.
    records_.clear();
    std::shared_ptr<IConfigInterpreterList> list;
    if (FAILED(PREFHOLD::LoadCurrentConfigInterpreterList(settings, &list)) || !list) {
        *error = kUnreadableRecords;
        return false;
    }
    for (int index = 0; index < list->GetCount(); ++index) {
        std::shared_ptr<IConfigInterpreter> record;
        if (FAILED(list->GetAt(index, &record)) || !record) {
            *error = kUnreadableRecords;
            return false;
        }
        // This test comes before the checks of type and extensions, so a record that is switched
        // off may be incomplete without stopping the command.
        if (!record->IsEnabled() || !record->GetConverterValue().empty())
            continue;
        const std::u16string progId = record->GetProgID();
        // Messages name the record by its ProgID or, without one, by its place counted from 1:
        // index 2 becomes "plug-in record 3". Skipped records count too, so the number is the
        // place in the library's list, not in records_.
        const std::string name =
            "plug-in " + (progId.empty() ? "record " + std::to_string(index + 1) : "\"" + Narrow(progId) + "\"");
        // The copy into a string is made within this statement, while the text that the trimmed
        // view points into still exists.
        const std::u16string type = AsciiLower(std::u16string(Trimmed(record->GetType())));
        std::optional<Kind> kind;
        for (const auto& [text, known] : kKinds)
            if (type == text)
                kind = known;
        // The message shows the type as it was written, not the trimmed and lowered form that was
        // compared.
        if (!kind) {
            *error = name + ": unknown type \"" + Narrow(record->GetType()) + "\"";
            return false;
        }
        auto extensions = SplitExtensions(record->GetExtensions());
        // A list of nothing but commas, blanks or single dots ends here too, since SplitExtensions
        // drops such pieces.
        if (extensions.empty()) {
            *error = name + ": no extensions";
            return false;
        }
        // The record is moved from here, so everything read from it has to come earlier.
        records_.push_back({name, *kind, std::move(extensions), std::move(record)});
    }
    return true;
}

bool CPlugInRecords::RegisterWith(ITextLibData& text, std::string* error) const
{
    for (const Record& record : records_) {
        for (const std::u16string& extension : record.extensions) {
            // Each extension gets an adapter of its own, because GetExtension can answer with only
            // one.
            const auto registration = std::make_shared<CRecordRegistration>(extension, record.record, settings_);
            HRESULT hr = S_OK;
            switch (record.kind) {
                case Kind::TextConverter:
                    hr = text.RegisterTextConverter(registration);
                    break;
                case Kind::TextInterpreter:
                    hr = text.RegisterInterpreter(registration);
                    break;
                case Kind::DefaultInterpreter:
                    hr = text.RegisterDefaultInterpreter(registration);
                    break;
                case Kind::IFilter:
                    // A plug-in written for the extension is more particular than a system's IFilter.
                    hr = text.RegisterIFilter(registration, kIFilterListAfterPlugIns);
                    break;
            }
            // Registrations made before the refusal stay in the text object; nothing here takes
            // them back.
            if (FAILED(hr)) {
                *error = record.name + ": cannot be registered for ." + Narrow(extension);
                return false;
            }
        }
    }
    return true;
}
