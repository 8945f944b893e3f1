#pragma once
// The settings store and its text form (described with PREFHOLD::IConfigStore).

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Prefhold.h"

namespace PREFHOLD::detail {

class CConfigStore final : public IConfigStore {
public:
    void SaveToString(std::u16string* text) override;
    void LoadFromString(const std::u16string& text) override;
    bool GetBool(const std::u16string& section, const std::u16string& key, bool defaultValue) override;
    int GetInt(const std::u16string& section, const std::u16string& key, int defaultValue) override;
    std::u16string GetString(const std::u16string& section, const std::u16string& key,
                             const std::u16string& defaultValue) override;
    void SetBool(const std::u16string& section, const std::u16string& key, bool value) override;
    void SetInt(const std::u16string& section, const std::u16string& key, int value) override;
    bool SetString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override;

    // Inside the configuration library: the sections in their order, and a value if present.
    std::vector<std::u16string> GetSectionNames();
    std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key);

private:
    struct Entry {
        std::u16string key;
        std::u16string value;
    };
    struct Section {
        std::u16string name;
        std::vector<Entry> entries;
    };

    Section& SectionNamed_(std::u16string_view name);
    void Store_(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void ParseLine_(std::u16string_view line, std::u16string* currentSection);

    std::mutex mutex_;
    std::vector<Section> sections_;
};

}  // namespace PREFHOLD::detail
