#pragma once
// The text saver (SaveText.h of the public headers): an encoder chosen once, writing to whatever
// stream each call names.

#include <memory>

#include "wordmill/OutputEncoding.h"
#include "wordmill/SaveText.h"

class CSaveText final : public INTERNAL_IFC::ISaveText {
public:
    // An encoding id of OUTPUTENCODING; any other id gives a saver that writes nothing and answers
    // kMissingInput, as does a call without a stream, or without a text but with a length.
    explicit CSaveText(int encoding);

    HRESULT SaveString(INTERNAL_IFC::IQKStream* stream, const CStringW& text) override;
    HRESULT SaveWString(INTERNAL_IFC::IQKStream* stream, const std::u16string& text) override;
    HRESULT Save(INTERNAL_IFC::IQKStream* stream, const WCHAR* text, int length) override;
    HRESULT Append(INTERNAL_IFC::IQKStream* stream, const std::u16string& text) override;
    HRESULT AppendString(INTERNAL_IFC::IQKStream* stream, const CStringW& text) override;

private:
    // Throws CCP_Exception when the saver has no encoder or the conversion fails.
    HRESULT WriteEncoded(INTERNAL_IFC::IQKStream& stream, const WCHAR* text, int length);
    HRESULT AppendText(INTERNAL_IFC::IQKStream* stream, const WCHAR* text, int length);
    void CheckEncoder() const;
    static void CheckArguments(const INTERNAL_IFC::IQKStream* stream, const WCHAR* text, int length);

    std::shared_ptr<INTERNAL_IFC::IOutputEncoding> encoder_;
};
