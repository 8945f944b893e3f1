#include "LibraryErrors.h"

#include <memory>

#include "Prefhold.h"
#include "Text.h"

void OnLibraryError(const std::u16string& text);

namespace {

// The host log's form of a failure: the first line tells what failed, after this prefix; a failure
// that was no library exception ends that line with the label of its kind.
constexpr std::u16string_view kLogErrorPrefix = u"ERROR: ";
constexpr std::u16string_view kStdErrorLabel = u" std::exception";
// Stands for an error the library logged without a text.
constexpr char16_t kUntold[] = u"the library failed";
// A message to the user is one line; the trace of a failed step has several.
constexpr std::u16string_view kLineBreaks = u"\r\n";

thread_local CErrorCapture* t_capture = nullptr;

void OnLog(const PREFHOLD::LogEntry& entry)
{
    if (entry.kind == PREFHOLD::LogEntryKind::Error)
        OnLibraryError(entry.text);
}

}  // namespace

void OnLibraryError(const std::u16string& text)
{
    CErrorCapture* const capture = t_capture;
    if (!capture)
        return;
    if (capture->first_.empty())
        capture->first_ = text.empty() ? std::u16string(kUntold) : text;
    const bool trace = text.substr(0, kLogErrorPrefix.size()) == kLogErrorPrefix;
    if (!text.empty() && !trace && text.find_first_of(kLineBreaks) == std::u16string::npos)
        capture->messages_.push_back(Narrow(text));
}

void CaptureLibraryErrors()
{
    std::shared_ptr<RES::ILanguageMgr> language;
    const auto global = PREFHOLD::GetGlobalMgr(&language);
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    if (global)
        global->GetMgr(&service, INTERNAL_IFC::kLogMgrId);
    std::shared_ptr<INTERNAL_IFC::ILog> log;
    if (const auto logMgr = std::dynamic_pointer_cast<INTERNAL_IFC::ILogMgr>(service))
        logMgr->GetLog(&log);
    if (const auto hostLog = std::dynamic_pointer_cast<PREFHOLD::IHostLog>(log))
        hostLog->SetSink(OnLog);
}

CErrorCapture::CErrorCapture() : outer_(t_capture)
{
    t_capture = this;
}

CErrorCapture::~CErrorCapture()
{
    t_capture = outer_;
}

std::string CErrorCapture::Reason() const
{
    return PlainLine(first_);
}

std::string PlainLine(std::u16string_view text)
{
    text = text.substr(0, text.find_first_of(u"\r\n"));
    if (text.substr(0, kLogErrorPrefix.size()) == kLogErrorPrefix)
        text.remove_prefix(kLogErrorPrefix.size());
    if (text.size() >= kStdErrorLabel.size() && text.substr(text.size() - kStdErrorLabel.size()) == kStdErrorLabel)
        text.remove_suffix(kStdErrorLabel.size());
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return Narrow(text);
}
