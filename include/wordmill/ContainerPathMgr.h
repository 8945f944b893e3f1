#pragma once
// The container path manager: turns a search path as the user typed it (a leading folder macro,
// environment variables, wildcards) into compiled path searches, and enforces the administrator's
// search-path policy on each path the expansion gives.
//
// The policy is two registry values under the policy root (PREFHOLD::GetRegistryPolicyRoot),
// "AllowedSearchPaths" and "DisabledSearchPaths", read from HKEY_LOCAL_MACHINE and else from
// HKEY_CURRENT_USER: lists of regular expressions separated by ";", matched ignoring case. A path must
// match every allowed entry and no disabled entry. The path is checked as written and in its
// normalised form ("." and ".." resolved, backslashes, without a long-path prefix), and it is refused
// when either form fails; an entry whose engine fails on a path refuses it. The policy is read once
// per manager, on first need; a policy with an entry that does not compile refuses every path.
//
// Ownership: made by WORDMILL::CreateContainerPathMgr and owned by the caller; the searches and
// engines it hands out are shared with the caller.
//
// Threads: one thread at a time; no operation takes a lock.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/ContainerPathSearch.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/HostServices.h"

namespace INTERNAL_IFC {

class IContainerPathMgr {
public:
    virtual ~IContainerPathMgr() = default;
    // Appends a compiled search (IContainerPathSearch::SetPath with the type, flags and configuration)
    // for each path the expansion of path yields, in order; a path that does not exist (0x80040607) is
    // dropped. *hasLevels (may be null) is set to true when an appended search has a level; it is never
    // set to false. Fails, after logging, when the expansion fails, when the policy refuses one of the
    // paths (0x80040629) or cannot be loaded, or when a path cannot be compiled for another reason; the
    // searches appended before the failing path stay. E_POINTER for a null out.
    virtual HRESULT CreatePathSearches(const CStringW& path, int expressionType, ULONG engineFlags,
                                       const std::shared_ptr<IConfigDataMgr>& configuration,
                                       std::vector<std::shared_ptr<IContainerPathSearch>>* out, bool* hasLevels) = 0;
    // CreatePathSearches into a list of its own, which it drops. With checkRoots it also fails with
    // 0x80040607 when that list is empty or a search's root does not exist (a device root never does).
    virtual HRESULT ValidatePath(const CStringW& path, int expressionType, ULONG engineFlags,
                                 const std::shared_ptr<IConfigDataMgr>& configuration, bool checkRoots) = 0;
    // Switches the policy check of CreatePathSearches and CheckPathPolicy on (the start) or off.
    virtual void EnablePolicyCheck(bool enable) = 0;
    // Loads the policy, whether or not the check is on, and replaces each list (may be null) by the
    // manager's own engines, shared; returns the load's result.
    virtual HRESULT GetPolicyLists(std::vector<std::shared_ptr<IExpressionEngine>>* allowed,
                                   std::vector<std::shared_ptr<IExpressionEngine>>* disabled) = 0;

    // The policy test of one path, such as a folder met during a walk: S_OK when the check is off or the
    // policy allows the path, 0x80040629 when it refuses it; the load's failure when the policy cannot
    // be loaded, 0x80040621 when the path cannot be normalised. A refusal is not logged (it is an
    // answer); the other failures are.
    virtual HRESULT CheckPathPolicy(const CStringW& path) = 0;
};

}  // namespace INTERNAL_IFC
