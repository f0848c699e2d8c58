#pragma once

#include <QWidget>

// Changes a control (a new text, say) without the repaint of all of itself
// that the control asks for on such a change; the caller asks for what the
// change made look different, if anything. While the control's updates are
// off already, the change runs as it is.
namespace ownrepaint {

template <typename Change> void withheld(QWidget* control, Change change)
{
    if (!control->updatesEnabled()) {
        change();
        return;
    }
    control->setAttribute(Qt::WA_UpdatesDisabled, true);
    change();
    control->setAttribute(Qt::WA_UpdatesDisabled, false);
}

} // namespace ownrepaint
