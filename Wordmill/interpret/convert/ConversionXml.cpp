#include "ConversionXml.h"

#include "common/CharConv.h"
#include "common/StringUtil.h"

std::u16string GetChildText(const tinyxml2::XMLElement& parent, const char* name)
{
    const tinyxml2::XMLElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    if (!text)
        return {};
    std::u16string wide = Utf8ToWString(text);
    XmlUnescape(wide);
    return wide;
}

std::u16string GetAttributeText(const tinyxml2::XMLElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? Utf8ToWString(value) : std::u16string();
}
