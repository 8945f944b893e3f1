#pragma once
// What the fuzz targets share: the input cut into pieces, bytes read as UTF-16 without losing any,
// a private folder for the files a target must write, and a host log that does not grow.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Prefhold.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// UTF-8 as text; every byte that is no part of a well-formed sequence becomes the lone surrogate
// U+DC00 + byte, so that the targets also meet text that is not valid UTF-16.
std::u16string Widen(std::string_view bytes);

// The pieces of bytes between separators; always at least one, perhaps empty.
std::vector<std::string_view> Split(std::string_view bytes, char separator);

// The first piece of bytes before the separator, taken off bytes; all of it when there is none.
std::string_view TakePiece(std::string_view& bytes, char separator);

// A folder of mode 0700 under the temporary folder, for this process alone, removed at exit. Each
// input's files are removed before the next input; a file left behind is a fault of the library.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes the bytes and returns the file's POSIX path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;
    // The Windows path of the file, as the library speaks it.
    std::u16string Windows(const std::string& name) const;
    // Removes the named files; aborts when anything else is left in the folder.
    void Remove(std::initializer_list<std::string_view> names) const;

private:
    std::filesystem::path folder_;
};

// Registry hives that no file of this machine feeds: every target starts from the same registry.
void UseEmptyHives();

// Empties the host's log, which keeps its last entries: the inputs of a run must not pile up there.
void ClearHostLog();

}  // namespace fuzz
