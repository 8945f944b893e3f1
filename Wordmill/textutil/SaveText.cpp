/*
 * Encodes text with the encoder chosen at construction and writes the bytes to the stream of each
 * call. Saving writes the byte order mark and then the text; appending writes the text alone, so
 * it can continue what an earlier save began. Both end in WriteEncoded, run inside Boundary.
 */
#include "Wordmill/textutil/SaveText.h"

#include <vector>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/textutil/OutputEncoding.h"
#include "wordmill/Error.h"
#include "wordmill/Stream.h"

using namespace INTERNAL_IFC;

CSaveText::CSaveText(int encoding) : encoder_(OUTPUTENCODING::MakeOutputEncoder(encoding)) {}

HRESULT CSaveText::SaveString(IQKStream* stream, const CStringW& text)
{
    return Save(stream, text.GetString(), text.GetLength());
}

HRESULT CSaveText::SaveWString(IQKStream* stream, const std::u16string& text)
{
    return Save(stream, text.c_str(), static_cast<int>(text.size()));
}

HRESULT CSaveText::Save(IQKStream* stream, const WCHAR* text, int length)
{
    return Boundary(__FILE__, [&] {
        CheckEncoder();
        CheckArguments(stream, text, length);
        const std::vector<unsigned char> bom = encoder_->GetBOM();
        if (!bom.empty())
            WM_THROW_IF_FAILED(stream->Write(bom.data(), static_cast<int>(bom.size()), nullptr), u"Writing BOM");
        const HRESULT hr = WriteEncoded(*stream, text, length);
        // Thrown so that a failed write passes through Boundary, unlike in AppendText.
        WM_THROW_IF_FAILED(hr, u"Writing out text");
        return hr;
    });
}

HRESULT CSaveText::Append(IQKStream* stream, const std::u16string& text)
{
    return AppendText(stream, text.c_str(), static_cast<int>(text.size()));
}

HRESULT CSaveText::AppendString(IQKStream* stream, const CStringW& text)
{
    return AppendText(stream, text.GetString(), text.GetLength());
}

HRESULT CSaveText::AppendText(IQKStream* stream, const WCHAR* text, int length)
{
    // Answered before Boundary is entered, so missing input throws nothing here.
    if (!encoder_ || !stream || (!text && length > 0))
        return kMissingInput;
    // Only a failed conversion is caught and logged here: the stream's own result is the caller's.
    HRESULT written = S_OK;
    const HRESULT hr = Boundary(__FILE__, [&] { written = WriteEncoded(*stream, text, length); });
    // A failed conversion leaves written at S_OK, so hr has to be looked at first.
    return FAILED(hr) ? hr : written;
}

HRESULT CSaveText::WriteEncoded(IQKStream& stream, const WCHAR* text, int length)
{
    CheckEncoder();
    // Saving an empty text therefore writes the mark alone, if the encoding has one.
    if (length < 1)
        return S_OK;
    std::vector<unsigned char> bytes;
    encoder_->Encode(text, length, bytes);
    if (bytes.empty())
        return S_OK;
    return stream.Write(bytes.data(), static_cast<int>(bytes.size()), nullptr);
}

void CSaveText::CheckEncoder() const
{
    if (!encoder_)
        WM_THROW_IF_FAILED(kMissingInput, u"Checking for an output encoder");
}

void CSaveText::CheckArguments(const IQKStream* stream, const WCHAR* text, int length)
{
    // A null text is accepted when the length is zero.
    if (!stream || (!text && length > 0))
        WM_THROW_IF_FAILED(kMissingInput, u"Checking for a stream and a text");
}
