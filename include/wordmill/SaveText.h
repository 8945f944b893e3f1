#pragma once
// Saving wide text to a byte stream in one of the output encodings (OutputEncoding.h). A save writes
// the encoding's byte-order mark and then the text; an append writes the text alone, so that pieces
// can follow an earlier save without a second mark.
//
// Ownership: savers are handed out as std::shared_ptr. Streams are borrowed for the call only.
// Threads: a saver holds nothing but its stateless encoder and may be used from any thread; writes to
// one stream from several threads must be ordered by the caller.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IQKStream;

class ISaveText {
public:
    virtual ~ISaveText() = default;
    virtual HRESULT SaveString(IQKStream* stream, const CStringW& text) = 0;
    virtual HRESULT SaveWString(IQKStream* stream, const std::u16string& text) = 0;
    // The mark, then length UTF-16 units of text, each with one write. The stream's result of the
    // text write is returned (S_OK when there was no text); every failure is logged and returned.
    virtual HRESULT Save(IQKStream* stream, const WCHAR* text, int length) = 0;
    // The encoded text alone, with one write (none for an empty text); the stream's result is returned
    // without a report. A failed conversion writes nothing and is logged and returned.
    virtual HRESULT Append(IQKStream* stream, const std::u16string& text) = 0;
    virtual HRESULT AppendString(IQKStream* stream, const CStringW& text) = 0;
};

}  // namespace INTERNAL_IFC
