#include "DataInterpreterConfig.h"

#include "DataTranslator.h"

CDataInterpreterConfig::CDataInterpreterConfig(int translationOptions, bool sevenBit, int maxLineLength, bool option4,
                                               bool option5, const ItemCacheMaker& itemCacheMaker)
    : translationOptions_(translationOptions),
      maxLineLength_(maxLineLength),
      sevenBit_(sevenBit),
      option4_(option4),
      option5_(option5),
      itemCacheMaker_(itemCacheMaker)
{
}

void CDataInterpreterConfig::SetUtf8Detection(int headerSize, int minSequences)
{
    utf8HeaderSize_ = headerSize;
    utf8MinSequences_ = minSequences;
}

std::shared_ptr<INTERNAL_IFC::IItemCache> CDataInterpreterConfig::GetItemCache()
{
    std::call_once(itemCacheMade_, [this] {
        if (itemCacheMaker_)
            itemCache_ = itemCacheMaker_();
    });
    return itemCache_;
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> MakeDefaultInterpreterConfig()
{
    return MakeDefaultInterpreterConfig(kDefaultTranslationOptions);
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> MakeDefaultInterpreterConfig(int translationOptions)
{
    constexpr bool kSevenBit = false;
    constexpr bool kOpenFlag = true;
    constexpr bool kShareCoreInterpreters = false;
    return std::make_shared<CDataInterpreterConfig>(translationOptions, kSevenBit, kDefaultMaxLineLength, kOpenFlag,
                                                    kShareCoreInterpreters, ItemCacheMaker());
}
