/*
 * Gives the whole application its style, font, palette and style sheet. `set_up_look` installs the
 * style and font once and ends with a first `tint_look`, which can be called again for each new
 * colour. That step takes only hue and saturation from the colour; the lightnesses are the
 * constants below, so contrast stays about the same whatever the tint.
 */
#include "desktop/look.hpp"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>

#include <algorithm>

namespace host {
namespace {

constexpr int font_pixels = 14;

/// Lightnesses, from 0 to 1.
constexpr float sunken = 0.08f;
constexpr float panel = 0.16f;
constexpr float raised = 0.23f;
constexpr float outline = 0.31f;
constexpr float faint_text = 0.50f;
constexpr float text = 0.92f;
constexpr float accent = 0.36f;
constexpr float accent_saturation = 0.5f;
constexpr float most_saturation = 0.25f;

// `palette(...)` reads the roles that `make_palette` fills, where `mid` is the outline and `light`
// the faint text. `tint_look` fills %1 to %3 with the text, window and mid colours, in that order.
// Any further percent sign before a digit would count as a placeholder too.
constexpr const char* style_sheet = R"(
    QMenuBar { background: transparent; }
    QMenuBar::item { padding: 7px 10px; border-radius: 5px; background: transparent; }
    QMenuBar::item:selected, QMenuBar::item:pressed { background: palette(mid); }
    QMenu { background: palette(window); border: 1px solid palette(mid); padding: 4px; }
    QMenu::item { padding: 4px 20px 4px 12px; border-radius: 4px; }
    QMenu::item:selected { background: palette(highlight); }
    QMenu::item:disabled { color: palette(light); background: transparent; }
    QMenu::indicator { left: 6px; width: 8px; height: 8px; border: 1px solid palette(light); }
    QMenu::indicator:exclusive { border-radius: 5px; }
    QMenu::indicator:checked { background: palette(text); border-color: palette(text); }
    QMenu::separator { height: 1px; margin: 4px 8px; background: palette(mid); }
    QLineEdit { background: palette(base); border: 1px solid palette(mid); border-radius: 4px; padding: 3px; }
    QLineEdit:focus { border-color: palette(highlight); }
    QToolTip { color: %1; background: %2; border: 1px solid %3; padding: 4px; }
)";

class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        // Alt belongs to the project, and must not move the focus to the menu bar.
        const bool refused = hint == SH_MenuBar_AltKeyNavigation || hint == SH_EtchDisabledText ||
                             hint == SH_DialogButtonBox_ButtonsHaveIcons;
        return refused ? 0 : QProxyStyle::styleHint(hint, option, widget, result);
    }
};

QPalette make_palette(const QColor& tint) {
    const auto shade = [&](float lightness) {
        // A saturation of 0.8 is cut to 0.25, while 0.1 stays as it is. A grey tint has no hue,
        // which Qt reports as -1 and accepts back as grey.
        return QColor::fromHslF(tint.hslHueF(), std::min(tint.hslSaturationF(), most_saturation), lightness);
    };
    // The order is Qt's: window text, button, light, dark, mid, text, bright text, base, window.
    QPalette palette(shade(text), shade(raised), shade(faint_text), shade(sunken), shade(outline),
                     shade(text), shade(text), shade(sunken), shade(panel));
    palette.setColor(QPalette::Highlight, QColor::fromHslF(tint.hslHueF(), accent_saturation, accent));
    palette.setColor(QPalette::HighlightedText, shade(text));
    palette.setColor(QPalette::PlaceholderText, shade(faint_text));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Changes the disabled group alone; the calls above set a role for all groups.
        palette.setColor(QPalette::Disabled, role, shade(faint_text));
    }
    return palette;
}

} // namespace

void set_up_look() {
    // The application takes ownership of the style.
    QApplication::setStyle(new Style);
    QFont font = QApplication::font();
    font.setPixelSize(font_pixels);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QApplication::setFont(font);
    // A default `Color` is black, so the look is grey until a tint with a hue comes.
    tint_look({});
}

void tint_look(godot::Color background) {
    // Components outside 0 to 1 make Qt choose its extended format, which `toRgb` brings back to
    // plain RGB.
    const QPalette palette = make_palette(QColor::fromRgbF(background.r, background.g, background.b).toRgb());
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString(style_sheet)
                            .arg(palette.text().color().name(), palette.window().color().name(),
                                 palette.mid().color().name()));
}

} // namespace host
