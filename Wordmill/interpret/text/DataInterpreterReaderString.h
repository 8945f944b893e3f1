#pragma once
// Readers over a text held in memory: CDataInterpreterReaderStringA over 8-bit text in the ANSI code
// page, CDataInterpreterReaderStringW over UTF-16. Positions and sizes count characters.

#include <memory>

#include "platform/CString.h"
#include "wordmill/DataInterpreter.h"

template <typename Char>
class CDataInterpreterReaderString : public INTERNAL_IFC::IDataInterpreterReader {
public:
    using String = CStringT<Char>;

    explicit CDataInterpreterReaderString(const String& text) : text_(text) {}

    // The last piece of the text comes with SEARCH_S_END_OF_INPUT; so does a read at the end.
    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override;
    HRESULT Close() override { return S_OK; }
    // Both seeks count characters. From the start or from the current position (by the low 32 bits of
    // offset); other origins leave the position. Never below 0; past the end, reads deliver nothing.
    HRESULT Seek(std::int64_t offset, int origin) override;
    HRESULT SeekChars(std::int64_t count, int origin) override { return Seek(count, origin); }
    std::int64_t GetPosition() override { return position_; }
    std::int64_t GetSize() override { return text_.GetLength(); }
    bool SupportsBinaryCheck() override { return false; }
    int GetCodePage() override;
    // The attached description, else a new record for text in memory.
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override;

    // The description of whatever produced the text.
    void SetInfo(std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info) { info_ = std::move(info); }

protected:
    String text_;

private:
    int position_ = 0;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info_;
};

extern template class CDataInterpreterReaderString<char>;
extern template class CDataInterpreterReaderString<WCHAR>;

class CDataInterpreterReaderStringA final : public CDataInterpreterReaderString<char>,
                                            public INTERNAL_IFC::IDataInterpreterReaderString {
public:
    using CDataInterpreterReaderString<char>::CDataInterpreterReaderString;
    // Stored in the ANSI code page; empty when the conversion fails.
    void SetString(const CStringW& text) override;
    CStringW GetString() override;
};

class CDataInterpreterReaderStringW final : public CDataInterpreterReaderString<WCHAR>,
                                            public INTERNAL_IFC::IDataInterpreterReaderString {
public:
    using CDataInterpreterReaderString<WCHAR>::CDataInterpreterReaderString;
    void SetString(const CStringW& text) override { text_ = text; }
    CStringW GetString() override { return text_; }
};
