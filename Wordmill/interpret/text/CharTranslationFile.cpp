/*
 * Turns the XML text of the translation file into character pairs and passes them to the
 * process-wide list. Parsing ends before anything is published, so a throw never reaches the
 * replacement.
 */
#include "Wordmill/interpret/text/CharTranslationFile.h"

#include <tinyxml2.h>

#include "Wordmill/frame/ErrorCodes.h"
#include "common/CharConv.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"

namespace {

constexpr const char* kRootElement = "translate";
constexpr const char* kCharElement = "char";
constexpr const char* kFromAttribute = "from";
constexpr const char* kToAttribute = "to";

// The first UTF-16 unit of a UTF-8 attribute value; 0 when the value is missing or empty.
WCHAR FirstUnit(const char* utf8)
{
    if (!utf8 || !*utf8)
        return 0;
    // Only one unit is kept: "ab" gives 'a', and a character stored as a surrogate pair gives just
    // its high half.
    const std::u16string wide = Utf8ToWString(utf8);
    return wide.empty() ? 0 : wide.front();
}

}  // namespace

std::vector<CharTranslationPair> ParseCharTranslationText(const CStringW& text)
{
    const std::string utf8 = WideToMultiByteNoThrow(static_cast<int>(CP_UTF8), text).str();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(utf8.data(), utf8.size()) != tinyxml2::XML_SUCCESS)
        WM_THROW_IF_FAILED(kInconsistentData, u"Parsing translation file xml");
    std::vector<CharTranslationPair> pairs;
    const tinyxml2::XMLElement* root = document.FirstChildElement(kRootElement);
    // Well-formed XML without the expected root is no error: it yields no pairs, and applying it
    // publishes an empty list.
    if (!root)
        return pairs;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(kCharElement); element;
         element = element->NextSiblingElement()) {
        const WCHAR from = FirstUnit(element->Attribute(kFromAttribute));
        const WCHAR to = FirstUnit(element->Attribute(kToAttribute));
        // Zero marks a missing value, so no pair can map to or from the null character.
        if (from && to)
            pairs.push_back({from, to});
    }
    return pairs;
}

void ApplyCharTranslationText(const CStringW& text)
{
    ReplaceCharTranslationList(ParseCharTranslationText(text));
}
