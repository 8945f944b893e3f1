#pragma once
// Fails each stream call of an operation in turn. The operation runs once under a plan that only
// counts its stream calls, then once for each of them with that call failing with kInjectedError.
// Every run must either tell its caller of a failure or hand over exactly what the
// clean run did (or one of the lesser results its contract allows, with an error in the log); what it
// keeps for later must be whole or absent; and it must leave the library's temporary folder empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Spoolkit.h"
#include "platform/Paths.h"
#include "platform/StreamFaults.h"
#include "wordmill/Stream.h"

namespace faults {

// What one run of an operation showed its caller.
struct Outcome {
    // A failure result or an error notification.
    bool failureReported = false;
    // What the operation handed over as its result.
    std::u16string result;
    // What it left for later (a cache entry, a file it wrote); empty when nothing.
    std::u16string kept;
    // An error entry reached the host's log.
    bool logged = false;
};

using Operation = std::function<Outcome()>;

// The device's failure. No caller tells one failure of a stream call from another, so one serves all.
inline constexpr DWORD kInjectedError = ERROR_READ_FAULT;

// The names in the library's temporary folder.
inline std::vector<std::string> TemporaryFiles()
{
    std::u16string folder;
    std::string posix;
    if (FAILED(SPOOLKIT::GetQKWTempPath(&folder)) || !WindowsPathToPosix(folder, &posix))
        return {"<no temporary folder>"};
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(posix, error))
        names.push_back(entry.path().filename().string());
    return names;
}

// Removes what it finds, so that one leftover shows once and not again in every later run.
inline void ExpectNoTemporaryFiles()
{
    const auto left = TemporaryFiles();
    EXPECT_EQ(left, std::vector<std::string>()) << "temporary files left behind";
    std::u16string folder;
    std::string posix;
    if (!left.empty() && SUCCEEDED(SPOOLKIT::GetQKWTempPath(&folder)) && WindowsPathToPosix(folder, &posix))
        for (const auto& name : left)
            std::filesystem::remove(std::filesystem::path(posix) / name);
}

// A fault plan for the length of a scope.
class ScopedFaultPlan {
public:
    ScopedFaultPlan(ULONG failAt, DWORD error) { PLATFORM::SetStreamFaultPlanForTesting(failAt, error); }
    ~ScopedFaultPlan() { PLATFORM::ClearStreamFaultPlanForTesting(); }
    ScopedFaultPlan(const ScopedFaultPlan&) = delete;
    ScopedFaultPlan& operator=(const ScopedFaultPlan&) = delete;
};

inline std::string Printable(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text.substr(0, 200))
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    return out;
}

struct Runs {
    // The stream calls of the clean run, one letter each (see GetStreamCallTraceForTesting).
    std::string calls;
    Outcome clean;
};

inline Runs FailEachStreamCall(const Operation& operation, const std::vector<std::u16string>& lesserResults = {})
{
    Outcome clean;
    std::string calls;
    {
        const ScopedFaultPlan counting(PLATFORM::kCountStreamCallsOnly, ERROR_SUCCESS);
        clean = operation();
        calls = PLATFORM::GetStreamCallTraceForTesting();
    }
    EXPECT_FALSE(clean.failureReported) << "the operation fails without faults";
    EXPECT_FALSE(calls.empty()) << "the operation makes no stream call";
    ExpectNoTemporaryFiles();
    for (ULONG failAt = 1; failAt <= calls.size(); ++failAt) {
        SCOPED_TRACE("call " + std::to_string(failAt) + " of " + calls + " fails");
        Outcome faulted;
        {
            const ScopedFaultPlan plan(failAt, kInjectedError);
            faulted = operation();
        }
        const bool lesser =
            std::find(lesserResults.begin(), lesserResults.end(), faulted.result) != lesserResults.end();
        EXPECT_TRUE(faulted.failureReported || faulted.result == clean.result || (lesser && faulted.logged))
            << "success with another result: " << Printable(faulted.result);
        EXPECT_TRUE(faulted.kept.empty() || faulted.kept == clean.kept) << "kept in part: " << Printable(faulted.kept);
        ExpectNoTemporaryFiles();
    }
    testing::Test::RecordProperty("stream_calls", calls);
    return {calls, clean};
}

// A byte stream in memory of the caller's own, whose calls follow the fault plan like the file streams'.
class MemoryStream final : public INTERNAL_IFC::IQKStream {
public:
    HRESULT Write(const void* data, int bytes, int* written) override
    {
        if (written)
            *written = 0;
        if (const HRESULT fault = PlannedFault(PLATFORM::StreamCall::Write); FAILED(fault))
            return fault;
        if (bytes > 0)
            bytes_.append(static_cast<const char*>(data), static_cast<size_t>(bytes));
        if (written)
            *written = bytes > 0 ? bytes : 0;
        return S_OK;
    }
    HRESULT Read(void*, int, int* read) override
    {
        if (read)
            *read = 0;
        return E_NOTIMPL;
    }
    HRESULT Seek(std::int64_t, int, std::uint64_t*) override { return E_NOTIMPL; }

    // The bytes written, one unit each.
    std::u16string Bytes() const
    {
        std::u16string units;
        for (const unsigned char byte : bytes_)
            units += static_cast<char16_t>(byte);
        return units;
    }

private:
    static HRESULT PlannedFault(PLATFORM::StreamCall call)
    {
        DWORD error = ERROR_SUCCESS;
        return PLATFORM::StreamCallFails(call, &error) ? HRESULT_FROM_WIN32(error) : S_OK;
    }

    std::string bytes_;
};

}  // namespace faults
