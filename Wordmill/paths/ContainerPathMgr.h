#pragma once
// The container path manager (wordmill/ContainerPathMgr.h): macro expansion, the search-path policy
// and one compiled path search per expanded path.
//
// Threads: one thread at a time; the lazy policy load and folder manager take no lock.

#include <memory>
#include <string>
#include <vector>

#include "Wordmill/paths/SearchPathPolicy.h"
#include "wordmill/ContainerPathMgr.h"
#include "wordmill/SpecialFolder.h"

class CContainerPathMgr final : public INTERNAL_IFC::IContainerPathMgr {
public:
    HRESULT CreatePathSearches(const CStringW& path, int expressionType, ULONG engineFlags,
                               const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration,
                               std::vector<std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>>* out,
                               bool* hasLevels) override;
    HRESULT ValidatePath(const CStringW& path, int expressionType, ULONG engineFlags,
                         const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration, bool checkRoots) override;
    void EnablePolicyCheck(bool enable) override { policyCheckEnabled_ = enable; }
    HRESULT GetPolicyLists(std::vector<std::shared_ptr<INTERNAL_IFC::IExpressionEngine>>* allowed,
                           std::vector<std::shared_ptr<INTERNAL_IFC::IExpressionEngine>>* disabled) override;
    HRESULT CheckPathPolicy(const CStringW& path) override;

private:
    // A boundary: S_OK when the check is off or the policy allows the path; the refusal or the load's
    // failure after logging.
    HRESULT CheckPolicy(const std::u16string& path);

    bool policyCheckEnabled_ = true;
    CSearchPathPolicy policy_;
    std::shared_ptr<INTERNAL_IFC::ISpecialFolder> specialFolders_;
};
