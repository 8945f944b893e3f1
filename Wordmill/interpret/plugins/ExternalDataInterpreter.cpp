/*
 * Reads a file through a line-interpreter plug-in and merges its pieces of text into lines. A
 * small queue holds what has been read ahead: it is filled until a second entry shows that the
 * first is complete, and the first is then handed out. The end of the text is remembered with the
 * plug-in's answer and reported once the queue is empty. Open does not clear this state, so Close
 * must come between two files.
 */
#include "ExternalDataInterpreter.h"

#include <algorithm>
#include <limits>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "wordmill/SearchLine.h"

CExternalDataInterpreter::CExternalDataInterpreter(CComPtr<IExtDataInterpreter> plugIn,
                                                   std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config,
                                                   std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info,
                                                   bool keepText)
    : plugIn_(std::move(plugIn)), info_(std::move(info)), config_(std::move(config)), keepText_(keepText)
{
    // The newer interface is optional; plugIn2_ stays empty without it, and reading then uses the
    // older call.
    if (plugIn_)
        plugIn2_.QueryFrom(plugIn_.get());
}

CExternalDataInterpreter::~CExternalDataInterpreter()
{
    if (!plugIn_)
        return;
    // Sent whether or not a file is open, and before Uninitialize; the references are released
    // only after this body, when the members are destroyed.
    plugIn_->Close();
    CComPtr<IExtInitialize> initialize;
    if (SUCCEEDED(initialize.QueryFrom(plugIn_.get())) && initialize)
        initialize->Uninitialize();
}

HRESULT CExternalDataInterpreter::Open(const CStringW& path)
{
    if (!plugIn_)
        return kNoInterpreter;
    return Boundary(__FILE__, [&] {
        const CComBSTR text(path.view());
        const HRESULT hr = plugIn_->Open(text.get());
        open_ = SUCCEEDED(hr);
        return hr;
    });
}

HRESULT CExternalDataInterpreter::Close()
{
    if (!plugIn_)
        return kNoInterpreter;
    const HRESULT hr = plugIn_->Close();
    open_ = false;
    ended_ = false;
    endResult_ = S_OK;
    pieces_.clear();
    return hr;
}

bool CExternalDataInterpreter::LoadNextLine(CLoadLine* piece)
{
    // A negative maximum counts as 0, which keeps non-empty pieces apart; without a configuration
    // there is no limit.
    const size_t maxLength =
        config_ ? static_cast<size_t>(std::max(config_->GetMaxLineLength(), 0)) : std::numeric_limits<size_t>::max();
    // Kept over the calls of one fill, as a plug-in that leaves a number alone means the one before.
    LONG altLineNumber = kNoAltLineNumber;
    LONG lineNumber = -1;
    while (pieces_.size() < 2 && !ended_) {
        CComBSTR text;
        const HRESULT hr = plugIn2_ ? plugIn2_->GetNextLine(text.Receive(), &altLineNumber, &lineNumber)
                                    : plugIn_->GetNextLine(text.Receive(), &lineNumber);
        // Any answer but S_OK ends the text, S_FALSE and failures alike, and ended_ keeps the
        // plug-in from being asked again. Lines already queued are still delivered before the
        // answer is reported.
        if (hr != S_OK) {
            ended_ = true;
            endResult_ = hr;
            break;
        }
        const std::u16string_view added = text.view();
        // With a maximum of 10, a piece of 3 characters after 8 of the same line starts a new
        // entry with the same number, since 11 is too long. A single piece over the maximum is not
        // cut. A joined line keeps the alternative number of its first piece.
        if (!pieces_.empty() && pieces_.back().lineNumber == lineNumber &&
            static_cast<size_t>(pieces_.back().text.GetLength()) + added.size() <= maxLength)
            pieces_.back().text.str().append(added);
        else
            pieces_.push_back({CStringW(added), altLineNumber, lineNumber});
    }
    if (pieces_.empty())
        return false;
    *piece = std::move(pieces_.front());
    pieces_.pop_front();
    return true;
}

HRESULT CExternalDataInterpreter::GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    if (!plugIn_)
        return kNoInterpreter;
    return Boundary(__FILE__, [&] {
        CStringX& record = line->TextRecord();
        CLoadLine piece;
        if (!LoadNextLine(&piece)) {
            record.SetNarrowText(std::string_view());
            return endResult_;
        }
        record.SetWideText(piece.text);
        line->SetLineNumber(piece.lineNumber);
        // A negative number means the plug-in gave none, so the line's own value is left alone.
        if (piece.altLineNumber >= 0)
            line->SetAltLineNumber(piece.altLineNumber);
        return S_OK;
    });
}
