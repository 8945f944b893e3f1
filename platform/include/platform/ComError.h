#pragma once
// A COM failure as an exception: its HRESULT and, when the failing object gave one, its description.
// Thrown by value, caught by reference.

#include <string>
#include <utility>

#include "platform/WinTypes.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the system's own name, which its callers use.
class _com_error final {
public:
    explicit _com_error(HRESULT hr, std::u16string description = {}) : hr_(hr), description_(std::move(description)) {}

    HRESULT Error() const { return hr_; }
    // Empty when the failure came without a description.
    const std::u16string& Description() const { return description_; }

private:
    HRESULT hr_;
    std::u16string description_;
};
