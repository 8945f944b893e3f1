#pragma once
// Fixtures of the text tools tests: byte streams in memory that can be told to fail, an interpreter
// that delivers scripted lines, and a look into the stream library's temporary folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Spoolkit.h"
#include "platform/Paths.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/SearchLine.h"
#include "wordmill/Stream.h"

namespace toolstest {

using Bytes = std::vector<unsigned char>;

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// UTF-16 little-endian bytes of text.
inline Bytes Utf16LE(std::u16string_view text)
{
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// Every write is kept; the write numbered failAt (from 0) answers writeResult instead.
class MemoryStream final : public INTERNAL_IFC::IQKStream {
public:
    static constexpr int kNever = -1;

    HRESULT Write(const void* data, int bytes, int* written) override
    {
        const bool fails = writes_++ == failAt;
        if (written)
            *written = fails ? 0 : bytes;
        if (fails && FAILED(writeResult))
            return writeResult;
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), begin, begin + bytes);
        return fails ? writeResult : S_OK;
    }
    HRESULT Read(void*, int, int* read) override
    {
        if (read)
            *read = 0;
        return S_FALSE;
    }
    HRESULT Seek(std::int64_t, int, std::uint64_t* position) override
    {
        if (position)
            *position = 0;
        return S_OK;
    }

    const Bytes& Written() const { return bytes_; }
    int WriteCalls() const { return writes_; }

    int failAt = kNever;
    HRESULT writeResult = E_FAIL;

private:
    Bytes bytes_;
    int writes_ = 0;
};

// A stream of the stream library over bytes in memory. Reads hand out at most readLimit bytes a call
// and fail with readResult once failAfter bytes have been read; Stat reports statSize.
class MemoryFileStream final : public INTERNAL_IFC::IFileStream {
public:
    explicit MemoryFileStream(Bytes content = {}) : content_(std::move(content)) { statSize = content_.size(); }

    HRESULT Close() override { return S_OK; }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (position_ >= failAfter)
            return readResult;
        const size_t n = std::min<size_t>({count, readLimit, content_.size() - position_});
        std::copy_n(content_.begin() + static_cast<std::ptrdiff_t>(position_), n, static_cast<unsigned char*>(buffer));
        position_ += n;
        if (read)
            *read = static_cast<ULONG>(n);
        return S_OK;
    }
    HRESULT Write(const void* data, ULONG count, ULONG* written) override
    {
        const auto* begin = static_cast<const unsigned char*>(data);
        content_.insert(content_.end(), begin, begin + count);
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(LONGLONG, DWORD, ULONGLONG* position) override
    {
        if (position)
            *position = position_;
        return S_OK;
    }
    HRESULT Stat(STATSTG* status, DWORD) override
    {
        status->cbSize = statSize;
        return S_OK;
    }

    const Bytes& Content() const { return content_; }

    size_t statSize = 0;
    size_t readLimit = SIZE_MAX;
    size_t failAfter = SIZE_MAX;
    HRESULT readResult = HRESULT_FROM_WIN32(ERROR_READ_FAULT);

private:
    Bytes content_;
    size_t position_ = 0;
};

// One line an interpreter delivers.
struct ScriptedLine {
    std::u16string text;
    int number;
    bool narrow = false;  // delivered in the ANSI code page
    LONGLONG offset = 0;
};

// Delivers its lines, then endResult for ever (with the line number endNumber). A negative failResult
// is answered by the first call instead of a line, once.
class ScriptedInterpreter final : public INTERNAL_IFC::IDataInterpreter {
public:
    explicit ScriptedInterpreter(std::vector<ScriptedLine> lines) : lines_(std::move(lines)) {}

    HRESULT Open(const CStringW& path) override
    {
        openedPath = path;
        next_ = 0;
        return openResult;
    }
    HRESULT Close() override
    {
        ++closeCalls;
        return S_OK;
    }
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        ++readCalls;
        if (FAILED(failResult)) {
            const HRESULT hr = failResult;
            failResult = S_OK;
            return hr;
        }
        CStringX& record = line->TextRecord();
        if (next_ >= lines_.size()) {
            record.SetWideText(u"", 0);
            line->SetLineNumber(endNumber);
            return endResult;
        }
        const ScriptedLine& scripted = lines_[next_++];
        if (scripted.narrow) {
            const std::string narrow(scripted.text.begin(), scripted.text.end());
            record.SetNarrowText(narrow.data(), static_cast<int>(narrow.size()));
        } else {
            record.SetWideText(scripted.text.data(), static_cast<int>(scripted.text.size()));
        }
        line->SetLineNumber(scripted.number);
        line->SetOffset(scripted.offset);
        return S_OK;
    }
    bool ShouldKeepText() override { return true; }
    bool ShouldReadAllLines() override { return false; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return nullptr; }

    CStringW openedPath;
    HRESULT openResult = S_OK;
    HRESULT endResult = INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
    HRESULT failResult = S_OK;
    int endNumber = 0;
    int readCalls = 0;
    int closeCalls = 0;

private:
    std::vector<ScriptedLine> lines_;
    size_t next_ = 0;
};

// The names of the files now in the stream library's temporary folder.
inline std::vector<std::string> TempFolderFiles()
{
    std::u16string folder;
    std::string posix;
    std::vector<std::string> names;
    if (FAILED(SPOOLKIT::GetQKWTempPath(&folder)) || !WindowsPathToPosix(folder, &posix))
        return {"<no temporary folder>"};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(posix, error))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace toolstest
