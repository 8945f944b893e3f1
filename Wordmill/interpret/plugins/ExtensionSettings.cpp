/*
 * Reads plug-in options from the host's settings store and passes them to a newly made plug-in.
 * Each setting has an optional interface of its own: the plug-in is asked for it, and the setting
 * is skipped when it is not offered. Initialization goes first, then the settings that depend on a
 * store being present, then the build date. The answer to the latest call is carried through all
 * the steps and becomes the result, while a negative one ends the sequence with an exception.
 */
#include "ExtensionSettings.h"

#include "Prefhold.h"
#include "platform/Time.h"
#include "wordmill/Error.h"
#include "wordmill/PlugIn.h"

namespace {

inline constexpr char16_t kOptionsSection[] = u"Options";
inline constexpr char16_t kOcrPdfWithTextKey[] = u"OCRPDFWithText";
inline constexpr char16_t kAddMsgBodyAttachKey[] = u"AddMsgBodyAttach";
inline constexpr char16_t kExtractEmbeddedObjectsKey[] = u"ExtractEmbeddedObjects";
inline constexpr char16_t kSearchTrackedChangesKey[] = u"SearchTrackedChanges";
inline constexpr char16_t kExtractLegacyMethodKey[] = u"ExtractLegacyMethod";
inline constexpr char16_t kIncParentMsgNameKey[] = u"IncParentMsgName";
inline constexpr char16_t kSearchEmailAttachmentsKey[] = u"SearchEmailAttachments";
inline constexpr char16_t kEmailStripHtmlKey[] = u"EmailStripHTML";

// The fields run year, month, weekday, day, so the 0 is the weekday and the 1 after it is the day
// of the month.
inline constexpr SYSTEMTIME kBuildDay = {2019, 12, 0, 1, 0, 0, 0, 0};
// The automation date of 0100-01-01 less a day: no real build date.
inline constexpr DATE kNoBuildDate = -657435.0;

// The conversion reports failure by returning zero; the fallback is then returned explicitly,
// whatever the call left in date.
DATE MakeBuildDate()
{
    DATE date = kNoBuildDate;
    return SystemTimeToVariantTime(&kBuildDay, &date) ? date : kNoBuildDate;
}

// Computed during static initialization. Code that runs in another source's static initializers
// may come earlier and would then read 0.
const DATE theBuildDate = MakeBuildDate();

// VARIANT_TRUE is -1, not 1, so a bool must be mapped and not merely cast for a plug-in that
// compares with VARIANT_TRUE.
VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Calls the setting on the plug-in when it offers the interface; a negative answer is thrown.
template <typename Setting, typename Call>
void Send(IUnknown& plugIn, const WCHAR* context, HRESULT* lastCall, Call&& call)
{
    // A plug-in without the interface is no error: the function returns early and *lastCall keeps
    // the answer of the step before.
    CComPtr<Setting> setting;
    if (FAILED(setting.QueryFrom(&plugIn)) || !setting)
        return;
    *lastCall = call(*setting);
    // Only negative answers throw. A success code such as S_FALSE passes and stays in *lastCall.
    WM_THROW_IF_FAILED(*lastCall, context);
}

}  // namespace

CExtensionSettings::CExtensionSettings(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store) : store_(std::move(store))
{
    // With a blank store in place the getters need no null check, and each one falls back to its
    // own default.
    if (!store_)
        WM_THROW_IF_FAILED(PREFHOLD::CreateBlankConfigDataMgr(&store_), u"Creating blank settings");
}

bool CExtensionSettings::Read(const std::u16string& key, bool defaultValue)
{
    return store_->GetBool(kOptionsSection, key, defaultValue);
}

bool CExtensionSettings::GetOCRPDFWithText()
{
    return Read(kOcrPdfWithTextKey, false);
}
bool CExtensionSettings::GetAddMsgBodyAttach()
{
    return Read(kAddMsgBodyAttachKey, false);
}
bool CExtensionSettings::GetExtractEmbeddedObjects()
{
    // On by default, as is the search of tracked changes; the other options here are off unless
    // the store says otherwise.
    return Read(kExtractEmbeddedObjectsKey, true);
}
bool CExtensionSettings::GetSearchTrackedChanges()
{
    return Read(kSearchTrackedChangesKey, true);
}
bool CExtensionSettings::GetExtractLegacyMethod(const CStringW& extension)
{
    // The extension is appended without a separator or a change of case: "doc" reads
    // "ExtractLegacyMethoddoc".
    return Read(kExtractLegacyMethodKey + extension.str(), false);
}
bool CExtensionSettings::GetIncParentMsgName()
{
    return Read(kIncParentMsgNameKey, false);
}
bool CExtensionSettings::GetSearchEmailAttachments()
{
    return Read(kSearchEmailAttachmentsKey, false);
}
bool CExtensionSettings::GetEmailStripHTML()
{
    return Read(kEmailStripHtmlKey, false);
}

// Packs six of the options into one word. With a blank store only the bits for embedded objects
// and tracked changes are set. The attachment and HTML options are not among them, as they are
// sent through interfaces of their own.
DWORD CExtensionSettings::GetExtractOptions(const CStringW& extension)
{
    DWORD bits = 0;
    const auto set = [&bits](bool on, DWORD bit) {
        if (on)
            bits |= bit;
    };
    set(GetOCRPDFWithText(), kExtractOcrPdfWithText);
    set(GetAddMsgBodyAttach(), kExtractAddMsgBodyAttach);
    set(GetExtractEmbeddedObjects(), kExtractEmbeddedObjects);
    set(GetSearchTrackedChanges(), kExtractSearchTrackedChanges);
    set(GetExtractLegacyMethod(extension), kExtractLegacyMethod);
    set(GetIncParentMsgName(), kExtractIncParentMsgName);
    return bits;
}

DATE GetExtensionBuildDate()
{
    return theBuildDate;
}

HRESULT SendExtensionSettings(IUnknown& plugIn, INTERNAL_IFC::IExtensionRegistrationData& registration,
                              const CStringW& extension, HRESULT lastCall)
{
    Send<IExtInitialize>(plugIn, u"Initializing interpreter", &lastCall, [](IExtInitialize& setting) {
        // Initialize hands back a string that nobody reads; the CComBSTR takes ownership and frees
        // it when the lambda ends.
        CComBSTR unread;
        return setting.Initialize(unread.Receive());
    });
    // The store gates the whole block, so without one the setup information and the registration
    // XML are not sent either, though they come from the registration.
    if (const auto store = registration.GetConfigDataMgr()) {
        CExtensionSettings settings(store);
        Send<IExtAttachmentSetting>(plugIn, u"Set attachment setting on interpreter", &lastCall, [&](auto& setting) {
            return setting.SetSearchAttachments(ToVariantBool(settings.GetSearchEmailAttachments()));
        });
        Send<IExtStripHtmlSetting>(plugIn, u"Set strip html setting on interpreter", &lastCall, [&](auto& setting) {
            return setting.SetStripHtml(ToVariantBool(settings.GetEmailStripHTML()));
        });
        Send<IExtExtractOptions>(plugIn, u"Set extract options on extension", &lastCall, [&](auto& setting) {
            return setting.SetExtractOptions(settings.GetExtractOptions(extension));
        });
        Send<IExtSetupInfo>(plugIn, u"Set the setup info on the extension", &lastCall, [&](auto& setting) {
            const CComBSTR info(registration.GetSetupInfo().view());
            return setting.SetSetupInfo(info.get());
        });
        Send<IExtRegistrationXml>(plugIn, u"Passed the full XML info to the extension", &lastCall, [&](auto& setting) {
            // Without a record the plug-in still gets the call, with an empty text.
            const auto record = registration.GetConfigRecord();
            const CComBSTR xml(record ? record->ToXml() : std::u16string());
            return setting.SetRegistrationXml(xml.get());
        });
    }
    // Outside the block above, so a plug-in that offers the interface learns the build date even
    // without a store.
    Send<IExtBuildDate>(plugIn, u"Sending the build date", &lastCall,
                        [](IExtBuildDate& setting) { return setting.SetBuildDate(GetExtensionBuildDate()); });
    // If Initialize answered S_FALSE and no later interface was offered, S_FALSE is returned; a
    // later S_OK would replace it.
    return lastCall;
}
