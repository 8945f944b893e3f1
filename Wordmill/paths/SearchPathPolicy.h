#pragma once
// The administrator's search-path policy (wordmill/ContainerPathMgr.h): the compiled entries of
// "AllowedSearchPaths" and "DisabledSearchPaths", and the test of one path against them.
//
// Threads: one thread at a time; the lazy load takes no lock.

#include <memory>
#include <string>
#include <vector>

#include "wordmill/ExpressionEngine.h"

class CSearchPathPolicy final {
public:
    using Engines = std::vector<std::shared_ptr<INTERNAL_IFC::IExpressionEngine>>;

    // Reads and compiles both values on the first call that succeeds; later calls do nothing. Throws
    // CCP_Exception when the policy root cannot be had or an entry does not compile; the entries of
    // a failed load are dropped, and the next call tries again.
    void Load();
    // Throws CCP_Exception (kPathRefusedByPolicy) unless the path, as given and normalised, matches
    // every allowed entry and no disabled entry; kBadPath when entries exist and the path cannot be
    // normalised. Load first.
    void Enforce(const std::u16string& path) const;

    Engines& Allowed() { return allowed_; }
    Engines& Disabled() { return disabled_; }

private:
    void EnforceOn(const std::u16string& form) const;

    bool loaded_ = false;
    Engines allowed_;
    Engines disabled_;
};
