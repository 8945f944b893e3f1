#pragma once
// Progress reporting and cancellation between the host, the library and plug-ins. The host implements
// these for the library; the library's progress helper implements both over whatever the host gave.
// Threads: IsCancelled may be asked from any thread while work runs; the other calls come from the
// thread doing the work.

#include <memory>

namespace INTERNAL_IFC {

class IRunningStatus {
public:
    virtual ~IRunningStatus() = default;
    virtual bool IsCancelled() = 0;
};

// The arguments are the host's: the library passes progress values, status and the objects of the
// child factories on unchanged and reads none of them.
class IWorkProgress {
public:
    virtual ~IWorkProgress() = default;
    virtual bool IsCancelled() = 0;
    virtual void SetProgress(int a, int b, int c, int d, int e) = 0;
    virtual void SetStatus(int status) = 0;
    // A progress object for a part of the work; the caller owns it.
    virtual std::shared_ptr<IWorkProgress> CreateChild(std::shared_ptr<void> a, std::shared_ptr<void> b, int c) = 0;
    virtual std::shared_ptr<IWorkProgress> CreateChildRange(int first, int last, std::shared_ptr<void> a,
                                                            std::shared_ptr<void> b, int c) = 0;
};

}  // namespace INTERNAL_IFC
