#pragma once
// A short-lived view over one host item that fetches the item's attribute view and its parent once, on
// first use, keeps them, and composes the texts the library asks of items. The wrapper shares the item
// with its caller; it reflects the item as it was when first asked. One thread uses a wrapper.
//
// An item that offers no attribute view or no parent (or an empty item) gives empty texts and is no
// folder.

#include <memory>

#include "platform/CString.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/FileTypeList.h"
#include "wordmill/ItemNotification.h"

// The hit count of an item that has neither found lines nor a cached hit count.
inline constexpr int kUnknownHitCount = -1;
// The notification texts of an item without notification, and the severity of an unknown type.
inline constexpr const WCHAR* kUnknownNotificationText = u"Unknown";

class CResultItemWrapper final {
public:
    explicit CResultItemWrapper(const std::shared_ptr<INTERNAL_IFC::IContainerItem>& item) : item_(item) {}

    bool IsFolder();
    CStringW GetName();
    // Fetched from the item the first time, the kept copy afterwards; may be empty.
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent();
    // The parent's folder text.
    CStringW GetFolder();
    // The folder text followed directly by the name: no separator is put between them.
    CStringW GetFullPath();
    CStringW GetDisplayName();
    // The parent's path followed by the item's location suffix, unless the item's kind says the parent's
    // path alone.
    CStringW GetLocation();

    // The attribute view; null when the item offers none.
    INTERNAL_IFC::IContainerItemAttributes* GetAttributes();

    // The file view; null when the item is no file.
    INTERNAL_IFC::IContainerFile* GetContainerFile();
    // The hits of the item's found lines; without found lines the cache's hit-count property; else
    // kUnknownHitCount.
    int GetHitCount();
    // The type column's text: the host's text for a folder, else the file type list's description of
    // the display name's extension.
    CStringW GetTypeText(INTERNAL_IFC::IFileTypeList& types);
    // The notification of the item's content search, fetched once; empty when there is none.
    std::shared_ptr<INTERNAL_IFC::IItemNotification> GetNotification();
    // The notification's texts; kUnknownNotificationText without notification. The severity is the
    // host's text for the notification's type.
    CStringW GetNotificationMessage();
    CStringW GetNotificationDetails();
    CStringW GetNotificationSeverityText();

private:
    CStringW ParentText(void (INTERNAL_IFC::IContainerParent::*read)(CStringW*));
    CStringW AttributeText(void (INTERNAL_IFC::IContainerItemAttributes::*read)(CStringW*));

    std::shared_ptr<INTERNAL_IFC::IContainerParent> parent_;
    std::shared_ptr<INTERNAL_IFC::IContainerItem> item_;
    INTERNAL_IFC::IContainerItemAttributes* attributes_ = nullptr;  // a view of item_, not owned
    bool parentFetched_ = false;
    bool attributesCast_ = false;
    std::shared_ptr<INTERNAL_IFC::IItemNotification> notification_;
    INTERNAL_IFC::IContainerFile* file_ = nullptr;  // a view of item_, not owned
    bool fileCast_ = false;
    bool notificationFetched_ = false;
};
