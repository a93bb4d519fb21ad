#pragma once

#include <QColor>

class QWidget;

namespace ui {

// The colours the screens share: the focus colour of edit fields and memos, the system's window
// (field) background, and the tooltip background that focused buttons and lists take.
QColor clCream();
QColor clWindow();
QColor clInfoBk();

// Paints the control's own background (the field of an edit or memo, the face of a button or
// list, the area of a label or check box).
void setBackground(QWidget* widget, const QColor& colour);
QColor background(const QWidget* widget);

}  // namespace ui
