#include "desktop/node_widgets.hpp"

#include "desktop/main_window.hpp"

namespace host {

void NodeWidgets::remove(uint64_t instance_id) {
    const auto entry = widgets_.extract(instance_id);
    if (!entry) {
        return;
    }
    QWidget& widget = *entry.mapped();
    widget.blockSignals(true);
    if (window_.focusWidget() == &widget) {
        window_.setFocus();
    }
    widget.hide();
    // It may be the very widget whose event is being handled.
    widget.deleteLater();
}

} // namespace host
