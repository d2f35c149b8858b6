// The project folder as the engine's editor leaves it once opened, so that opening it changes no file.

#include "core/resource_text.hpp"
#include "support/engine.hpp"

#include <godot_cpp/classes/audio_stream_wav.hpp>
#include <godot_cpp/classes/resource_loader.hpp>

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace godot;
namespace fs = std::filesystem;

namespace wh::test {
namespace {

// The engine writes a uid in base 34, with `a` to `y` and then `0` to `8`. It reads one with `z` or `9` in it
// as another number, and then rewrites the file with that number's text.
const std::regex uid_form("uid://[a-y0-8]{1,13}");

// A file that cannot be opened gives an empty string and no error, so callers that search the text
// must also check that they found something.
std::string file_text(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ProjectFolder : public testing::Test {
protected:
    // An import file that cannot be read gives an empty dictionary, so a test fails on the values
    // it compares instead of on an empty optional.
    static Dictionary import_settings(const std::string& resource) {
        return host::read_settings(host::from_utf8(resource + ".import")).value_or(Dictionary());
    }

    // A missing key gives the text of a null, which matches none of the expected values.
    static std::string text(const Dictionary& settings, const char* key) {
        return host::to_utf8(settings.get(key, Variant()).stringify());
    }

    /// The form of the remap and its dependencies, which the engine writes for every imported file.
    static void expect_remap(const Dictionary& settings, const std::string& resource,
                             const std::string& suffix) {
        const std::string name = fs::path(resource).filename().string();
        const std::string dest = text(settings, "remap/path");
        EXPECT_TRUE(std::regex_match(dest, std::regex("res://\\.godot/imported/" +
                                                      std::regex_replace(name, std::regex("\\."), "\\.") +
                                                      "-[0-9a-f]{32}\\." + suffix)))
            << dest;
        EXPECT_EQ(text(settings, "deps/source_file"), resource);
        // The list of made files must hold the remap's path and nothing else.
        EXPECT_EQ(settings.get("deps/dest_files", Variant()), Variant(Array::make(host::from_utf8(dest))));
        EXPECT_TRUE(std::regex_match(text(settings, "remap/uid"), uid_form)) << resource;
    }

    // GoogleTest makes a new fixture object for each test, so each gets its own engine, which is
    // running before the test's body asks for the resource loader.
    TestEngine engine{{.project_dir = WH_PROJECT_DIR, .main_scene = ""}};
};

TEST_F(ProjectFolder, TheClickIsImportedAsUncompressedSixteenBitPcm) {
    const std::string click = "res://Audio/MetronomeClick.wav";
    // The sound itself is checked as well as its settings, since the settings alone do not show
    // that the import gave usable data.
    const Ref<AudioStreamWAV> sound = ResourceLoader::get_singleton()->load(host::from_utf8(click));
    ASSERT_TRUE(sound.is_valid());
    EXPECT_EQ(sound->get_format(), AudioStreamWAV::FORMAT_16_BITS);
    EXPECT_GT(sound->get_data().size(), 0);

    const Dictionary settings = import_settings(click);
    EXPECT_EQ(text(settings, "remap/importer"), "wav");
    EXPECT_EQ(text(settings, "remap/type"), "AudioStreamWAV");
    // Mode 0 keeps plain PCM, and the next setting keeps the importer from reducing the samples to
    // 8 bits.
    EXPECT_EQ(settings.get("params/compress/mode", Variant()), Variant(0));
    EXPECT_EQ(settings.get("params/force/8_bit", Variant()), Variant(false));
    expect_remap(settings, click, "sample");
}

TEST_F(ProjectFolder, EveryIconHasTheImportFileThatTheEngineWritesForIt) {
    std::set<std::string> uids;
    int icons = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(WH_PROJECT_DIR) / "Icons")) {
        // The import files lie beside the icons, but a name such as a.svg.import has the extension
        // .import and is passed over here.
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++icons;
        const std::string icon = "res://Icons/" + entry.path().filename().string();
        const Dictionary settings = import_settings(icon);
        // Stops at an icon without a readable import file, where the checks below would only
        // repeat the same failure.
        ASSERT_FALSE(settings.is_empty()) << icon;
        EXPECT_EQ(text(settings, "remap/importer"), "texture") << icon;
        EXPECT_EQ(text(settings, "remap/type"), "CompressedTexture2D") << icon;
        EXPECT_EQ(settings.get("params/svg/scale", Variant()), Variant(1.0)) << icon;
        EXPECT_EQ(settings.get("params/mipmaps/generate", Variant()), Variant(false)) << icon;
        expect_remap(settings, icon, "ctex");
        uids.insert(text(settings, "remap/uid"));
    }
    EXPECT_GT(icons, 0);
    // The set drops duplicates, so its size equals the number of icons only if no two share a uid.
    EXPECT_EQ(uids.size(), static_cast<size_t>(icons)) << "each file has a uid of its own";
}

TEST_F(ProjectFolder, EveryUidIsOneTheEngineWritesAndNamesTheFileItPointsAt) {
    const fs::path project(WH_PROJECT_DIR);
    const std::regex any_uid("uid://[a-z0-9]*");
    int uids = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(project)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".gdextension") {
            EXPECT_TRUE(fs::exists(entry.path().string() + ".uid")) << entry.path() << " has no uid file";
        }
        // The engine's cache folder is skipped, but project.godot is read, as its extension is
        // .godot too.
        if (entry.path().string().find("/.godot/") != std::string::npos ||
            !std::set<std::string>{".import", ".uid", ".tscn", ".tres", ".godot"}.contains(extension)) {
            continue;
        }
        const std::string content = file_text(entry.path());
        // The iterator made without arguments marks the end of the matches. The count runs over
        // all files, so that a search that finds nothing fails below.
        for (std::sregex_iterator uid(content.begin(), content.end(), any_uid), end; uid != end;
             ++uid, ++uids) {
            EXPECT_TRUE(std::regex_match(uid->str(), uid_form)) << uid->str() << " in " << entry.path();
        }
    }
    EXPECT_GT(uids, 0);

    // A scene names each imported file by its uid as well as its path, and the two must agree.
    const std::string scene = file_text(project / "main.tscn");
    // The raw string needs a delimiter of its own because the pattern contains a parenthesis
    // followed by a quote, which would end a plain one. Group 1 is the uid and group 2 the path.
    const std::regex resource(R"re(\[ext_resource type="\w+" uid="(uid://\w+)" path="(res://[^"]+)")re");
    int named = 0;
    for (std::sregex_iterator found(scene.begin(), scene.end(), resource), end; found != end;
         ++found, ++named) {
        const std::string path = (*found)[2].str();
        EXPECT_EQ(text(import_settings(path), "remap/uid"), (*found)[1].str()) << path;
    }
    EXPECT_GT(named, 0);
}

} // namespace
} // namespace wh::test
