#include "Wordmill/textutil/OutputEncoding.h"

#include <string>
#include <utility>

#include "common/CharConv.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"

namespace OUTPUTENCODING {

namespace {

const std::vector<unsigned char> kUtf8Bom = {0xEF, 0xBB, 0xBF};
const std::vector<unsigned char> kUtf16LEBom = {0xFF, 0xFE};
const std::vector<unsigned char> kUtf16BEBom = {0xFE, 0xFF};

constexpr int kBitsPerByte = 8;
constexpr unsigned kByteMask = 0xFF;

}  // namespace

std::vector<unsigned char> COutputASCII::GetBOM()
{
    return {};
}

HRESULT COutputASCII::Encode(const WCHAR* text, int count, std::vector<unsigned char>& out)
{
    out.clear();
    if (count < 1)
        return S_OK;
    std::string bytes;
    WM_THROW_IF_FAILED(WStringToMultiByte(GetCodePage(), text, count, &bytes, nullptr, nullptr),
                       u"Converting string using code page");
    out.assign(bytes.begin(), bytes.end());
    return S_OK;
}

int COutputASCII::GetCodePage()
{
    return CP_ACP;
}

CStringW COutputASCII::GetName()
{
    return CStringW();
}

std::vector<unsigned char> COutputUTF16LE::GetBOM()
{
    return kUtf16LEBom;
}

HRESULT COutputUTF16LE::Encode(const WCHAR* text, int count, std::vector<unsigned char>& out)
{
    out.clear();
    if (count < 1)
        return S_OK;
    const auto units = static_cast<size_t>(count);
    out.resize(2 * units);
    for (size_t i = 0; i < units; ++i) {
        out[2 * i] = static_cast<unsigned char>(text[i] & kByteMask);
        out[2 * i + 1] = static_cast<unsigned char>(text[i] >> kBitsPerByte);
    }
    return S_OK;
}

int COutputUTF16LE::GetCodePage()
{
    return kUtf16CodePage;
}

CStringW COutputUTF16LE::GetName()
{
    return u"UTF-16";
}

std::vector<unsigned char> COutputUTF16BE::GetBOM()
{
    return kUtf16BEBom;
}

HRESULT COutputUTF16BE::Encode(const WCHAR* text, int count, std::vector<unsigned char>& out)
{
    COutputUTF16LE::Encode(text, count, out);
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return S_OK;
}

int COutputUTF8NoBOM::GetCodePage()
{
    return CP_UTF8;
}

CStringW COutputUTF8NoBOM::GetName()
{
    return u"UTF-8";
}

std::vector<unsigned char> COutputUTF8::GetBOM()
{
    return kUtf8Bom;
}

std::shared_ptr<INTERNAL_IFC::IOutputEncoding> MakeOutputEncoder(int id)
{
    switch (id) {
        case kAnsi:
            return std::make_shared<COutputASCII>();
        case kUtf16LE:
            return std::make_shared<COutputUTF16LE>();
        case kUtf16BE:
            return std::make_shared<COutputUTF16BE>();
        case kUtf8:
            return std::make_shared<COutputUTF8>();
        case kUtf8NoBom:
            return std::make_shared<COutputUTF8NoBOM>();
        default:
            return nullptr;
    }
}

}  // namespace OUTPUTENCODING
