#pragma once
// Test hook: a fault plan for the byte streams over files. While a plan is set, every stream call of
// the stream library (opening or creating a file, Read, Write, Seek, Stat, Close) is counted, and the
// call of the planned number fails with the planned Windows error instead of reaching the file. Tests
// use it to fail each call of an operation in turn. Without a plan a stream call costs one relaxed
// atomic load.
//
// Threads: the plan is process-wide; calls from any thread are counted in the order they arrive.

#include <atomic>
#include <string>

#include "platform/WinTypes.h"

namespace PLATFORM {

enum class StreamCall { Open, Create, Read, Write, Seek, Stat, Close };

// No call fails: the plan only counts.
inline constexpr ULONG kCountStreamCallsOnly = 0;

namespace detail {
extern std::atomic<bool> streamFaultPlanSet;
bool TakeStreamFault(StreamCall call, DWORD* error);
}  // namespace detail

// Starts counting from zero; the call numbered failAt (from 1) fails with error, later ones pass.
void SetStreamFaultPlanForTesting(ULONG failAt, DWORD error);
// Stops counting; stream calls reach their files again.
void ClearStreamFaultPlanForTesting();
// The calls counted since the plan was set, in order, one letter each: "OCRWSTX" for Open, Create,
// Read, Write, Seek, Stat, Close.
std::string GetStreamCallTraceForTesting();

// Asked by each stream call before it does anything: true when it is the planned failure, with the
// last error set to *error.
inline bool StreamCallFails(StreamCall call, DWORD* error)
{
    return detail::streamFaultPlanSet.load(std::memory_order_relaxed) && detail::TakeStreamFault(call, error);
}

}  // namespace PLATFORM
