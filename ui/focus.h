#pragma once

#include <QFocusEvent>

namespace ui {

// Tells the user entering or leaving a control from its window losing and regaining activation
// (a message box, a menu, another program): only the first should colour the control or run the
// screen's enter and exit handlers. A control that receives the focus when its window is first
// activated is entered for real.
class FocusChanges {
  public:
    bool realIn(const QFocusEvent* e) {
        const bool back = away_ && isWindowChange(e);
        away_ = false;
        return !back;
    }
    bool realOut(const QFocusEvent* e) {
        away_ = isWindowChange(e);
        return !away_;
    }

  private:
    static bool isWindowChange(const QFocusEvent* e) {
        return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    }
    bool away_ = false;
};

}  // namespace ui
