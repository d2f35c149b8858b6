/*
 * Writes small sound, image and scene files into the test engine's project folder, loads them
 * through Godot's ResourceLoader and checks what comes out. The fixture's load helper does the
 * writing and loading, so a test supplies just a name and contents. An error left in the engine's
 * log fails a test when its fixture is destroyed, so tests that provoke errors must empty the log
 * with errors().
 */
#include "spy.hpp"

#include <godot_cpp/classes/audio_stream_wav.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/rendering_server.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/texture2d.hpp>

using namespace godot;
using testing::Contains;
using testing::FieldsAre;
using testing::HasSubstr;
using namespace std::string_literals;

namespace {

class Resources : public SceneTest {
protected:
    // The file has to exist before the loader is asked for it. Loading a name again overwrites the
    // earlier file, which the loops below use to try many contents under one name. The caller's
    // Ref type decides the cast, and a resource of another type would arrive there as a null Ref.
    Ref<Resource> load(const std::string& name, const std::string& contents) {
        engine.write_file("project/" + name, contents);
        return ResourceLoader::get_singleton()->load(host::from_utf8("res://" + name));
    }
};

// The s suffix keeps the embedded zero bytes. Converted from a plain literal, the string would end
// right after "RIFF".
const std::string stereo_wav =
    "RIFF\0\0\0\0WAVELIST\1\0\0\0x\0fmt \x10\0\0\0\1\0\2\0\x44\xAC\0\0\0\0\0\0\4\0\x10\0data\4\0\0\0wxyz"s;

TEST_F(Resources, AWavFileIsPcmOnlyWhenImportedUncompressed) {
    const Ref<AudioStreamWAV> compressed = load("a.wav", stereo_wav);
    EXPECT_EQ(compressed->get_format(), AudioStreamWAV::FORMAT_QOA);

    // The settings file is named after the sound with ".import" added, and it must be in place
    // before the sound is loaded.
    engine.write_file("project/b.wav.import", "[params]\ncompress/mode=0\n");
    const Ref<AudioStreamWAV> sound = load("b.wav", stereo_wav);
    EXPECT_THAT(std::tuple(sound->get_format(), sound->is_stereo(), sound->get_mix_rate()),
                FieldsAre(AudioStreamWAV::FORMAT_16_BITS, true, 44100));
    EXPECT_TRUE(sound->get_data() == String("wxyz").to_utf8_buffer());

    // Cuts the file at lengths 0 to 53, so the end falls inside every header and field before the
    // payload.
    for (size_t length = 0; length < stereo_wav.find("wxyz"); ++length) {
        EXPECT_TRUE(load("cut.wav", stereo_wav.substr(0, length)).is_null()) << length;
    }
    // The cut files may have logged errors. Their wording is not under test, but unread they would
    // fail the fixture's closing check.
    errors();
}

TEST_F(Resources, ATextureIsSharedWhileInUseAndCanBeDrawn) {
    const Ref<Texture2D> icon = load("icon.svg", R"(<svg stroke-width="2" width="48" height="24"></svg>)");
    EXPECT_TRUE(icon->get_size() == Vector2(48, 24));
    // Loaded by its bare name this time, the texture is the same object because icon still holds
    // it.
    EXPECT_EQ(ResourceLoader::get_singleton()->load("icon.svg").ptr(), icon.ptr());
    RenderingServer::get_singleton()->canvas_item_add_texture_rect(spy("A")->get_canvas_item(), {0, 0, 8, 8},
                                                                   icon->get_rid());
    EXPECT_EQ(engine.drawn<host::DrawImage>().at(0).file->filename(), "icon.svg");
}

TEST_F(Resources, ASceneBuildsAFreshTreeEachTime) {
    const Ref<PackedScene> scene = load("a.tscn", R"([gd_scene format=3]
[sub_resource type="AudioStreamGenerator" id="stream"]
buffer_length = 0.1
[node name="Top" type="Control"]
layout_mode = 3
[node name="Player" type="AudioStreamPlayer" parent="."]
stream = SubResource("stream")
autoplay = true
[node name="Field" type="LineEdit" parent="Player"]
offset_left = 5.0
text = "120"
)");
    // Both copies stay in the tree. The second pass would read "changed" if the copies shared
    // their nodes with the scene or with each other.
    for (int copy = 0; copy < 2; ++copy) {
        Node* top = scene->instantiate();
        engine.root().add_child(top);
        auto* field = Object::cast_to<LineEdit>(top->find_child("Field"));
        EXPECT_EQ(host::to_utf8(field->get_text()), "120");
        EXPECT_EQ(field->get_position().x, 5);
        // Autoplay starts on entering the tree, so add_child has to come first.
        EXPECT_TRUE(field->get_parent()->call("is_playing").booleanize());
        field->set_text("changed");
    }
}

TEST_F(Resources, ABrokenSceneIsReportedByWhatIsWrong) {
    const std::string top = "[node name=\"Top\" type=\"Control\"]\n";
    // Each scene text is paired with a fragment the error must contain. The third text refers to
    // bad.tscn, so the loop must save the texts under that name.
    const std::pair<std::string, const char*> cases[] = {
        {"[gd_scene format=3]\n", "no nodes"},
        {"[ext_resource path=\"res://gone.svg\" id=\"1\"]\n" + top, "gone.svg"},
        {"[ext_resource path=\"res://bad.tscn\" id=\"1\"]\n" + top, "itself"},
        {top + "[node name=\"A\" type=\"Shortcut\" parent=\".\"]\n", "Shortcut"},
        {top + "[node name=\"A\" type=\"Node\" parent=\"Nobody\"]\n", "Nobody"},
        {top + "colour = 1\n", "colour"},
    };
    for (const auto& [text, named] : cases) {
        const Ref<PackedScene> scene = load("bad.tscn", text);
        // Loading may fail outright or still give a scene. A node built from it never joins the
        // tree, so nothing else would free it.
        if (Node* node = scene.is_valid() ? scene->instantiate() : nullptr) {
            memdelete(node);
        }
        // Reading the errors also empties the log, so one case cannot pass on the message of the
        // case before.
        EXPECT_THAT(errors(), Contains(HasSubstr(named)));
    }
}

} // namespace
