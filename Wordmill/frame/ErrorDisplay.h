#pragma once
// Error displays: where a boundary sends the finished text of a failure. A display is made inside a
// catch clause and lives no longer than it; the objects it points to are the caller's and outlive it.

#include <string>

#include "wordmill/Error.h"
#include "wordmill/HostServices.h"

class IDisplayErr {
public:
    virtual ~IDisplayErr() = default;
    // Shows or records one failure.
    virtual void Display(const CCP_Exception& e, const std::u16string& text, const std::u16string& title) = 0;
    // Whether the display addresses a person.
    virtual bool IsInteractive() const = 0;
};

// Writes each failure to the host's log; without a log it drops it. The title is not used.
class CDisplayToLog final : public IDisplayErr {
public:
    explicit CDisplayToLog(INTERNAL_IFC::ILog* log) : log_(log) {}
    void Display(const CCP_Exception& e, const std::u16string& text, const std::u16string& title) override;
    bool IsInteractive() const override { return false; }

private:
    INTERNAL_IFC::ILog* log_;  // not owned; may be null
};

// Writes each failure to the host's log, when there is one, and appends its text to a string of the
// boundary's caller, when there is one.
class CDisplayToString final : public IDisplayErr {
public:
    explicit CDisplayToString(std::u16string* target) : target_(target) {}
    void Display(const CCP_Exception& e, const std::u16string& text, const std::u16string& title) override;
    bool IsInteractive() const override { return false; }

private:
    std::u16string* target_;  // not owned; may be null
};
