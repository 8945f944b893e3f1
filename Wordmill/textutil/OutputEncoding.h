#pragma once
// The five output encoders. The UTF-8 encoders are the ANSI encoder with another code page; the
// big-endian encoder is the little-endian one with every unit's bytes swapped.

#include <memory>

#include "wordmill/OutputEncoding.h"

namespace OUTPUTENCODING {

class COutputASCII : public INTERNAL_IFC::IOutputEncoding {
public:
    std::vector<unsigned char> GetBOM() override;
    HRESULT Encode(const WCHAR* text, int count, std::vector<unsigned char>& out) override;
    int GetCodePage() override;
    CStringW GetName() override;
};

class COutputUTF16LE : public INTERNAL_IFC::IOutputEncoding {
public:
    std::vector<unsigned char> GetBOM() override;
    HRESULT Encode(const WCHAR* text, int count, std::vector<unsigned char>& out) override;
    int GetCodePage() override;
    CStringW GetName() override;
};

class COutputUTF16BE final : public COutputUTF16LE {
public:
    std::vector<unsigned char> GetBOM() override;
    HRESULT Encode(const WCHAR* text, int count, std::vector<unsigned char>& out) override;
};

class COutputUTF8NoBOM : public COutputASCII {
public:
    int GetCodePage() override;
    CStringW GetName() override;
};

class COutputUTF8 final : public COutputUTF8NoBOM {
public:
    std::vector<unsigned char> GetBOM() override;
};

// The encoder of the id (kAnsi ... kUtf8NoBom); empty for any other id.
std::shared_ptr<INTERNAL_IFC::IOutputEncoding> MakeOutputEncoder(int id);

}  // namespace OUTPUTENCODING
