// What the canvas looks like, on a screen with two pixels to a logical one.

#include "desktop.hpp"

#include <godot_cpp/classes/rendering_server.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/system_font.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include <numbers>

using namespace godot;

namespace {

constexpr int density = 2;

// Each channel may be off by 4, which leaves room for rounding when colours are blended.
MATCHER_P3(IsColor, red, green, blue, "") {
    constexpr int tolerance = 4;
    *result_listener << "which is " << arg.name().toStdString();
    return std::abs(arg.red() - red) <= tolerance && std::abs(arg.green() - green) <= tolerance &&
           std::abs(arg.blue() - blue) <= tolerance;
}

class Picture : public DesktopTest {
protected:
    // Qt reads this variable when the application is created, so it has to be set before that.
    void change_environment() override { setenv("QT_SCALE_FACTOR", "2", 1); }

    // The items go first, then what the base class has set up.
    void TearDown() override {
        std::ranges::for_each(items_, [](const RID& item) { server().free_rid(item); });
        DesktopTest::TearDown();
    }

    static RenderingServer& server() { return *RenderingServer::get_singleton(); }

    // Without a parent the item hangs under the listener. Its draw index is the number of items
    // made so far, so among siblings a later one is painted over an earlier one. A clip is given
    // as the item's custom rect, which counts only while clipping is on.
    RID item(RID parent = {}, std::optional<Rect2> clip = {}) {
        const RID made = items_.emplace_back(server().canvas_item_create());
        server().canvas_item_set_parent(made, parent.is_valid() ? parent : listener->get_canvas_item());
        server().canvas_item_set_draw_index(made, static_cast<int32_t>(items_.size()));
        server().canvas_item_set_clip(made, clip.has_value());
        server().canvas_item_set_custom_rect(made, clip.has_value(), clip.value_or(Rect2()));
        return made;
    }

    // Two triangles with six corners of their own, so the indices simply run from 0 to 5. Corners
    // at x = 0 take `left`, the others `right`, which gives a fade from side to side; without
    // `right` the colour is even.
    static void fill(const RID& item, Rect2 rect, Color left, std::optional<Color> right = {}) {
        PackedInt32Array indices;
        PackedVector2Array points;
        PackedColorArray colors;
        for (const Vector2 corner : {Vector2(0, 0), {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}) {
            indices.push_back(indices.size());
            points.push_back(rect.position + rect.size * corner);
            colors.push_back(corner.x == 0 ? left : right.value_or(left));
        }
        server().canvas_item_add_triangle_array(item, indices, points, colors);
    }

private:
    std::vector<RID> items_;
};

/// The box round the pixels that are not black.
QRect ink(const QImage& image) {
    // Starts as a null rectangle, and uniting with a null one changes nothing. An all-black image
    // therefore gives an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            box |= qGray(image.pixel(x, y)) > 0 ? QRect(x, y, 1, 1) : QRect();
        }
    }
    return box;
}

TEST_F(Picture, BlendsClipsAndTransformsTrianglesInOrder) {
    const Color red(1, 0, 0);
    const RID outer = item({}, Rect2(10, 10, 100, 100));
    fill(outer, {0, 0, 400, 300}, red);
    // The child's clip starts at 60, pixel 120, and is cut by its parent's, which ends at 110. So
    // pixel 119 is plain red, pixel 120 is red under half blue, and the box of ink stays 200
    // pixels wide.
    fill(item(outer, Rect2(60, 60, 200, 200)), {0, 0, 400, 300}, Color(0, 0, 1, 0.5f));
    // White fades out from x = 200 to 300, pixels 400 to 600. Pixel 500 is halfway, so half white
    // over black gives 128.
    fill(item(), {200, 0, 100, 10}, Color(1, 1, 1), Color(1, 1, 1, 0));
    const RID turned = item();
    // A quarter turn takes (x, y) to (300 - y, 100 + x). The 50 by 10 rectangle, in a child that
    // inherits the turn, covers x 290 to 300 and y 100 to 150: pixels 580 to 600 and 200 to 300,
    // or (80, 100) with size 20 by 100 in the part copied below.
    server().canvas_item_set_transform(turned, Transform2D(std::numbers::pi_v<float> / 2, {300, 100}));
    fill(item(turned), {0, 0, 50, 10}, red);

    const QImage image = screenshot();
    ASSERT_EQ(image.size(), QSize(400, 300) * density);
    EXPECT_EQ(ink(image.copy(0, 0, 380, 600)), QRect(20, 20, 200, 200));
    EXPECT_THAT(image.pixelColor(119, 119), IsColor(255, 0, 0));
    EXPECT_THAT(image.pixelColor(120, 120), IsColor(128, 0, 128));
    EXPECT_THAT(image.pixelColor(500, 10), IsColor(128, 128, 128));
    EXPECT_EQ(ink(image.copy(500, 100, 300, 500)), QRect(80, 100, 20, 100));

    const auto same = [&] {
        // Images of different formats don't compare equal, hence the conversion. The window lies
        // at the screen's top left, so the same rectangle fits both.
        return screen().copy(image.rect()) == image.convertToFormat(QImage::Format_RGB888);
    };
    EXPECT_TRUE(eventually(same)) << "the screenshot is what the screen shows";
    EXPECT_FALSE(platform->save_screenshot(path("absent/screenshot.png")));
}

TEST_F(Picture, DrawsAVectorIconSharpAtAnySizeAndTinted) {
    // Only the upper left quarter of the icon is yellow. Drawn 200 by 100, that quarter is 100 by
    // 50, or 200 by 100 pixels.
    folder.write_file("project/half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"
        viewBox="0 0 4 2"><rect width="2" height="1" fill="#ffff00"/></svg>)");
    const Ref<Texture2D> icon = ResourceLoader::get_singleton()->load("res://half.svg");
    ASSERT_TRUE(icon.is_valid());
    EXPECT_TRUE(icon->get_size() == Vector2(4, 2));
    server().canvas_item_add_texture_rect(item(), {10.2f, 10, 200, 100}, icon->get_rid(), false,
                                          Color(1, 0.5f, 1, 0.5f));

    const QImage image = screenshot();
    // The left edge would fall on pixel 20.4. An exact box shows that it is moved to a whole pixel
    // and that 50-fold enlargement leaves no soft rim.
    EXPECT_EQ(ink(image), QRect(20, 20, 200, 100));
    // The last yellow pixel: the tint halves green, and half opacity over black halves both
    // channels, so 255, 255, 0 becomes 128, 64, 0.
    EXPECT_THAT(image.pixelColor(219, 119), IsColor(128, 64, 0));
}

TEST_F(Picture, DrawsTextWhereItWasMeasuredAndHasEverySymbol) {
    Ref<SystemFont> font;
    font.instantiate();
    PackedStringArray names;
    // The first name is of no font, so the search has to go on to the next ones.
    for (const char* name : {"No Such Font", "DejaVu Sans", "Symbola"}) {
        names.push_back(name);
    }
    font->set_font_names(names);
    constexpr int size = 20;
    const RID line = item();
    // Clears the item before each drawing, so a picture holds nothing but the text asked for.
    const auto drawn = [&](const char* text) {
        server().canvas_item_clear(line);
        font->draw_string(line, {10, 50}, String::utf8(text), HORIZONTAL_ALIGNMENT_LEFT, -1, size);
        return screenshot().copy(0, 0, 400, 150);
    };

    const QRect letters = ink(drawn("TTTTTTTT"));
    const float width = font->get_string_size("TTTTTTTT", HORIZONTAL_ALIGNMENT_LEFT, -1, size).x;
    EXPECT_NEAR(letters.left(), 10 * density, 2);
    EXPECT_NEAR(letters.width(), width * density, 4);
    // A T stands on the baseline and has nothing below it, so its lowest pixel is the one just
    // above y = 50.
    EXPECT_EQ(letters.bottom() + 1, 50 * density);

    // A private-use character, which shows what a missing glyph looks like. Each symbol below has
    // to differ from that and must not be blank either.
    const QImage missing = drawn("\U0010FFF0");
    for (const char* symbol : {"♯", "♭", "★", "✎", "╳", "🠋", "🠉"}) {
        const QImage image = drawn(symbol);
        EXPECT_TRUE(image != missing && !ink(image).isEmpty()) << symbol;
    }
}

TEST_F(Picture, IsPaintedOnlyWhenItHasChanged) {
    struct PaintCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            // Returning false lets the window handle its events as usual; the filter only counts.
            return false;
        }
        int count = 0;
    } paints;
    fill(item(), {0, 0, 10, 10}, Color(1, 1, 1));
    // The first painting must have reached the screen before counting starts, or it would be
    // counted as well.
    ASSERT_TRUE(eventually([this] { return screen().pixelColor(5, 5) == Qt::white; }));
    window->installEventFilter(&paints);

    constexpr int idle_frames = 30;
    for (int frame = 0; frame < idle_frames; ++frame) {
        pass_time();
    }
    EXPECT_LE(paints.count, 2) << "a late word from the X server may cause one or two";
}

} // namespace
