#include "Wordmill/interpret/text/DataInterpreterInfo.h"

#include <boost/crc.hpp>
#include <string>

#include "Wordmill/frame/LocalizedString.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr int kCrcBytes = 4;
constexpr int kBitsPerByte = 8;
constexpr int kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0xF;
constexpr unsigned kByteMask = 0xFF;

}  // namespace

std::u16string CDataInterpreterInfo::GetUniqueId()
{
    return MakeInterpreterUniqueId(name_, version_, type_);
}

std::u16string MakeInterpreterUniqueId(const CStringA& name, int version, int type)
{
    const std::string text =
        "unique:" + name.str() + "+version:" + std::to_string(version) + "+type:" + std::to_string(type);
    boost::crc_32_type crc;
    crc.process_bytes(text.data(), text.size());
    const std::uint32_t sum = crc.checksum();
    std::u16string id;
    for (int i = 0; i < kCrcBytes; ++i) {
        const unsigned byte = (sum >> (i * kBitsPerByte)) & kByteMask;
        id += static_cast<char16_t>(kHexDigits[byte >> kNibbleBits]);
        id += static_cast<char16_t>(kHexDigits[byte & kNibbleMask]);
    }
    return id;
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> MakeReaderInfo(int type)
{
    return std::make_shared<CDataInterpreterInfo>(CStringA(), 0, false,
                                                  CStringW(GetLocalizedString(kReaderDescriptionTextId)), type);
}
