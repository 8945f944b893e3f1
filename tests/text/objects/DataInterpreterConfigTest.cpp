/*
 * Checks the interpreter configuration: values given to the constructor, values that start at
 * defaults and change through setters, and an item cache obtained from a maker function. The
 * maker's result is kept for later requests, so the test with threads counts the calls as well as
 * comparing pointers. With an empty maker the cache is null.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "wordmill/ItemCache.h"

namespace {

// The configuration only keeps the cache; none of its operations is called.
class NullItemCache final : public INTERNAL_IFC::IItemCache {
public:
    // The tests compare only the pointer to this object, so its answers need no more than the
    // right types.
    int GetMaxTextLength() override { return 0; }
    HRESULT LookupEntry(std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>*,
                        const std::shared_ptr<INTERNAL_IFC::IContainerItem>&,
                        const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT StoreText(const std::shared_ptr<INTERNAL_IFC::IContainerItem>&, const CStringA&, int, const CStringW&,
                      const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&,
                      const std::shared_ptr<INTERNAL_IFC::ITempFile>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT PrepareMetaFile(const std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>&) override { return E_NOTIMPL; }
};

struct ConstructorValues {
    int translationOptions;
    bool sevenBit;
    int maxLineLength;
    bool option4;
    bool option5;
};

TEST(DataInterpreterConfig, KeepsTheFiveValuesAndStartsTheOthersAtTheirDefaults)
{
    // The two rows give each flag both values, so a getter with a fixed answer would fail in one
    // of them.
    for (const ConstructorValues v :
         {ConstructorValues{7, false, 20000, true, false}, ConstructorValues{1, true, 80, false, true}}) {
        // The empty maker is the reason why GetItemCache returns null below.
        CDataInterpreterConfig config(v.translationOptions, v.sevenBit, v.maxLineLength, v.option4, v.option5, {});
        EXPECT_EQ(config.GetTranslationOptions(), v.translationOptions);
        EXPECT_EQ(config.GetSevenBit(), v.sevenBit);
        EXPECT_EQ(config.GetMaxLineLength(), v.maxLineLength);
        EXPECT_EQ(config.GetOption4(), v.option4);
        EXPECT_EQ(config.GetOption5(), v.option5);

        EXPECT_TRUE(config.GetFilterLookupFlag());
        EXPECT_FALSE(config.UseInProcessIFilters());
        EXPECT_FALSE(config.GetQuoteFolding());
        // This agrees with the header size of 8192 below: detection counts as on for a size above
        // zero.
        EXPECT_TRUE(config.IsUtf8DetectionOn());
        EXPECT_EQ(config.GetUtf8HeaderSize(), 8192);
        EXPECT_EQ(config.GetUtf8MinSequences(), 8);
        EXPECT_EQ(config.GetOption17(), nullptr);
        EXPECT_EQ(config.GetItemCache(), nullptr);
    }
}

TEST(DataInterpreterConfig, SettersChangeOnlyTheirOwnValues)
{
    CDataInterpreterConfig config(7, false, 100, true, false, {});
    config.SetMaxLineLength(50);
    config.SetInProcessIFilters(true);
    config.SetQuoteFolding(true);
    EXPECT_EQ(config.GetMaxLineLength(), 50);
    EXPECT_TRUE(config.UseInProcessIFilters());
    EXPECT_TRUE(config.GetQuoteFolding());
    EXPECT_EQ(config.GetTranslationOptions(), 7);
}

TEST(DataInterpreterConfig, Utf8DetectionIsOffForAHeaderSizeOfZeroOrLess)
{
    // The getters give back the numbers as they were set, -1 included; just the answer whether
    // detection is on treats zero and less alike.
    const struct {
        int headerSize;
        int minSequences;
        bool on;
    } cases[] = {{0, 8, false}, {-1, 8, false}, {4096, 3, true}};
    for (const auto& c : cases) {
        CDataInterpreterConfig config(7, false, 100, true, false, {});
        config.SetUtf8Detection(c.headerSize, c.minSequences);
        EXPECT_EQ(config.IsUtf8DetectionOn(), c.on) << c.headerSize;
        EXPECT_EQ(config.GetUtf8HeaderSize(), c.headerSize);
        EXPECT_EQ(config.GetUtf8MinSequences(), c.minSequences);
    }
}

TEST(DataInterpreterConfig, TheMakerRunsOnceEvenWhenThreadsAskTogether)
{
    // The counter is atomic because, without a guard in the configuration, several threads could
    // enter the maker at once. It stands before config, so it outlives the lambda that refers to
    // it.
    std::atomic<int> calls = 0;
    const std::shared_ptr<INTERNAL_IFC::IItemCache> cache = std::make_shared<NullItemCache>();
    CDataInterpreterConfig config(7, false, 100, true, false, [&] {
        ++calls;
        return cache;  // NOLINT(performance-no-automatic-move): a captured variable is copied, never moved
    });

    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    std::atomic<int> same = 0;
    // A thread adds 1 only if it got the very cache that the maker returns, so a total of 8 means
    // that none of them saw null.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] { same += config.GetItemCache() == cache ? 1 : 0; });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(same, kThreads);
    // This asks once more after the threads have ended and before the count is checked, so nine
    // requests must have led to one call.
    EXPECT_EQ(config.GetItemCache(), cache);
    EXPECT_EQ(calls, 1);
}

TEST(DataInterpreterConfig, TheDefaultConfigurationCutsLinesAt20000)
{
    const auto config = MakeDefaultInterpreterConfig();
    EXPECT_EQ(config->GetTranslationOptions(), 7);
    EXPECT_FALSE(config->GetSevenBit());
    EXPECT_EQ(config->GetMaxLineLength(), 20000);
    EXPECT_TRUE(config->GetOption4());
    EXPECT_FALSE(config->GetOption5());
    EXPECT_EQ(config->GetItemCache(), nullptr);
}

}  // namespace
