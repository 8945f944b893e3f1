/*
 * Turns script text into ScriptItem records. ReadScriptFile maps the Windows path, reads the
 * file's bytes and passes them to ParseScript, which takes them line by line and sends the text
 * part of a line through Widen.
 */
#include "TestScript.h"

#include <fstream>
#include <sstream>

#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace test_modules {
namespace {

std::u16string Widen(const std::string& bytes)
{
    // UTF-8 never needs more UTF-16 units than it has bytes, so this size is enough; the text is
    // cut to its real length afterwards.
    std::u16string text(bytes.size(), u'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                           static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    std::u16string unescaped;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'r') {
            unescaped += u'\r';
            ++i;
        } else {
            unescaped += text[i];
        }
    }
    return unescaped;
}

}  // namespace

std::vector<ScriptItem> ParseScript(const std::string& bytes)
{
    std::vector<ScriptItem> items;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        ScriptItem item;
        std::string first;
        if (!(words >> first))
            continue;
        std::string rest;
        if (first == "open" || first == "end") {
            std::string code;
            words >> code;
            item.keyword = first;
            // Parsed as unsigned because failure codes have the top bit set: "80004005" becomes
            // the negative E_FAIL.
            item.result = static_cast<HRESULT>(std::stoul(code, nullptr, 16));
        } else if (first == "value") {
            item.keyword = first;
        } else if (first == "chunk") {
            item.keyword = first;
            words >> item.number;
            // Drops just the one separator, so further leading spaces belong to the text.
            words.get();
            std::getline(words, rest);
        } else {
            // A first word that is neither a keyword nor a number makes stol throw.
            item.number = std::stol(first);
            words >> item.alt;
            words.get();
            std::getline(words, rest);
        }
        item.nullText = rest == "<null>";
        item.text = item.nullText ? std::u16string() : Widen(rest);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<ScriptItem> ReadScriptFile(const WCHAR* path)
{
    std::string posix;
    if (!path || !WindowsPathToPosix(path, &posix))
        return {};
    std::ifstream file(posix, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return ParseScript(bytes.str());
}

}  // namespace test_modules
