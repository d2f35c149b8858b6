// The Qt widgets that stand for the scene's line edits, menu bars and menus, each made when first asked for.
#pragma once

#include <godot_cpp/core/object.hpp>

#include <QWidget>

#include <cstdint>
#include <unordered_map>

namespace host {

class MainWindow;

/// The widgets belong to the window.
class NodeWidgets {
public:
    explicit NodeWidgets(MainWindow& window) : window_(window) {}

    MainWindow& window() const { return window_; }

    /// One node always has the same kind of widget.
    template <typename Widget, typename Node>
    Widget& of(Node& node) {
        QWidget*& widget = widgets_[node.get_instance_id()];
        if (!widget) {
            widget = new Widget(*this, node);
        }
        return static_cast<Widget&>(*widget);
    }

    void remove(uint64_t instance_id);

private:
    MainWindow& window_;
    std::unordered_map<uint64_t, QWidget*> widgets_;
};

} // namespace host
