/*
 * Records stream calls for tests and can make one chosen call fail. Setting a plan empties the
 * trace and starts recording; each call taken after that adds its letter, and the one whose
 * position matches the plan gets the planned error. Clearing only stops the recording, so the
 * trace can still be read afterwards. One mutex guards the plan throughout.
 */
#include "platform/StreamFaults.h"

#include <mutex>

#include "platform/LastError.h"

namespace PLATFORM {
namespace detail {

std::atomic<bool> streamFaultPlanSet{false};

namespace {

// Indexed by the value of the StreamCall, so the order must follow that enumeration.
constexpr char kCallLetters[] = "OCRWSTX";

struct FaultPlan {
    std::mutex mutex;
    ULONG failAt = kCountStreamCallsOnly;
    DWORD error = ERROR_SUCCESS;
    std::string trace;  // one letter a call
};

// Never destroyed: streams may be closed by other modules' static destructors.
FaultPlan& Plan()
{
    static auto* plan = new FaultPlan;
    return *plan;
}

}  // namespace

bool TakeStreamFault(StreamCall call, DWORD* error)
{
    auto& plan = Plan();
    std::lock_guard lock(plan.mutex);
    if (!streamFaultPlanSet.load(std::memory_order_relaxed))
        return false;
    plan.trace += kCallLetters[static_cast<int>(call)];
    // The call's own letter is already in the trace, so positions count from 1: a failAt of 3
    // fails the third call and no later one.
    if (plan.trace.size() != plan.failAt)
        return false;
    *error = plan.error;
    SetLastError(plan.error);
    return true;
}

}  // namespace detail

void SetStreamFaultPlanForTesting(ULONG failAt, DWORD error)
{
    auto& plan = detail::Plan();
    std::lock_guard lock(plan.mutex);
    plan.failAt = failAt;
    plan.error = error;
    plan.trace.clear();
    detail::streamFaultPlanSet.store(true, std::memory_order_relaxed);
}

void ClearStreamFaultPlanForTesting()
{
    auto& plan = detail::Plan();
    std::lock_guard lock(plan.mutex);
    detail::streamFaultPlanSet.store(false, std::memory_order_relaxed);
}

std::string GetStreamCallTraceForTesting()
{
    auto& plan = detail::Plan();
    std::lock_guard lock(plan.mutex);
    return plan.trace;
}

}  // namespace PLATFORM
