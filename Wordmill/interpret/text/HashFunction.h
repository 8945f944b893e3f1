#pragma once
// One hash algorithm, fed in pieces and finished into a digest.
//
// Threads: a hash function is used by one thread at a time.

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/Hash.h"
#include "platform/WinTypes.h"

using CT_BYTELIST = std::vector<BYTE>;

namespace INTERNAL_IFC {

class IHashFunction {
public:
    virtual ~IHashFunction() = default;
    // Feeds bytes to the hash started by Init; kInvalidArgument when none is running.
    virtual HRESULT HashData(const BYTE* data, ULONG length) = 0;
    // The digest of everything fed since Init, which ends that hash; null when no hash was running
    // or the digest could not be made.
    virtual std::shared_ptr<CT_BYTELIST> Finish() = 0;
    virtual CStringW GetName() = 0;
    // Starts a new hash, dropping one in progress; kHashFailed with the last error set on failure.
    virtual HRESULT Init() = 0;
};

}  // namespace INTERNAL_IFC

class CHashFunction final : public INTERNAL_IFC::IHashFunction {
public:
    // algorithmId: "SHA1", "SHA256", "SHA512" or "MD5"; an empty displayName shows the identifier.
    CHashFunction(const CStringW& algorithmId, const CStringW& displayName);

    HRESULT HashData(const BYTE* data, ULONG length) override;
    std::shared_ptr<CT_BYTELIST> Finish() override;
    CStringW GetName() override;
    HRESULT Init() override;

private:
    CStringW algorithmId_;
    CStringW displayName_;
    CDigest digest_;
};
