/*
 * Turns a path expression into path searches and checks paths against the policy lists.
 * CreatePathSearches expands the macros, then runs each resulting path through CheckPolicy before
 * it builds a search for it; ValidatePath does the same and throws the searches away. The work
 * runs inside Boundary, whose HRESULT carries a thrown failure to the caller. The policy is loaded
 * before each use of its lists.
 */
#include "Wordmill/paths/ContainerPathMgr.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "common/PathUtil.h"
#include "wordmill/Error.h"
#include "wordmill/Wordmill.h"

HRESULT CContainerPathMgr::CreatePathSearches(const CStringW& path, int expressionType, ULONG engineFlags,
                                              const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
                                              std::vector<std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>>* out,
                                              bool* hasLevels)
{
    // hasLevels may be null. It is only ever set to true, so the caller clears it first, as
    // ValidatePath does.
    if (!out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        // Made by the first call and reused by later ones.
        if (!specialFolders_)
            WM_THROW_IF_FAILED(WORDMILL::CreateSpecialFolderMgr(&specialFolders_), u"Creating special folder mgr");
        std::vector<std::u16string> expanded;
        HRESULT hr = specialFolders_->ExpandMacros(path.str(), &expanded);
        WM_THROW_IF_FAILED(hr, u"Resolving for special folders");
        for (const auto& text : expanded) {
            // One refused path fails the whole call, while searches already made for earlier paths
            // stay in out.
            WM_THROW_IF_FAILED(CheckPolicy(text), u"Checking search path policy");
            std::shared_ptr<INTERNAL_IFC::IContainerPathSearch> search;
            WM_THROW_IF_FAILED(WORDMILL::CreatePathSearch(&search), u"Creating path search");
            hr = search->SetPath(CStringW(text), expressionType, engineFlags, configuration);
            // A path that does not exist is no failure: it is simply not searched.
            if (hr == kPathNotUsable) {
                // hr is also the final result: without this, a skipped last path would make the
                // call fail although earlier paths gave searches.
                hr = S_OK;
                continue;
            }
            WM_THROW_IF_FAILED(hr, u"Setting expression on path engine");
            if (!search->IsBeyondLastLevel(0) && hasLevels)
                *hasLevels = true;
            out->push_back(std::move(search));
        }
        return hr;
    });
}

HRESULT CContainerPathMgr::ValidatePath(const CStringW& path, int expressionType, ULONG engineFlags,
                                        const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
                                        bool checkRoots)
{
    return Boundary(__FILE__, [&] {
        std::vector<std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>> searches;
        bool hasLevels = false;
        const HRESULT hr = CreatePathSearches(path, expressionType, engineFlags, configuration, &searches, &hasLevels);
        WM_THROW_IF_FAILED(hr, u"Creating path search list");
        if (checkRoots) {
            // CreatePathSearches succeeds even when it skipped every path, so an empty list has to
            // be turned into a failure here.
            if (searches.empty())
                WM_THROW_IF_FAILED(kPathNotUsable, u"Checking path parsed correctly");
            for (const auto& search : searches)
                if (!PathExists(search->GetRoot().GetString()))
                    WM_THROW_IF_FAILED(kPathNotUsable, u"Checking path root exists");
        }
        return hr;
    });
}

HRESULT CContainerPathMgr::GetPolicyLists(std::vector<std::shared_ptr<INTERNAL_IFC::IExpressionEngine>>* allowed,
                                          std::vector<std::shared_ptr<INTERNAL_IFC::IExpressionEngine>>* disabled)
{
    return Boundary(__FILE__, [&] {
        policy_.Load();
        // Null skips a list, and a caller passing the policy's own list gets no copy onto itself.
        if (allowed && allowed != &policy_.Allowed())
            *allowed = policy_.Allowed();
        if (disabled && disabled != &policy_.Disabled())
            *disabled = policy_.Disabled();
    });
}

HRESULT CContainerPathMgr::CheckPathPolicy(const CStringW& path)
{
    // Declared outside the lambda because a refusal is swallowed there and Boundary then reports
    // success.
    HRESULT refusal = S_OK;
    const HRESULT hr = Boundary(__FILE__, [&] {
        if (!policyCheckEnabled_)
            return;
        policy_.Load();
        try {
            policy_.Enforce(path.str());
        } catch (const CCP_Exception& e) {
            // A refusal is the answer asked for; only a failure to decide is logged.
            if (e.GetHResult() != kPathRefusedByPolicy)
                throw;
            refusal = e.GetHResult();
        }
    });
    // A failure to decide goes before a refusal. With the check switched off, refusal is still
    // S_OK.
    return FAILED(hr) ? hr : refusal;
}

HRESULT CContainerPathMgr::CheckPolicy(const std::u16string& path)
{
    // Unlike in CheckPathPolicy, a refusal leaves through Boundary like other failures.
    return Boundary(__FILE__, [&] {
        if (!policyCheckEnabled_)
            return;
        policy_.Load();
        policy_.Enforce(path);
    });
}
