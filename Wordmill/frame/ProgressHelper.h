#pragma once
// One object that offers progress and cancellation over whatever the host handed the library: a
// progress object, a running status, or nothing. It owns neither: whoever builds the helper keeps them
// alive while it is used. The cancel callbacks and the inner progress are fixed at construction, so
// IsCancelled may be asked from any thread at any time; forwarded calls are as thread-safe as the
// inner progress.

#include <functional>
#include <memory>
#include <vector>

#include "wordmill/Progress.h"

class CProgressHelper final : public INTERNAL_IFC::IWorkProgress, public INTERNAL_IFC::IRunningStatus {
public:
    CProgressHelper() = default;
    // Cancelled when the status is; a null status adds nothing.
    explicit CProgressHelper(INTERNAL_IFC::IRunningStatus* status);
    // Forwards to the progress and is cancelled when it is; a null progress adds nothing.
    explicit CProgressHelper(INTERNAL_IFC::IWorkProgress* progress);

    // True at the first callback that answers true.
    bool IsCancelled() override;
    void SetProgress(int a, int b, int c, int d, int e) override;
    void SetStatus(int status) override;
    // Without an inner progress: a new helper over this one, which must outlive it; a and b are
    // released unused.
    std::shared_ptr<INTERNAL_IFC::IWorkProgress> CreateChild(std::shared_ptr<void> a, std::shared_ptr<void> b,
                                                             int c) override;
    std::shared_ptr<INTERNAL_IFC::IWorkProgress> CreateChildRange(int first, int last, std::shared_ptr<void> a,
                                                                  std::shared_ptr<void> b, int c) override;

private:
    std::vector<std::function<bool()>> cancelCallbacks_;
    INTERNAL_IFC::IWorkProgress* inner_ = nullptr;  // not owned; may be null
};
