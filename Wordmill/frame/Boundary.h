#pragma once
// The one place where exceptions stop. A boundary runs its work and turns every exception that leaves
// it into an HRESULT after reporting it to an error display:
//
//     return Boundary(__FILE__, [&] { ...; return S_OK; });             // reports to the host's log
//     return Boundary(__FILE__, display, [&] { ...; return S_OK; });    // reports to the given display
//
// The work returns an HRESULT, or nothing for S_OK. The source is named by its file name and the line
// of the call. On success nothing is allocated and the log is not looked up.

#include <type_traits>

#include "Wordmill/frame/ErrorDisplay.h"
#include "platform/WinTypes.h"

// Reports the exception being handled to the display (null: the host's log) and returns its HRESULT.
// Called only from inside a catch clause.
HRESULT ReportCurrentException(IDisplayErr* display, const char* sourceFile, int line) noexcept;

namespace boundary_detail {

template <typename Work>
HRESULT Run(IDisplayErr* display, const char* sourceFile, int line, Work& work) noexcept
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            return S_OK;
        } else {
            return work();
        }
    } catch (...) {
        return ReportCurrentException(display, sourceFile, line);
    }
}

}  // namespace boundary_detail

template <typename Work>
HRESULT Boundary(const char* sourceFile, IDisplayErr& display, Work&& work, int line = __builtin_LINE()) noexcept
{
    return boundary_detail::Run(&display, sourceFile, line, work);
}

template <typename Work>
HRESULT Boundary(const char* sourceFile, Work&& work, int line = __builtin_LINE()) noexcept
{
    return boundary_detail::Run(nullptr, sourceFile, line, work);
}
