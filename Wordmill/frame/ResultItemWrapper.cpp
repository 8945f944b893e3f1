/*
 * Reads names, paths, hit counts and notifications out of a host item through the interfaces it
 * happens to offer. GetAttributes, GetParent, GetContainerFile and GetNotification do their lookup
 * once and set a flag; the text methods build on them and give empty or fixed texts where a lookup
 * finds nothing. Hit counts and the texts themselves are not kept, so each call asks for them
 * again.
 */
#include "Wordmill/frame/ResultItemWrapper.h"

#include "LanguageIds.h"
#include "Wordmill/frame/LocalizedString.h"
#include "wordmill/ContainerItemCache.h"
#include "wordmill/LineList.h"
#include "wordmill/SearchContentStats.h"

INTERNAL_IFC::IContainerItemAttributes* CResultItemWrapper::GetAttributes()
{
    // The flag, not the pointer, marks the lookup as done, since null is a valid answer that need
    // not be looked up again. An empty item_ casts to null.
    if (!attributesCast_) {
        attributes_ = dynamic_cast<INTERNAL_IFC::IContainerItemAttributes*>(item_.get());
        attributesCast_ = true;
    }
    return attributes_;
}

std::shared_ptr<INTERNAL_IFC::IContainerParent> CResultItemWrapper::GetParent()
{
    if (!parentFetched_) {
        if (item_)
            parent_ = item_->GetParent();
        parentFetched_ = true;
    }
    return parent_;
}

// read names the getter to run on the parent, so its callers share one null check; the text stays
// empty without a parent.
CStringW CResultItemWrapper::ParentText(void (INTERNAL_IFC::IContainerParent::*read)(CStringW*))
{
    CStringW text;
    if (const auto parent = GetParent())
        ((*parent).*read)(&text);
    return text;
}

CStringW CResultItemWrapper::AttributeText(void (INTERNAL_IFC::IContainerItemAttributes::*read)(CStringW*))
{
    CStringW text;
    if (auto* attributes = GetAttributes())
        (attributes->*read)(&text);
    return text;
}

bool CResultItemWrapper::IsFolder()
{
    auto* attributes = GetAttributes();
    return attributes && attributes->IsFolder();
}

CStringW CResultItemWrapper::GetName()
{
    return AttributeText(&INTERNAL_IFC::IContainerItemAttributes::GetName);
}

CStringW CResultItemWrapper::GetFolder()
{
    return ParentText(&INTERNAL_IFC::IContainerParent::GetFolder);
}

CStringW CResultItemWrapper::GetFullPath()
{
    return GetFolder() + GetName();
}

CStringW CResultItemWrapper::GetDisplayName()
{
    return AttributeText(&INTERNAL_IFC::IContainerItemAttributes::GetDisplayName);
}

CStringW CResultItemWrapper::GetLocation()
{
    CStringW location = ParentText(&INTERNAL_IFC::IContainerParent::GetPath);
    // A missing attribute view also leaves the parent's path alone, without a suffix.
    auto* attributes = GetAttributes();
    if (attributes && attributes->GetKind() != INTERNAL_IFC::kItemKindLocatedByParent)
        location += AttributeText(&INTERNAL_IFC::IContainerItemAttributes::GetLocationSuffix);
    return location;
}

INTERNAL_IFC::IContainerFile* CResultItemWrapper::GetContainerFile()
{
    if (!fileCast_) {
        file_ = dynamic_cast<INTERNAL_IFC::IContainerFile*>(item_.get());
        fileCast_ = true;
    }
    return file_;
}

int CResultItemWrapper::GetHitCount()
{
    if (auto* file = GetContainerFile()) {
        // Found lines decide as soon as there is a list, even with 0 hits; the cached property is
        // asked only without one.
        std::shared_ptr<INTERNAL_IFC::ILineList> lines;
        file->GetHitData(&lines);
        if (lines)
            return lines->GetHitCount();
    }
    if (auto* cache = dynamic_cast<INTERNAL_IFC::IContainerItemCache*>(item_.get())) {
        if (const auto properties = cache->GetPropertyStore()) {
            // The start value stands when the store sets nothing: -1 becomes 4294967295 as 32
            // unsigned bits and -1 again as int.
            std::int64_t value = kUnknownHitCount;
            properties->GetValue(INTERNAL_IFC::kItemPropertyHitCount, &value);
            return static_cast<int>(static_cast<std::uint32_t>(value));
        }
    }
    return kUnknownHitCount;
}

CStringW CResultItemWrapper::GetTypeText(INTERNAL_IFC::IFileTypeList& types)
{
    // Folders are settled first, so the file type list is asked only about items that are not
    // folders.
    if (IsFolder())
        return GetLocalizedString(TextId::FolderType);
    return types.GetTypeDescription(GetDisplayName());
}

std::shared_ptr<INTERNAL_IFC::IItemNotification> CResultItemWrapper::GetNotification()
{
    if (!notificationFetched_) {
        if (auto* file = GetContainerFile()) {
            std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats;
            file->GetContentStats(&stats);
            if (stats)
                notification_ = stats->GetNotification();
        }
        // Set also when no file, statistics or notification was found, so a notification that
        // appears later is not seen by this wrapper.
        notificationFetched_ = true;
    }
    return notification_;
}

CStringW CResultItemWrapper::GetNotificationMessage()
{
    const auto notification = GetNotification();
    return notification ? notification->GetMessage() : CStringW(kUnknownNotificationText);
}

CStringW CResultItemWrapper::GetNotificationDetails()
{
    const auto notification = GetNotification();
    return notification ? notification->GetDetails() : CStringW(kUnknownNotificationText);
}

CStringW CResultItemWrapper::GetNotificationSeverityText()
{
    const auto notification = GetNotification();
    if (!notification)
        return kUnknownNotificationText;
    switch (notification->GetType()) {
        case INTERNAL_IFC::kNotificationNote:
            return GetLocalizedString(TextId::SeverityNote);
        case INTERNAL_IFC::kNotificationInformation:
            return GetLocalizedString(TextId::SeverityInformation);
        case INTERNAL_IFC::kNotificationError:
            return GetLocalizedString(TextId::SeverityError);
        // Types without a text of their own share the text used when there is no notification.
        default:
            return kUnknownNotificationText;
    }
}
