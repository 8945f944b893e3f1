#include "ConfigInterpreter.h"

#include <mutex>

#include "Text.h"

namespace PREFHOLD::detail {

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
// The characters XML 1.0 allows, surrogates aside.
bool IsXmlCharacter(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xFFFE);
}

// Character data of an element: markup escaped, a CR kept as a reference (a parser would turn a
// bare one into LF), and what XML cannot hold (control characters, lone surrogates) replaced.
void AppendEscaped(std::u16string_view text, std::u16string* xml)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            *xml += c;
            *xml += text[++i];
        } else if (c == u'&') {
            *xml += u"&amp;";
        } else if (c == u'<') {
            *xml += u"&lt;";
        } else if (c == u'>') {
            *xml += u"&gt;";
        } else if (c == u'\r') {
            *xml += u"&#13;";
        } else if (!IsXmlCharacter(c) || IsHighSurrogate(c) || IsLowSurrogate(c)) {
            *xml += kReplacementCharacter;
        } else {
            *xml += c;
        }
    }
}

void AppendElement(std::u16string_view name, std::u16string_view text, std::u16string* xml)
{
    *xml += u'<';
    *xml += name;
    *xml += u'>';
    AppendEscaped(text, xml);
    *xml += u"</";
    *xml += name;
    *xml += u'>';
}

class CConfigInterpreter final : public INTERNAL_IFC::IConfigInterpreter {
public:
    explicit CConfigInterpreter(ConfigInterpreterFields fields) : fields_(std::move(fields)) {}

    std::u16string GetProgID() override { return Read_(&ConfigInterpreterFields::progId); }
    std::u16string GetRecordValue() override { return Read_(&ConfigInterpreterFields::value); }
    bool ShouldKeepText() override { return Read_(&ConfigInterpreterFields::keepText); }
    std::u16string GetLibrary() override { return Read_(&ConfigInterpreterFields::library); }
    std::u16string GetSetupInfo() override { return Read_(&ConfigInterpreterFields::setupInfo); }
    int GetHighFlags() override { return Read_(&ConfigInterpreterFields::highFlags); }
    int GetLowFlags() override { return Read_(&ConfigInterpreterFields::lowFlags); }
    std::u16string GetConverterValue() override { return Read_(&ConfigInterpreterFields::converter); }
    bool IsEnabled() override { return Read_(&ConfigInterpreterFields::enabled); }
    std::u16string GetType() override { return Read_(&ConfigInterpreterFields::type); }
    std::u16string GetFolderFilter() override { return Read_(&ConfigInterpreterFields::folderFilter); }

    std::u16string ToXml() override
    {
        const ConfigInterpreterFields f = Snapshot_();
        std::u16string xml;
        xml += u'<';
        xml += kConfigInterpreterXmlRoot;
        xml += u'>';
        AppendElement(RecordField::Type, f.type, &xml);
        AppendElement(RecordField::ProgID, f.progId, &xml);
        AppendElement(RecordField::Library, f.library, &xml);
        AppendElement(RecordField::Extensions, f.extensions, &xml);
        AppendElement(RecordField::FolderFilter, f.folderFilter, &xml);
        AppendElement(RecordField::SetupInfo, f.setupInfo, &xml);
        AppendElement(RecordField::Converter, f.converter, &xml);
        AppendElement(RecordField::Value, f.value, &xml);
        AppendElement(RecordField::HighFlags, FormatInt(f.highFlags), &xml);
        AppendElement(RecordField::LowFlags, FormatInt(f.lowFlags), &xml);
        AppendElement(RecordField::KeepText, FormatBool(f.keepText), &xml);
        AppendElement(RecordField::Enabled, FormatBool(f.enabled), &xml);
        xml += u"</";
        xml += kConfigInterpreterXmlRoot;
        xml += u'>';
        return xml;
    }

    std::u16string GetExtensions() override { return Read_(&ConfigInterpreterFields::extensions); }

    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> Clone() override { return MakeConfigInterpreter(Snapshot_()); }

    void SetProgID(const std::u16string& progId) override { Write_(&ConfigInterpreterFields::progId, progId); }
    void SetLibrary(const std::u16string& library) override { Write_(&ConfigInterpreterFields::library, library); }

private:
    template <typename T>
    T Read_(T ConfigInterpreterFields::*field)
    {
        std::lock_guard lock(mutex_);
        return fields_.*field;
    }

    void Write_(std::u16string ConfigInterpreterFields::*field, const std::u16string& value)
    {
        std::lock_guard lock(mutex_);
        fields_.*field = value;
    }

    ConfigInterpreterFields Snapshot_()
    {
        std::lock_guard lock(mutex_);
        return fields_;
    }

    std::mutex mutex_;
    ConfigInterpreterFields fields_;
};

}  // namespace

std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> MakeConfigInterpreter(ConfigInterpreterFields fields)
{
    return std::make_shared<CConfigInterpreter>(std::move(fields));
}

std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> ReadConfigInterpreter(INTERNAL_IFC::IConfigDataMgr& settings,
                                                                        const std::u16string& section)
{
    const auto text = [&](const char16_t* key) { return settings.GetString(section, key, {}); };
    ConfigInterpreterFields fields;
    fields.type = text(RecordField::Type);
    fields.progId = text(RecordField::ProgID);
    fields.library = text(RecordField::Library);
    if (fields.type.empty() && fields.progId.empty() && fields.library.empty())
        return {};
    fields.extensions = text(RecordField::Extensions);
    fields.folderFilter = text(RecordField::FolderFilter);
    fields.setupInfo = text(RecordField::SetupInfo);
    fields.converter = text(RecordField::Converter);
    fields.value = text(RecordField::Value);
    fields.highFlags = settings.GetInt(section, RecordField::HighFlags, fields.highFlags);
    fields.lowFlags = settings.GetInt(section, RecordField::LowFlags, fields.lowFlags);
    fields.keepText = settings.GetBool(section, RecordField::KeepText, fields.keepText);
    fields.enabled = settings.GetBool(section, RecordField::Enabled, fields.enabled);
    return MakeConfigInterpreter(std::move(fields));
}

}  // namespace PREFHOLD::detail
