#include "Wordmill/interpret/text/CharTranslationList.h"

#include <atomic>
#include <mutex>

namespace {

struct TranslationListState {
    std::atomic<std::shared_ptr<const CCharTranslationList>> list{
        std::make_shared<const CCharTranslationList>(std::vector<CharTranslationPair>{}, 0)};
    std::atomic<std::uint32_t> generation{0};
    // Orders concurrent replacements, so that generations only grow.
    std::mutex replacing;
};

TranslationListState& State()
{
    static TranslationListState state;
    return state;
}

}  // namespace

std::shared_ptr<const CCharTranslationList> GetCharTranslationList()
{
    return State().list.load(std::memory_order_acquire);
}

std::uint32_t GetCharTranslationGeneration()
{
    return State().generation.load(std::memory_order_acquire);
}

std::uint32_t ReplaceCharTranslationList(std::vector<CharTranslationPair> pairs)
{
    auto& state = State();
    const std::lock_guard lock(state.replacing);
    const std::uint32_t next = state.list.load(std::memory_order_relaxed)->Generation() + 1;
    state.list.store(std::make_shared<const CCharTranslationList>(std::move(pairs), next), std::memory_order_release);
    // After the list: whoever sees the new generation finds a list at least that new.
    state.generation.store(next, std::memory_order_release);
    return next;
}
