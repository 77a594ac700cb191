// Throughput of the code page conversion and the text searches on texts far longer than the
// program ever handles (headlines, headers, file names), and of the streaming copy that files a
// dropped picture.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codepage.h"
#include "platform/files.h"
#include "text/text_ops.h"

namespace {

// About one megabyte of mixed text: ASCII, GBK Chinese, full-width spaces and emoji.
Text mixed_text() {
    Text text;
    // The loop appends whole repeats until the size reaches 1 << 20 (1,048,576), so the text ends
    // at most one repeat past that.
    while (text.size() < (1 << 20)) {
        text += "Breaking 新闻：今日　头条 😀 𠀀 ticker line 12345 ";
    }
    return text;
}

void BM_Utf8FromText(benchmark::State& state) {
    const Text text = mixed_text();
    for (auto _ : state) {
        benchmark::DoNotOptimize(utf8_from_text(text));
    }
    // Each iteration counts the whole source text as processed, so the rate is per input size, not
    // per output size.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf8FromText);

void BM_TextFromUtf8(benchmark::State& state) {
    // The UTF-8 input is built once, outside the loop, so only the conversion back is timed.
    const std::string utf8 = utf8_from_text(mixed_text());
    for (auto _ : state) {
        benchmark::DoNotOptimize(text_from_utf8(utf8));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(utf8.size()));
}
BENCHMARK(BM_TextFromUtf8);

void BM_ShortPathConversion(benchmark::State& state) {
    // No byte count is set here, so the figure is time per call on a short path.
    const Text path = "/home/user/orvanel/默认主图/12.jpg";
    for (auto _ : state) {
        benchmark::DoNotOptimize(utf8_from_text(path));
    }
}
BENCHMARK(BM_ShortPathConversion);

void BM_FindTextMissing(benchmark::State& state) {
    const Text text = mixed_text();
    for (auto _ : state) {
        // The needle never occurs in the text, so every search scans it to the end; the last
        // argument is false under Arg(0) and true under Arg(1).
        benchmark::DoNotOptimize(find_text(text, "User-Agent:", std::nullopt, state.range(0) != 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindTextMissing)->Arg(0)->Arg(1);

void BM_SplitText(benchmark::State& state) {
    const Text text = mixed_text();
    for (auto _ : state) {
        // The full-width space occurs several times in each repeat, so the split yields many
        // pieces.
        benchmark::DoNotOptimize(split_text(text, "　"));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitText);

void BM_CopyFileStreaming(benchmark::State& state) {
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the path is held in a writable
    // string.
    std::string folder = (std::filesystem::temp_directory_path() / "orvanel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const Text source = text_from_utf8(folder) + "/source.jpg";
    const Text target = text_from_utf8(folder) + "/target.jpg";
    // Every candidate index gives the same name, so the target is removed after each copy, outside
    // the timing.
    const NameCandidates target_name = [&](int) { return target; };
    // state.range(0) is in MiB: Arg(24) gives 24 << 20 = 25,165,824 bytes.
    const ByteBlock bytes(static_cast<std::size_t>(state.range(0)) << 20, 0x5A);
    std::ofstream(utf8_from_text(source), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    for (auto _ : state) {
        // Opening the source is timed along with the copy.
        const std::optional<ReadableFile> file = ReadableFile::open(source);
        if (!file || !copy_to_new_file(*file, target_name)) {
            state.SkipWithError("copy failed");
            break;
        }
        state.PauseTiming();
        std::filesystem::remove(utf8_from_text(target));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CopyFileStreaming)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
