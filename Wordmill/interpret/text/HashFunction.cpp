/*
 * Computes a digest in steps that share one digest object: Init opens the algorithm and starts it,
 * HashData feeds it bytes, and Finish sizes the result by the digest length, turning a zero length
 * or a failed end into null.
 */
#include "Wordmill/interpret/text/HashFunction.h"

#include "Wordmill/frame/ErrorCodes.h"

CHashFunction::CHashFunction(const CStringW& algorithmId, const CStringW& displayName)
    : algorithmId_(algorithmId), displayName_(displayName.IsEmpty() ? algorithmId : displayName)
{
}

HRESULT CHashFunction::HashData(const BYTE* data, ULONG length)
{
    if (!digest_.IsRunning())
        return kInvalidArgument;
    return digest_.Update(data, length) ? S_OK : kHashFailed;
}

std::shared_ptr<CT_BYTELIST> CHashFunction::Finish()
{
    auto digest = std::make_shared<CT_BYTELIST>(digest_.GetDigestLength());
    if (digest->empty() || !digest_.Finish(digest->data(), digest->size()))
        return nullptr;
    return digest;
}

CStringW CHashFunction::GetName()
{
    return displayName_;
}

HRESULT CHashFunction::Init()
{
    return digest_.Open(algorithmId_.view()) && digest_.Start() ? S_OK : kHashFailed;
}
