/*
 * Turns a registration into a ready plug-in object, and the type text of a configuration record
 * into an interpreter kind. Creation runs in a fixed order: make the object, ask it for the wanted
 * interface, send it its settings, and only then hand the reference to the caller. A failing step
 * throws, so the output pointer is written only after all of them have succeeded.
 */
#include "ExtensionFactory.h"

#include "ExtensionSettings.h"
#include "LibraryMgr.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/Log.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"

namespace {

inline constexpr WCHAR kExtensionFailedFormat[] =
    u"Extension %s (*.%s) could not be loaded. Ignoring for rest of session.";
inline constexpr char16_t kTextConverterType[] = u"textconverter";
inline constexpr char16_t kTextInterpreterType[] = u"textinterpreter";
inline constexpr char16_t kDefaultInterpreterType[] = u"defaultinterpreter";

}  // namespace

// The markers are looked for as case-sensitive substrings and the first hit wins, so a text with
// both "textconverter" and "textinterpreter" counts as a converter. A missing record or an unknown
// text gives the plain plug-in kind.
int InterpreterKindOfRecord(const std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>& record)
{
    if (!record)
        return INTERNAL_IFC::kInterpreterPlugIn;
    const std::u16string type = record->GetType();
    if (type.find(kTextConverterType) != std::u16string::npos)
        return INTERNAL_IFC::kInterpreterTextConverter;
    if (type.find(kTextInterpreterType) != std::u16string::npos)
        return INTERNAL_IFC::kInterpreterTextInterpreter;
    if (type.find(kDefaultInterpreterType) != std::u16string::npos)
        return INTERNAL_IFC::kInterpreterDefaultPlugIn;
    return INTERNAL_IFC::kInterpreterPlugIn;
}

HRESULT CreateExtensionObject(INTERNAL_IFC::IExtensionRegistrationData& registration, const CStringW& extension,
                              REFIID iid, void** plugIn)
{
    CComPtr<IUnknown> object;
    // The library takes precedence: when one is named the ProgID is not tried, even if the library
    // fails.
    if (registration.HasLibrary())
        WM_THROW_IF_FAILED(CreateLibraryExtension(registration, object.Receive()), u"Creating Extension using library");
    else if (registration.HasProgID())
        WM_THROW_IF_FAILED(CreateComExtension(registration.GetProgID().str(), object.Receive()),
                           u"Creating Extension using COM");
    else
        WM_THROW_IF_FAILED(kMissingInput, u"Checking the extension names a library or a ProgID");
    if (!object)
        WM_THROW_IF_FAILED(kMissingInput, u"Checking the extension made an object");

    CComPtr<IUnknown> main;
    const HRESULT found = object->QueryInterface(iid, main.ReceiveVoid());
    WM_THROW_IF_FAILED(found, u"Querying for extension ifc");
    if (!main)
        WM_THROW_IF_FAILED(E_NOINTERFACE, u"Querying for extension ifc");
    // main still owns the reference here, so a throw while the settings are sent releases the
    // plug-in. The query's own success code is the answer when no setting is sent.
    const HRESULT last = SendExtensionSettings(*main, registration, extension, found);
    *plugIn = main.Detach();
    return last;
}

void ReportExtensionFailure(HRESULT hr, INTERNAL_IFC::IExtensionRegistrationData& registration,
                            const CStringW& extension)
{
    LogFailureMessage(hr, FormatString(kExtensionFailedFormat, registration.GetProgID(), extension).str());
}
