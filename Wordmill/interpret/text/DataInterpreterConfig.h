#pragma once
// The library's own interpreter configuration: five values fixed at construction, four that may be
// changed, and the host's item cache made once on demand by a maker the host supplies.

#include <functional>
#include <memory>
#include <mutex>

#include "wordmill/DataInterpreterConfig.h"

// Makes the host's cache of converted text; may be empty (no cache).
using ItemCacheMaker = std::function<std::shared_ptr<INTERNAL_IFC::IItemCache>()>;

// The longest line of the configuration that loads text without a host's text object.
inline constexpr int kDefaultMaxLineLength = 20000;
// The UTF-8 likelihood test: bytes read from the start of a file, and sequences it must see.
inline constexpr int kDefaultUtf8HeaderSize = 8192;
inline constexpr int kDefaultUtf8MinSequences = 8;

class CDataInterpreterConfig final : public INTERNAL_IFC::IDataInterpreterConfig {
public:
    CDataInterpreterConfig(int translationOptions, bool sevenBit, int maxLineLength, bool option4, bool option5,
                           const ItemCacheMaker& itemCacheMaker);

    int GetTranslationOptions() override { return translationOptions_; }
    int GetMaxLineLength() override { return maxLineLength_; }
    bool GetSevenBit() override { return sevenBit_; }
    bool GetOption4() override { return option4_; }
    bool GetOption5() override { return option5_; }
    bool GetFilterLookupFlag() override { return kFilterLookupFlag; }
    bool IsUtf8DetectionOn() override { return utf8HeaderSize_ > 0; }
    int GetUtf8HeaderSize() override { return utf8HeaderSize_; }
    int GetUtf8MinSequences() override { return utf8MinSequences_; }
    bool UseInProcessIFilters() override { return inProcessIFilters_; }
    bool GetQuoteFolding() override { return quoteFolding_; }
    void SetInProcessIFilters(bool inProcess) override { inProcessIFilters_ = inProcess; }
    void SetMaxLineLength(int length) override { maxLineLength_ = length; }
    void SetUtf8Detection(int headerSize, int minSequences) override;
    void SetQuoteFolding(bool fold) override { quoteFolding_ = fold; }
    std::shared_ptr<INTERNAL_IFC::IItemCache> GetItemCache() override;
    INTERNAL_IFC::IRunningStatus* GetOption17() override { return nullptr; }

private:
    static constexpr bool kFilterLookupFlag = true;

    int translationOptions_;
    int maxLineLength_;
    bool sevenBit_;
    bool option4_;
    bool option5_;
    // The configuration is shared by every interpreter of a text object and may be shared by the
    // host between text objects on several threads: the maker runs once.
    std::once_flag itemCacheMade_;
    std::shared_ptr<INTERNAL_IFC::IItemCache> itemCache_;
    ItemCacheMaker itemCacheMaker_;
    int utf8HeaderSize_ = kDefaultUtf8HeaderSize;
    int utf8MinSequences_ = kDefaultUtf8MinSequences;
    bool inProcessIFilters_ = false;
    bool quoteFolding_ = false;
};

// The configuration of the loaders that work without a host's text object: translation options 7,
// seven-bit off, lines cut at kDefaultMaxLineLength, open flag on, no shared core interpreters, no
// item cache.
std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> MakeDefaultInterpreterConfig();
// The same with these translation options.
std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> MakeDefaultInterpreterConfig(int translationOptions);
