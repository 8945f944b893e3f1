#include "platform/Hash.h"

#include <openssl/evp.h>

#include "platform/LastError.h"

namespace {

struct Algorithm {
    std::u16string_view id;
    const EVP_MD* (*make)();
};

const Algorithm kAlgorithms[] = {
    {u"SHA1", EVP_sha1},
    {u"SHA256", EVP_sha256},
    {u"SHA512", EVP_sha512},
    {u"MD5", EVP_md5},
};

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

}  // namespace

struct CDigest::State {
    std::u16string_view id;
    const EVP_MD* md = nullptr;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context;
    bool running = false;
};

CDigest::CDigest() : state_(std::make_unique<State>()) {}
CDigest::~CDigest() = default;
CDigest::CDigest(CDigest&& other) noexcept = default;
CDigest& CDigest::operator=(CDigest&& other) noexcept = default;

bool CDigest::Open(std::u16string_view algorithmId)
{
    if (!state_)
        state_ = std::make_unique<State>();
    if (state_->md)
        return state_->id == algorithmId ? true : Fail(ERROR_NOT_SUPPORTED);
    for (const auto& algorithm : kAlgorithms) {
        if (algorithm.id != algorithmId)
            continue;
        std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
        if (!context)
            return Fail(ERROR_NOT_ENOUGH_MEMORY);
        state_->id = algorithm.id;
        state_->md = algorithm.make();
        state_->context = std::move(context);
        return true;
    }
    return Fail(ERROR_NOT_SUPPORTED);
}

bool CDigest::IsOpen() const
{
    return state_ && state_->md;
}

DWORD CDigest::GetDigestLength() const
{
    return IsOpen() ? static_cast<DWORD>(EVP_MD_get_size(state_->md)) : 0;
}

bool CDigest::Start()
{
    if (!IsOpen())
        return Fail(ERROR_INVALID_HANDLE);
    state_->running = EVP_DigestInit_ex(state_->context.get(), state_->md, nullptr) == 1;
    return state_->running ? true : Fail(ERROR_INVALID_FUNCTION);
}

bool CDigest::IsRunning() const
{
    return state_ && state_->running;
}

bool CDigest::Update(const BYTE* data, size_t length)
{
    if (!IsRunning())
        return Fail(ERROR_INVALID_HANDLE);
    if (length == 0)
        return true;
    return EVP_DigestUpdate(state_->context.get(), data, length) == 1 ? true : Fail(ERROR_INVALID_FUNCTION);
}

bool CDigest::Finish(BYTE* digest, size_t length)
{
    if (!IsRunning())
        return Fail(ERROR_INVALID_HANDLE);
    if (length < GetDigestLength())
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    state_->running = false;
    return EVP_DigestFinal_ex(state_->context.get(), digest, nullptr) == 1 ? true : Fail(ERROR_INVALID_FUNCTION);
}
