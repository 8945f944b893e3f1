/*
 * Puts a name ahead of an inner interpreter's lines by reading the first inner line early, saving
 * a clone and overwriting the caller's record. Two flags and the saved line hold the state, which
 * moves from ReadFirstLine to the saved line and then to plain forwarding.
 */
#include "Wordmill/interpret/text/IncludeFilenameInterpreter.h"

#include "Wordmill/frame/Boundary.h"
#include "common/CharConv.h"
#include "wordmill/Error.h"
#include "wordmill/TextLine.h"

using namespace INTERNAL_IFC;

CIncludeFilenameInterpreter::CIncludeFilenameInterpreter(const CStringW& name, std::shared_ptr<IDataInterpreter> inner)
    : CDataInterpreterWrapper(std::move(inner)), name_(name)
{
}

HRESULT CIncludeFilenameInterpreter::GetNextLine(const std::shared_ptr<ISearchLine>& line)
{
    if (passingThrough_)
        return CDataInterpreterWrapper::GetNextLine(line);
    if (!firstLineRead_)
        return Boundary(__FILE__, [&] { return ReadFirstLine(line); });
    // The inner text ended at its first read; passingThrough_ stays false, so later calls end here
    // too.
    if (!savedLine_)
        return SEARCH_S_END_OF_INPUT;
    line->CopyFrom(savedLine_);
    savedLine_.reset();
    passingThrough_ = true;
    return S_OK;
}

HRESULT CIncludeFilenameInterpreter::ReadFirstLine(const std::shared_ptr<ISearchLine>& line)
{
    const HRESULT hr = CDataInterpreterWrapper::GetNextLine(line);
    WM_THROW_IF_FAILED(hr, u"Getting first line for caching");
    CStringX& record = line->TextRecord();
    if (hr == S_OK)
        savedLine_ = line->Clone();
    else
        record.SetWideText(name_.GetString(), name_.GetLength());
    line->SetLineNumber(kFileNameLineNumber);
    if (record.GetCodePage() == CStringX::kAnsiCodePage) {
        const CStringA narrowName = WideToMultiByte(name_);
        record.SetNarrowText(narrowName.GetString(), narrowName.GetLength());
    } else {
        record.SetWideText(name_.GetString(), name_.GetLength());
    }
    // Set last, so that a throw above leaves the first read still to be done.
    firstLineRead_ = true;
    return S_OK;
}
