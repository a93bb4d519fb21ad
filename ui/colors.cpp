/*
 * Provides named colours and sets or reads a widget's background through the palette role that its
 * kind of widget fills. setBackground() and background() share roleOf(), so a colour that is set
 * is read back from the same role.
 */
#include "ui/colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

// Fixed RGB value, unaffected by the palette or theme.
QColor clCream() {
    return QColor(255, 251, 240);
}
// Follows the current application palette, so it changes with the theme.
QColor clWindow() {
    return QApplication::palette().color(QPalette::Base);
}
QColor clInfoBk() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

namespace {
// Text editors use Base, and combo boxes and push-style buttons use Button. Check boxes, radio
// buttons and every other widget fall through to Window. The check is made by class name.
QPalette::ColorRole roleOf(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w))
        return QPalette::Base;
    if (qobject_cast<const QComboBox*>(w))
        return QPalette::Button;
    if (qobject_cast<const QAbstractButton*>(w) && !w->inherits("QCheckBox") &&
        !w->inherits("QRadioButton"))
        return QPalette::Button;
    return QPalette::Window;
}
}  // namespace

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    const QPalette::ColorRole role = roleOf(widget);
    p.setColor(role, colour);
    // A combo box gets Base as well, so either role it paints with carries the colour.
    if (qobject_cast<QComboBox*>(widget))
        p.setColor(QPalette::Base, colour);
    // A widget paints its Window role only with autoFillBackground on; without it the colour would
    // be stored but not drawn.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
    widget->setPalette(p);
}

QColor background(const QWidget* widget) {
    return widget->palette().color(roleOf(widget));
}

}  // namespace ui
