/*
 * Turns the exception in flight into an HRESULT and a report on an error display. It rethrows the
 * exception to learn its type, builds the text for that type and passes both to the display, using
 * the host's log when no display was given. A failure while reporting is swallowed, so the caller
 * still gets a code.
 */
#include "Wordmill/frame/Boundary.h"

#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/ErrorText.h"
#include "Wordmill/frame/Log.h"
#include "platform/ClassLib.h"
#include "platform/ComError.h"

namespace {

constexpr const char16_t* kLibraryErrorTitle = u"Application Error";
constexpr const char16_t* kFrameworkErrorTitle = u"Application - Framework Error";
constexpr const char16_t* kStdErrorTitle = u"Application - STL Error";
constexpr const char16_t* kComErrorTitle = u"Application - COM Error";
constexpr const char16_t* kUnexpectedErrorTitle = u"Application - Unexpected Error";
constexpr const char* kStdErrorLabel = "std::exception";
constexpr const char16_t* kComErrorLabel = u"_com_error";
constexpr const char16_t* kUnexpectedErrorText = u"Unexpected error";

// A source is named by its file name, as a drive path was; the folders of the build say nothing.
std::u16string SourceNameOf(const char* sourceFile)
{
    if (!sourceFile)
        return {};
    // "Wordmill/frame/Boundary.cpp" gives "Boundary.cpp"; a name without a slash is used whole.
    const char* slash = std::strrchr(sourceFile, '/');
    const char* name = slash ? slash + 1 : sourceFile;
    return std::u16string(name, name + std::strlen(name));
}

}  // namespace

HRESULT ReportCurrentException(IDisplayErr* display, const char* sourceFile, int line) noexcept
{
    // The answer if something throws before the exception has been identified, such as the log
    // lookup.
    HRESULT hr = kUnexpectedError;
    try {
        // Declared outside the branch so that the log and the display over it live until the
        // report is done.
        std::shared_ptr<INTERNAL_IFC::ILog> log;
        std::optional<CDisplayToLog> logDisplay;
        if (!display) {
            log = GetLog();
            display = &logDisplay.emplace(log.get());
        }
        const std::u16string source = SourceNameOf(sourceFile);
        // Reports a failure that was not a library exception under a new one that carries the text.
        const auto reportNew = [&](HRESULT code, const std::u16string& text, const char16_t* title) {
            // Stored before displaying, so that a display that throws does not lose the code.
            hr = code;
            display->Display(CCP_Exception(code, text), text, title);
            return hr;
        };
        try {
            // Rethrows the exception being handled; with none in flight this would end the
            // process, hence the rule that callers are inside a catch clause. The handlers are
            // tried in order and the first that fits wins.
            throw;
        } catch (const CCP_Exception& e) {
            hr = e.GetHResult();
            display->Display(e, BuildErrorText(display->IsInteractive(), source, e), kLibraryErrorTitle);
            return hr;
        } catch (const CException& e) {
            return reportNew(kFrameworkError, BuildFrameworkErrorText(e, source, line), kFrameworkErrorTitle);
        } catch (const std::exception& e) {
            return reportNew(kStdLibraryError, BuildStdErrorText(e.what(), kStdErrorLabel, source, line),
                             kStdErrorTitle);
        } catch (const _com_error& e) {
            // A COM error keeps its own HRESULT, unlike the framework and standard ones, which get
            // a fixed code.
            return reportNew(e.Error(), BuildOtherErrorText(e.Description(), kComErrorLabel, source, line),
                             kComErrorTitle);
        } catch (...) {
            return reportNew(kUnexpectedError, BuildOtherErrorText(kUnexpectedErrorText, u"", source, line),
                             kUnexpectedErrorTitle);
        }
    } catch (...) {
        // Reporting failed (no memory for the text, a log that throws): the failure is still answered.
        return hr;
    }
}
