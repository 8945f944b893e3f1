// Text reading figures. The character translation of a whole text, at 64 Ki, 1 Mi and 16 Mi
// characters: the time per character and its ratio to that of the smallest text (near 1 when the time
// grows with the length alone). And what opening and reading one small plain file costs: time,
// allocations and bytes allocated, for a search (the plain-text interpreter) and for a load (the whole
// text).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/DataInterpreterFactory.h"
#include "Wordmill/interpret/text/DataTranslator.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/SearchLine.h"
#include "platform/Paths.h"
#include "support/AllocationCounter.h"
#include "wordmill/OpenFile.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kTextLengths[] = {size_t{1} << 16, size_t{1} << 20, size_t{16} << 20};
constexpr int kRounds = 3;  // the best of these counts
constexpr int kOpens = 2000;
constexpr double kNanosecondsPerSecond = 1e9;

// Lines of prose with the characters the translation works on: control runs, a ligature, CR LF.
std::u16string Prose(size_t length)
{
    static const std::u16string kLine = u"The quick brown fox\x01\x02 jumps over the \uFB01ne lazy dog, again.\r\n";
    std::u16string text;
    text.reserve(length + kLine.size());
    while (text.size() < length)
        text += kLine;
    text.resize(length);
    return text;
}

double TranslationNanosecondsPerCharacter(const std::u16string& text)
{
    CDataTranslator<WCHAR> translator(kDefaultTranslationOptions, false, 0);
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        size_t written = 0;
        const auto start = Clock::now();
        translator.TranslateToCallback(
            text.data(), static_cast<int>(text.size()),
            [&written](const std::u16string& piece) {
                written += piece.size();
                return S_OK;
            },
            nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = round == 0 ? seconds : std::min(best, seconds);
        if (written == 0)
            std::printf("  (nothing written)\n");
    }
    return best * kNanosecondsPerSecond / static_cast<double>(text.size());
}

struct OpenCost {
    double microseconds;
    double allocations;
    double bytes;
};

// The cost of one call of open, averaged over kOpens calls after one to warm up.
template <typename Open>
OpenCost Measure(Open open)
{
    open();
    test_support::AllocationCounter counter;
    const auto start = Clock::now();
    for (int i = 0; i < kOpens; ++i)
        open();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds * 1e6 / kOpens, static_cast<double>(counter.Count()) / kOpens,
            static_cast<double>(counter.Bytes()) / kOpens};
}

void PrintOpen(const char* what, const OpenCost& cost)
{
    std::printf("  %-36s %8.1f us %8.1f allocations %10.0f bytes\n", what, cost.microseconds, cost.allocations,
                cost.bytes);
}

}  // namespace

int main()
{
    std::printf("character translation of a whole text (ns per character, ratio to the smallest)\n");
    double smallest = 0;
    for (const size_t length : kTextLengths) {
        const double perCharacter = TranslationNanosecondsPerCharacter(Prose(length));
        if (smallest == 0)
            smallest = perCharacter;
        std::printf("  %9zu characters %8.2f ns %6.2f\n", length, perCharacter, perCharacter / smallest);
    }

    const auto folder = std::filesystem::temp_directory_path() /
                        ("wm-text-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const auto posix = folder / "small.txt";
    std::ofstream(posix, std::ios::binary) << "A small file of a few lines,\r\nas most files are.\r\nThe end.\r\n";
    const CStringW path(PosixPathToWindows(posix.string()));

    std::printf("opening and reading one small plain file (%d times)\n", kOpens);
    const auto config = MakeDefaultInterpreterConfig();
    CDataInterpreterFactory factory(config);
    const auto line = std::make_shared<CSearchLine>(false);
    PrintOpen("search: plain-text interpreter", Measure([&] {
                  std::shared_ptr<INTERNAL_IFC::IDataInterpreter> interpreter;
                  if (FAILED(factory.CreateDefaultForFile(path, &interpreter)) || FAILED(interpreter->Open(path)))
                      std::abort();
                  while (interpreter->GetNextLine(line) == S_OK) {
                  }
                  interpreter->Close();
              }));
    CTextLibData text(config);
    PrintOpen("load: the whole text", Measure([&] {
                  std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
                  if (FAILED(text.LoadText(path, &file)))
                      std::abort();
              }));
    std::filesystem::remove_all(folder);
    return 0;
}
