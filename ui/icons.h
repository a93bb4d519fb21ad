#pragma once

#include <QColor>
#include <QIcon>

namespace ui {

// The program's pictures come from the Breeze icon theme that the project installs. Should a
// name be missing there, a drawn badge (the colour and the first letter of `fallbackText`)
// takes its place, so no button is ever left blank.
void useIconTheme();
QIcon themeIcon(const QString& name, const QString& fallbackText, const QColor& colour);

}  // namespace ui
