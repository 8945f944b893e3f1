#include "ConversionPageOffset.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "wordmill/Error.h"

namespace {

constexpr char kPageElement[] = "pg";
constexpr char kPageAttribute[] = "n";
constexpr char kOffsetAttribute[] = "s";
constexpr char kOpenTable[] = "<pageoffset>";
constexpr char kCloseTable[] = "</pageoffset>";
constexpr char kOpenPage[] = "<pg n='";
constexpr char kBetweenPageAndOffset[] = "' s='";
constexpr char kClosePage[] = "'/>";
constexpr bool kProcessEntities = true;
constexpr int kDecimal = 10;

// The leading decimal number of the attribute's value, as the C library reads one (blanks and a sign
// first); 0 when the attribute is missing or starts with no number. Values beyond the type's range
// stop at its ends.
LONGLONG NumberAttribute(const tinyxml2::XMLElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? std::strtoll(value, nullptr, kDecimal) : 0;
}

int PageAttribute(const tinyxml2::XMLElement& element, const char* name)
{
    return static_cast<int>(std::clamp<LONGLONG>(NumberAttribute(element, name), INT_MIN, INT_MAX));
}

}  // namespace

HRESULT CConversionPageOffset::FromXml(const CStringA& xml)
{
    offsets_.clear();
    return Boundary(__FILE__, [&] {
        tinyxml2::XMLDocument document(kProcessEntities, tinyxml2::PRESERVE_WHITESPACE);
        if (document.Parse(xml.GetString(), static_cast<size_t>(xml.GetLength())) != tinyxml2::XML_SUCCESS)
            WM_THROW_IF_FAILED(kInconsistentData, u"Parsing offset xml");
        const tinyxml2::XMLElement* table = document.FirstChildElement();
        for (const tinyxml2::XMLElement* page = table ? table->FirstChildElement(kPageElement) : nullptr; page;
             page = page->NextSiblingElement(kPageElement))
            Add(PageAttribute(*page, kPageAttribute), NumberAttribute(*page, kOffsetAttribute));
    });
}

HRESULT CConversionPageOffset::ToXml(CStringA& out)
{
    return Boundary(__FILE__, [&] {
        std::string xml = kOpenTable;
        for (const auto& [page, offset] : offsets_)
            xml.append(kOpenPage)
                .append(std::to_string(page))
                .append(kBetweenPageAndOffset)
                .append(std::to_string(offset))
                .append(kClosePage);
        xml.append(kCloseTable);
        out = CStringA(std::move(xml));
    });
}

bool CConversionPageOffset::Lookup(int page, LONGLONG* offset)
{
    const auto found = offsets_.find(page);
    const bool known = found != offsets_.end();
    if (offset)
        *offset = known ? found->second : 0;
    return known;
}

bool CConversionPageOffset::Add(int page, LONGLONG offset)
{
    return offsets_.emplace(page, offset).second;
}
