/*
 * Tests the global manager as a process-wide registry of services, and the host log that is
 * registered in it. HostLog() gets from the registry to the log through a chain of interface
 * casts. Since the whole process shares the log, the log tests clear it before and after their
 * work, and the one that sets a sink takes it out again.
 */
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "Prefhold.h"

namespace {

using INTERNAL_IFC::IUnknownMgr;

// Returns an empty pointer if the service is missing or of another type, because a dynamic cast of
// an empty pointer is empty too. The tests assert on the result before using it.
std::shared_ptr<PREFHOLD::IHostLog> HostLog()
{
    std::shared_ptr<IUnknownMgr> service;
    PREFHOLD::GetGlobalMgr(nullptr)->GetMgr(&service, INTERNAL_IFC::kLogMgrId);
    auto logMgr = std::dynamic_pointer_cast<INTERNAL_IFC::ILogMgr>(service);
    if (!logMgr)
        return {};
    std::shared_ptr<INTERNAL_IFC::ILog> log;
    logMgr->GetLog(&log);
    return std::dynamic_pointer_cast<PREFHOLD::IHostLog>(log);
}

// Has no behaviour; the test needs just an object whose identity it can compare.
class CCountingService final : public IUnknownMgr {};

TEST(GlobalMgr, IsOneManagerPerProcessWithTheLogAsService2)
{
    std::shared_ptr<RES::ILanguageMgr> firstLanguage, secondLanguage;
    const auto first = PREFHOLD::GetGlobalMgr(&firstLanguage);
    const auto second = PREFHOLD::GetGlobalMgr(&secondLanguage);
    ASSERT_TRUE(first && firstLanguage);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstLanguage, secondLanguage);
    EXPECT_TRUE(HostLog());

    constexpr int kHostServiceId = 40;
    auto service = std::make_shared<CCountingService>();
    // Registered through one pointer and looked up through the other, which shows that both reach
    // the same registry.
    first->SetMgr(kHostServiceId, service);
    std::shared_ptr<IUnknownMgr> found;
    second->GetMgr(&found, kHostServiceId);
    EXPECT_EQ(found, service);
    first->SetMgr(kHostServiceId, nullptr);
    second->GetMgr(&found, kHostServiceId);
    EXPECT_FALSE(found) << "an empty service unregisters, and asking for it leaves the pointer empty";
}

TEST(HostLog, KeepsItsMessagesAndHandsEachToTheSink)
{
    const auto log = HostLog();
    ASSERT_TRUE(log);
    log->Clear();
    std::vector<std::u16string> forwarded;
    // The sink logs again from inside its own call, so the log must not hold a non-recursive lock
    // while it calls the sink. The text check keeps this to one level; otherwise the sink would
    // call itself without end.
    log->SetSink([&](const PREFHOLD::LogEntry& entry) {
        forwarded.push_back(entry.text);
        if (entry.text == u"first")
            log->LogText(u"from the sink");  // a sink may log
    });
    log->LogText(u"first");
    log->LogText(u"second");
    // The sink refers to local variables of this test, so it has to go before they do.
    log->SetSink({});
    log->LogText(u"unforwarded");

    // The nested message arrives before "second" because it is logged while "first" is still being
    // handed over.
    EXPECT_EQ(forwarded, (std::vector<std::u16string>{u"first", u"from the sink", u"second"}));
    const auto entries = log->GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].kind, PREFHOLD::LogEntryKind::Text);
    EXPECT_EQ(entries[3].text, u"unforwarded");
    log->Clear();
}

TEST(HostLog, KeepsOnlyTheLatestMessagesAndServesManyThreads)
{
    const auto log = HostLog();
    ASSERT_TRUE(log);
    log->Clear();
    constexpr int kThreads = 4;
    // Four threads with half the limit each write about twice what the log keeps, so old entries
    // must be dropped while the threads are still writing.
    const size_t perThread = PREFHOLD::kMaxKeptLogEntries / 2;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (size_t i = 0; i < perThread; ++i)
                log->LogText(u"busy");
        });
    for (auto& thread : threads)
        thread.join();
    // Logged after the joins, so it is certain to be the newest entry and must survive the
    // trimming.
    log->LogText(u"last");
    const auto entries = log->GetEntries();
    EXPECT_EQ(entries.size(), PREFHOLD::kMaxKeptLogEntries);
    EXPECT_EQ(entries.back().text, u"last");
    log->Clear();
}

}  // namespace
