#pragma once
// Small fixtures of the reading tests: a stream over bytes in memory, text encoders, a seeded random
// text maker, and a loop that reads every line of an interpreter.

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Spoolkit.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/DataInterpreter.h"

namespace reading_test {

using Bytes = std::vector<unsigned char>;

// A stream of the stream library over bytes in memory. A read or seek can be made to fail.
class CMemoryStream final : public INTERNAL_IFC::IFileStream {
public:
    static constexpr HRESULT kInjectedFailure = MakeHResult(0x80070017);  // a CRC error of the device

    explicit CMemoryStream(Bytes bytes) : bytes_(std::move(bytes)) {}

    HRESULT Close() override
    {
        ++closes;
        return S_OK;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (failReads)
            return kInjectedFailure;
        const std::int64_t left = std::max<std::int64_t>(static_cast<std::int64_t>(bytes_.size()) - position_, 0);
        const auto n = static_cast<ULONG>(std::min<std::int64_t>(count, left));
        std::copy_n(bytes_.data() + position_, n, static_cast<unsigned char*>(buffer));
        position_ += n;
        ++reads;
        if (read)
            *read = n;
        return n < count ? S_FALSE : S_OK;
    }
    HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) override
    {
        if (failSeeks)
            return kInjectedFailure;
        const std::int64_t from = origin == STREAM_SEEK_SET   ? 0
                                  : origin == STREAM_SEEK_CUR ? position_
                                                              : static_cast<std::int64_t>(bytes_.size());
        if (from + offset < 0)
            return E_INVALIDARG;
        position_ = from + offset;
        if (newPosition)
            *newPosition = static_cast<ULONGLONG>(position_);
        return S_OK;
    }
    HRESULT Stat(STATSTG* status, DWORD) override
    {
        ++stats;
        status->cbSize = bytes_.size();
        return S_OK;
    }

    std::int64_t Position() const { return position_; }

    bool failReads = false;
    bool failSeeks = false;
    int reads = 0;
    int closes = 0;
    int stats = 0;

private:
    Bytes bytes_;
    std::int64_t position_ = 0;
};

inline std::shared_ptr<CMemoryStream> MakeStream(Bytes bytes)
{
    return std::make_shared<CMemoryStream>(std::move(bytes));
}

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes EncodeUtf8(const std::u32string& text);
std::u16string EncodeUtf16(const std::u32string& text);
Bytes Utf16Bytes(const std::u16string& text, bool bigEndian);

// A text of random pieces drawn from the palette, seeded.
std::u32string RandomText(std::mt19937& random, const std::vector<std::u32string>& palette, size_t pieces);

// The configuration of the library's defaults with the given longest line and translation options.
std::shared_ptr<CDataInterpreterConfig> MakeConfig(int maxLineLength, int options = 7, bool sevenBit = false);

struct Line {
    int number;
    std::u16string text;
    friend bool operator==(const Line&, const Line&) = default;
};
void PrintTo(const Line& line, std::ostream* out);

// Every line up to the end of input, and the line number the end reported.
struct ReadResult {
    std::vector<Line> lines;
    int endNumber = 0;
    HRESULT openResult = S_OK;
};
ReadResult ReadAllLines(INTERNAL_IFC::IDataInterpreter& interpreter);

}  // namespace reading_test
