#include "Wordmill/frame/ResultItemWrapper.h"

INTERNAL_IFC::IContainerItemAttributes* CResultItemWrapper::GetAttributes()
{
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
    auto* attributes = GetAttributes();
    if (attributes && attributes->GetKind() != INTERNAL_IFC::kItemKindLocatedByParent)
        location += AttributeText(&INTERNAL_IFC::IContainerItemAttributes::GetLocationSuffix);
    return location;
}
