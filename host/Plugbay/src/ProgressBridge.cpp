#include "ProgressBridge.h"

#include <new>

namespace PLUGBAY {
namespace {

class CProgressBridge final : public CComObject<IExtProgress> {
public:
    explicit CProgressBridge(INTERNAL_IFC::IWorkProgress& progress) : progress_(progress) {}

    HRESULT IsCancelled(VARIANT_BOOL* cancelled) override
    {
        if (!cancelled)
            return E_POINTER;
        return Guarded([&] { *cancelled = progress_.IsCancelled() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT SetProgress(LONG a, LONG b, LONG c, LONG d, LONG e) override
    {
        return Guarded([&] { progress_.SetProgress(a, b, c, d, e); });
    }
    HRESULT SetStatus(LONG status) override
    {
        return Guarded([&] { progress_.SetStatus(status); });
    }

private:
    // No exception of the host's progress object may cross into a plug-in.
    template <typename Call>
    static HRESULT Guarded(Call&& call) noexcept
    {
        try {
            call();
            return S_OK;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

    INTERNAL_IFC::IWorkProgress& progress_;
};

}  // namespace

HRESULT MakeProgressBridge(INTERNAL_IFC::IWorkProgress* progress, IUnknown** bridge)
{
    if (!bridge)
        return E_POINTER;
    *bridge = nullptr;
    if (!progress)
        return E_POINTER;
    auto* made = new (std::nothrow) CProgressBridge(*progress);
    if (!made)
        return E_OUTOFMEMORY;
    *bridge = made;
    return S_OK;
}

}  // namespace PLUGBAY
