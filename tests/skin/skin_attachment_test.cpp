/*
 * Tests how the program puts its skin engine library into the program directory and binds to it.
 * The carried library is written once and hidden, and any entry already under that name is left
 * alone. A library that cannot be loaded, or that lacks the entry point, makes SkinAttacher::apply
 * fail with a fixed message and kind, and logs each place it tried. A bound engine is kept for the
 * rest of the run. LoadedEngine puts the carried engine, or the recording engine, in a fresh
 * directory and looks up its exports, so tests can call the entry point directly or read back the
 * last call. Look snapshots the application's style, palette and style sheet, to show that
 * failures and refused input change none of them.
 */
#include "app/skin_attachment.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assets/skins/built_in_skins.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "skin_engine/engine_file.h"
#include "skin_engine/skin_format.h"
#include "support/captured_log.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

using AttachFunction = int(const unsigned char*, int, const char*, int, int, int);
using QueryFunction = void(int*, int*, int*, int*);

// The words of the fatal error, exactly as the program's code page spells them.
const Text kFatalMessage = "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”";

// The bytes the program carries for the engine, as a string so they compare directly with
// content_of of the written file.
std::string carried_library() {
    const auto bytes = skin_engine::library_file();
    return std::string(bytes.begin(), bytes.end());
}

// The application's look, to tell that the engine changed nothing.
struct Look {
    // Each member is initialised from the application at construction, so `Look before;` takes a
    // snapshot and a later `Look()` takes a fresh one to compare.
    QStyle* style = QApplication::style();
    QPalette palette = QApplication::palette();
    QString style_sheet = qApp->styleSheet();
    bool operator==(const Look& other) const {
        return style == other.style && palette == other.palette && style_sheet == other.style_sheet;
    }
};

// The engine the program carries, or the stand-in that hands every call on to it and keeps the
// last one for SkinH_QueryLastCall.
enum class Engine { carried, recording };

// The engine written into a fresh program directory under its name and loaded from there, with
// whichever of the two exports it has.
struct LoadedEngine {
    // Declared before library, so it is destroyed after it: the library is closed before its
    // directory is removed.
    TempProgramDir folder;
    std::optional<SharedLibrary> library;
    AttachFunction* attach = nullptr;
    QueryFunction* query = nullptr;

    explicit LoadedEngine(Engine engine) {
        if (engine == Engine::recording) {
            // Copied under the engine's name before ensure_skin_library runs, which leaves an
            // existing entry as it is, so the recording engine is the one loaded.
            fs::copy_file(ORVANEL_RECORDING_SKIN_ENGINE, folder / "SkinH_EL.dll");
        }
        ensure_skin_library(folder.text());  // an engine already there is left as it is
        Result<SharedLibrary> loaded = SharedLibrary::open(skin_library_path(folder.text()));
        // On failure the export pointers stay null, which is why the tests assert on them before
        // calling.
        if (!loaded) {
            ADD_FAILURE() << utf8_from_text(loaded.failure().describe());
            return;
        }
        library = std::move(loaded).value();
        attach = library->find_function<AttachFunction>(kSkinEntryName);
        // Null for the carried engine, which exports only the entry point;
        // TheCarriedEngineExportsItsEntryPointAndNothingForTests relies on this.
        query = library->find_function<QueryFunction>("SkinH_QueryLastCall");
    }
};

TEST(SkinLibraryFile, FirstStartWritesTheCarriedLibraryHidden) {
    TempProgramDir folder;
    ensure_skin_library(folder.text());

    EXPECT_EQ(content_of(folder / "SkinH_EL.dll"), carried_library());
    // The hidden mark is expected as a listing in a ".hidden" file beside it, which is why exactly
    // these two names remain.
    EXPECT_TRUE(listed_as_hidden(folder.path(), "SkinH_EL.dll"));
    // Nothing of the temporary name is left behind.
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{".hidden", "SkinH_EL.dll"}));
}

TEST(SkinLibraryFile, LaterStartsLeaveTheFileAlone) {
    TempProgramDir folder;
    ensure_skin_library(folder.text());
    const fs::path file = folder / "SkinH_EL.dll";
    // Moving the time a month back means any rewrite by a later start or by apply would show as a
    // changed time.
    const auto long_ago = fs::last_write_time(file) - std::chrono::hours(24 * 30);
    fs::last_write_time(file, long_ago);

    ensure_skin_library(folder.text());
    SkinAttacher attacher;
    EXPECT_TRUE(attacher.apply(folder.text(), 0).ok());

    EXPECT_EQ(fs::last_write_time(file), long_ago);
    EXPECT_EQ(content_of(file), carried_library());
}

// Whatever occupies the name, whether a visible file, an empty file or a folder, is neither
// replaced nor hidden, and no ".hidden" file is created.
TEST(SkinLibraryFile, AnEntryOfThatNameIsUsedWhateverItHolds) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"the user's visible copy",
         [](const fs::path& p) { write_bytes(p, "the user's own copy"); }},
        {"an empty file", [](const fs::path& p) { write_bytes(p, ""); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramDir folder;
        const fs::path file = folder / "SkinH_EL.dll";
        c.make(file);
        const bool was_folder = fs::is_directory(file);
        // A folder has no content to read, so only files have their bytes compared afterwards.
        const std::string before = was_folder ? "" : content_of(file);

        ensure_skin_library(folder.text());

        EXPECT_EQ(fs::is_directory(file), was_folder);
        if (!was_folder) {
            EXPECT_EQ(content_of(file), before);
        }
        EXPECT_FALSE(listed_as_hidden(folder.path(), "SkinH_EL.dll"));
        EXPECT_FALSE(fs::exists(folder / ".hidden"));
    }
}

TEST(SkinAttachment, AnEngineThatCannotBeBoundIsFatal) {
    Dl_info jpeg_library{};
    // Finds the file of the libjpeg this test is linked with: a real shared library that lacks
    // SkinH_AttachRes.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&jpeg_std_error), &jpeg_library), 0);
    struct Case {
        const char* name;
        std::function<Text(const TempProgramDir&)> program_directory;
    };
    const std::vector<Case> cases = {
        {"garbage under the library's name",
         [](const TempProgramDir& d) {
             write_bytes(d / "SkinH_EL.dll", std::string(4096, '\x7f') + "ELF not really");
             return d.text();
         }},
        {"an empty file",
         [](const TempProgramDir& d) {
             write_bytes(d / "SkinH_EL.dll", "");
             return d.text();
         }},
        {"a folder of that name",
         [](const TempProgramDir& d) {
             fs::create_directory(d / "SkinH_EL.dll");
             return d.text();
         }},
        {"a real library without the entry point",
         [&jpeg_library](const TempProgramDir& d) {
             fs::copy_file(jpeg_library.dli_fname, d / "SkinH_EL.dll");
             return d.text();
         }},
        {"a folder the library cannot be written into",
         [](const TempProgramDir& d) { return d.text() + "/no such folder"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramDir folder;
        const Text program_directory = c.program_directory(folder);
        const Look before;

        SkinAttacher attacher;
        // Every case must end in the same fatal message and kind, whatever made the binding fail.
        const Done attached = attacher.apply(program_directory, 20);

        ASSERT_FALSE(attached.ok());
        EXPECT_EQ(attached.failure().detail, kFatalMessage);
        EXPECT_EQ(attached.failure().kind, FailureKind::library_missing);
        EXPECT_TRUE(Look() == before);
    }
}

TEST(SkinAttachment, AnEngineThatCannotBeBoundTellsTheLogWhereItWasSoughtAndWhy) {
    TempProgramDir folder;
    write_bytes(folder / "SkinH_EL.dll", "not a library");
    const CapturedLog log(LogCategory::skin);

    SkinAttacher attacher;
    ASSERT_FALSE(attacher.apply(folder.text(), 20).ok());

    // The program directory, then the system's search by name, each with the loader's words
    // after the colon; then the fatal error.
    ASSERT_EQ(log.lines().size(), 3) << log.lines().join(u'\n').toStdString();
    const Text sought[] = {skin_library_path(folder.text()), "SkinH_EL.dll"};
    for (std::size_t i = 0; i < std::size(sought); ++i) {
        // Each line is expected to start with the path tried and to carry the loader's reason
        // after the colon; the next check requires that reason to be non-empty.
        const QString prefix = qstring_from_text("skin engine: 无法载入 " + sought[i] + "：");
        EXPECT_TRUE(log.lines()[qsizetype(i)].startsWith(prefix))
            << log.lines()[qsizetype(i)].toStdString();
        EXPECT_GT(log.lines()[qsizetype(i)].size(), prefix.size());
    }
    EXPECT_EQ(log.lines()[2], qstring_from_text("skin engine: " + kFatalMessage));
}

TEST(SkinAttachment, ABoundEngineLeavesTheLogEmpty) {
    TempProgramDir folder;
    const CapturedLog log(LogCategory::skin);
    SkinAttacher attacher;
    ASSERT_TRUE(attacher.apply(folder.text(), 20).ok());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

TEST(SkinAttachment, FatalMessageIsBuiltFromItsFormat) {
    EXPECT_EQ(missing_entry_message("SkinH_EL.dll", "SkinH_AttachRes"), kFatalMessage);
    // With empty names the format still comes back whole with empty quotes, which shows both names
    // are put in as given.
    EXPECT_EQ(missing_entry_message("", ""), Text("无法找到指定DLL库文件“”中的输出命令“”"));
}

TEST(SkinAttachment, NumbersWithoutASkinStillCallTheEngineWithNothing) {
    LoadedEngine engine(Engine::recording);
    ASSERT_NE(engine.query, nullptr);
    SkinAttacher attacher;
    const Look before;
    // Each of these numbers gives no skin, yet apply must still call the engine exactly once, with
    // null bytes and size 0, answered by 0.
    for (int number : {0, 59, -1}) {
        SCOPED_TRACE(number);
        int calls_before = 0;
        // Read before each apply, so calls made by earlier iterations or other tests do not affect
        // the count.
        engine.query(&calls_before, nullptr, nullptr, nullptr);

        EXPECT_TRUE(attacher.apply(engine.folder.text(), number).ok());

        int calls = 0, size = -1, had_bytes = -1, result = -1;
        engine.query(&calls, &size, &had_bytes, &result);
        EXPECT_EQ(calls, calls_before + 1);
        EXPECT_EQ(size, 0);
        EXPECT_EQ(had_bytes, 0);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(Look() == before);
    }
}

TEST(SkinAttachment, TheBindingIsKeptForTheRestOfTheRun) {
    LoadedEngine engine(Engine::recording);
    ASSERT_NE(engine.query, nullptr);
    SkinAttacher attacher;
    ASSERT_TRUE(attacher.apply(engine.folder.text(), 0).ok());

    // Once bound, the file on disk no longer matters: the loaded engine is reused. (The file
    // is replaced, not overwritten: writing into a mapped library would break any process.)
    write_bytes(engine.folder / "replacement", "damaged after the first call");
    fs::rename(engine.folder / "replacement", engine.folder / "SkinH_EL.dll");
    int calls_before = 0;
    engine.query(&calls_before, nullptr, nullptr, nullptr);
    // The count rises by one only if the engine already loaded is called again; the damaged file
    // now on disk is never loaded.
    EXPECT_TRUE(attacher.apply(engine.folder.text(), -5).ok());
    int calls = 0;
    engine.query(&calls, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, calls_before + 1);
}

TEST(SkinEngine, TheCarriedEngineExportsItsEntryPointAndNothingForTests) {
    LoadedEngine engine(Engine::carried);
    EXPECT_NE(engine.attach, nullptr);
    // The recording export exists only in the test build of the engine, so the carried one must
    // not have it.
    EXPECT_EQ(engine.query, nullptr);
}

TEST(SkinEngine, RefusesWhatItCannotReadAndChangesNothing) {
    LoadedEngine engine(Engine::carried);
    ASSERT_NE(engine.attach, nullptr);
    const ByteView good = built_in_skin(20);
    const std::vector<std::uint8_t> wrong_magic = [&] {
        std::vector<std::uint8_t> b(good.begin(), good.end());
        b[1] = 'X';
        return b;
    }();
    const std::vector<std::uint8_t> garbage = [] {
        std::vector<std::uint8_t> b(5000);
        std::uint32_t x = 12345;
        for (auto& v : b) {
            // A fixed seed makes the garbage identical on every run, so a failure can be
            // reproduced.
            x = x * 1103515245u + 12345u;
            v = static_cast<std::uint8_t>(x >> 16);
        }
        // Starting the garbage with the real magic makes the engine read on past the first check
        // before it refuses.
        std::copy(skin::kMagic.begin(), skin::kMagic.end(), b.begin());
        return b;
    }();
    struct Case {
        const char* name;
        const unsigned char* bytes;
        int size;
    };
    const std::vector<Case> cases = {
        {"null with a size", nullptr, 100},
        {"null and nothing", nullptr, 0},
        {"bytes with size 0", good.data(), 0},
        {"negative size", good.data(), -1},
        {"wrong magic", wrong_magic.data(), static_cast<int>(wrong_magic.size())},
        {"header cut short", good.data(), 12},
        {"last byte missing", good.data(), static_cast<int>(good.size()) - 1},
        {"garbage after the magic", garbage.data(), static_cast<int>(garbage.size())},
    };
    const Look before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each malformed input must be answered with 0 and must leave the application's look as it
        // was.
        EXPECT_EQ(engine.attach(c.bytes, c.size, "", 0, 0, 0), 0);
        EXPECT_TRUE(Look() == before);
    }
}

TEST(SkinEngine, RefusesCallsFromOtherThreads) {
    LoadedEngine engine(Engine::carried);
    ASSERT_NE(engine.attach, nullptr);
    const ByteView good = built_in_skin(20);
    const Look before;
    int result = -1;
    std::thread([&] {
        // Called from a fresh thread, while the application's objects belong to the main one; join
        // ensures result is written before it is checked.
        result = engine.attach(good.data(), static_cast<int>(good.size()), nullptr, 0, 0, 0);
    }).join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Look() == before);
}

}  // namespace
