// The command's UTF-8 output takes ASCII without the conversion call: on random text of every kind
// of unit it must write what the conversion alone writes.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/command/Text.h"
#include "platform/CodePage.h"

namespace {

constexpr unsigned kSeed = 20261229;
constexpr int kTexts = 3000;
constexpr int kMaxLength = 40;
constexpr char16_t kFirstTwoByte = 0x80;
constexpr char16_t kFirstThreeByte = 0x800;
constexpr char16_t kFirstLead = 0xD800;
constexpr char16_t kFirstTrail = 0xDC00;
constexpr char16_t kPastTrail = 0xE000;
// Half of the units drawn are ASCII: four kinds above, ASCII for the rest.
constexpr unsigned kUnitKinds = 8;
// A UTF-16 unit never takes more than three bytes.
constexpr size_t kMostBytesPerUnit = 3;

// What the conversion call alone makes of the whole text.
std::string Converted(const std::u16string& text)
{
    std::string out(kMostBytesPerUnit * text.size(), '\0');
    const int written = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                            static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<size_t>(written > 0 ? written : 0));
    return out;
}

// Mostly ASCII, as found lines are, with two- and three-byte characters, pairs and lone halves.
char16_t RandomUnit(std::mt19937& random)
{
    const auto within = [&random](char16_t first, char16_t pastLast) {
        return static_cast<char16_t>(first + random() % (pastLast - first));
    };
    switch (random() % kUnitKinds) {
        case 0:
            return within(kFirstTwoByte, kFirstThreeByte);
        case 1:
            return within(kFirstThreeByte, kFirstLead);
        case 2:
            return within(kFirstLead, kFirstTrail);
        case 3:
            return within(kFirstTrail, kPastTrail);
        default:
            return within(0, kFirstTwoByte);
    }
}

TEST(Utf8Output, AppendsWhatTheConversionWritesAfterWhatIsThere)
{
    std::mt19937 random(kSeed);
    for (int i = 0; i < kTexts; ++i) {
        std::u16string text;
        const int asciiRun = static_cast<int>(random() % kMaxLength);
        for (int j = 0; j < asciiRun; ++j)
            text += static_cast<char16_t>(random() % kFirstTwoByte);
        const int rest = static_cast<int>(random() % kMaxLength);
        for (int j = 0; j < rest; ++j)
            text += RandomUnit(random);
        std::string out = "path:1:";
        AppendUtf8(out, text);
        ASSERT_EQ(out, "path:1:" + Converted(text)) << "text " << i;
        ASSERT_EQ(Narrow(text), Converted(text)) << "text " << i;
    }
}

}  // namespace
