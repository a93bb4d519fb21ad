/*
 * Sets the icon theme and fetches named icons from it. When the theme has no usable picture, a
 * coloured badge is drawn instead.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPixmap>

namespace ui {

void useIconTheme() {
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon themeIcon(const QString& name, const QString& fallbackText, const QColor& colour) {
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        return icon;
    // A scalable icon can report no fixed sizes and still render, so a 32-pixel pixmap is tried
    // before giving up on the theme.
    if (!icon.isNull() && !icon.pixmap(32).isNull())
        return icon;

    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // Only the first letter is drawn, upper-cased. An empty fallbackText leaves the badge without
    // a letter.
    p.drawText(pm.rect(), Qt::AlignCenter, fallbackText.left(1).toUpper());
    p.end();
    return QIcon(pm);
}

}  // namespace ui
