/*
 * Gathers cancellation from whatever the helper was built over and forwards progress to an inner
 * object when there is one. The constructors store a callback that asks the given object anew each
 * time, and only the IWorkProgress one also sets inner_. Without inner_, progress calls do nothing
 * and children are new helpers that ask this one about cancellation.
 */
#include "Wordmill/frame/ProgressHelper.h"

#include <utility>

CProgressHelper::CProgressHelper(INTERNAL_IFC::IRunningStatus* status)
{
    if (status)
        cancelCallbacks_.emplace_back([status] { return status->IsCancelled(); });
}

CProgressHelper::CProgressHelper(INTERNAL_IFC::IWorkProgress* progress) : inner_(progress)
{
    if (progress)
        cancelCallbacks_.emplace_back([progress] { return progress->IsCancelled(); });
}

bool CProgressHelper::IsCancelled()
{
    for (const auto& cancelled : cancelCallbacks_)
        if (cancelled())
            return true;
    return false;
}

void CProgressHelper::SetProgress(int a, int b, int c, int d, int e)
{
    if (inner_)
        inner_->SetProgress(a, b, c, d, e);
}

void CProgressHelper::SetStatus(int status)
{
    if (inner_)
        inner_->SetStatus(status);
}

std::shared_ptr<INTERNAL_IFC::IWorkProgress> CProgressHelper::CreateChild(std::shared_ptr<void> a,
                                                                          std::shared_ptr<void> b, int c)
{
    if (inner_)
        return inner_->CreateChild(std::move(a), std::move(b), c);
    // The object is both interfaces, so the cast chooses the constructor: taken as a running
    // status, it gives the child cancellation but no inner progress.
    return std::make_shared<CProgressHelper>(static_cast<INTERNAL_IFC::IRunningStatus*>(this));
}

std::shared_ptr<INTERNAL_IFC::IWorkProgress> CProgressHelper::CreateChildRange(int first, int last,
                                                                               std::shared_ptr<void> a,
                                                                               std::shared_ptr<void> b, int c)
{
    if (inner_)
        return inner_->CreateChildRange(first, last, std::move(a), std::move(b), c);
    return std::make_shared<CProgressHelper>(static_cast<INTERNAL_IFC::IRunningStatus*>(this));
}
