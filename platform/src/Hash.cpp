#include "platform/Hash.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <iterator>

#include "platform/LastError.h"

namespace {

// The digests come from the system's cryptography library, opened when the first digest does: most
// processes never hash, and loading it at start would cost each of them its many relocations. It is
// found by its shared-object name, as the loader finds the libraries a program links; a relative entry
// of the library path is then read against the folder current at the first digest, not at start.
constexpr char kCryptoLibrary[] = WORDMILL_CRYPTO_LIBRARY;

struct Algorithm {
    std::u16string_view id;
    const char* maker;
};

const Algorithm kAlgorithms[] = {
    {u"SHA1", "EVP_sha1"},
    {u"SHA256", "EVP_sha256"},
    {u"SHA512", "EVP_sha512"},
    {u"MD5", "EVP_md5"},
};
constexpr size_t kAlgorithmCount = std::size(kAlgorithms);

// The library's functions that the digests call.
struct Crypto {
    decltype(&EVP_MD_CTX_new) newContext;
    decltype(&EVP_MD_CTX_free) freeContext;
    decltype(&EVP_MD_get_size) digestSize;
    decltype(&EVP_DigestInit_ex) init;
    decltype(&EVP_DigestUpdate) update;
    decltype(&EVP_DigestFinal_ex) finish;
    decltype(&EVP_sha1) makers[kAlgorithmCount];
};

template <typename Function>
bool Find(void* library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

// Null when the library or one of its functions is missing. The library stays loaded for the life of
// the process, so that no digest outlives its code.
const Crypto* LoadCrypto()
{
    void* library = dlopen(kCryptoLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return nullptr;
    static Crypto crypto;
    bool found =
        Find(library, "EVP_MD_CTX_new", &crypto.newContext) && Find(library, "EVP_MD_CTX_free", &crypto.freeContext) &&
        Find(library, "EVP_MD_get_size", &crypto.digestSize) && Find(library, "EVP_DigestInit_ex", &crypto.init) &&
        Find(library, "EVP_DigestUpdate", &crypto.update) && Find(library, "EVP_DigestFinal_ex", &crypto.finish);
    for (size_t i = 0; found && i < kAlgorithmCount; ++i)
        found = Find(library, kAlgorithms[i].maker, &crypto.makers[i]);
    return found ? &crypto : nullptr;
}

const Crypto* GetCrypto()
{
    static const Crypto* const crypto = LoadCrypto();
    return crypto;
}

// Only a digest that opened, and so loaded the library, holds a context.
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { GetCrypto()->freeContext(context); }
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
    for (size_t i = 0; i < kAlgorithmCount; ++i) {
        if (kAlgorithms[i].id != algorithmId)
            continue;
        const Crypto* crypto = GetCrypto();
        if (!crypto)
            return Fail(ERROR_MOD_NOT_FOUND);
        std::unique_ptr<EVP_MD_CTX, ContextFree> context(crypto->newContext());
        if (!context)
            return Fail(ERROR_NOT_ENOUGH_MEMORY);
        state_->id = kAlgorithms[i].id;
        state_->md = crypto->makers[i]();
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
    return IsOpen() ? static_cast<DWORD>(GetCrypto()->digestSize(state_->md)) : 0;
}

bool CDigest::Start()
{
    if (!IsOpen())
        return Fail(ERROR_INVALID_HANDLE);
    state_->running = GetCrypto()->init(state_->context.get(), state_->md, nullptr) == 1;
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
    return GetCrypto()->update(state_->context.get(), data, length) == 1 ? true : Fail(ERROR_INVALID_FUNCTION);
}

bool CDigest::Finish(BYTE* digest, size_t length)
{
    if (!IsRunning())
        return Fail(ERROR_INVALID_HANDLE);
    if (length < GetDigestLength())
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    state_->running = false;
    return GetCrypto()->finish(state_->context.get(), digest, nullptr) == 1 ? true : Fail(ERROR_INVALID_FUNCTION);
}
