#include "ui/telamodal.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace ui {

TelaModal::TelaModal(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void TelaModal::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    inFormShow_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inFormShow_};
    FormShow();
    encaixa();
}

void TelaModal::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // A window manager that keeps its title-bar buttons anyway (openbox does) could minimise a
    // screen the program waits on, and hide it behind the main window: it comes straight back.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this,
                           [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

void TelaModal::encaixa() {
    if (!tamanhoBase_.isValid())
        tamanhoBase_ = size();
    if (layout())
        layout()->activate();
    QSize s = tamanhoBase_.expandedTo(sizeHint());
    // Room for the caption and the title bar's icon and buttons.
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    s.setWidth(std::max(s.width(), caption.horizontalAdvance(windowTitle()) + 140));
    setFixedSize(s);
    if (const QScreen* tela = screen() ? screen() : QApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TelaModal::fecha(int result) {
    setResult(result);
    if (inFormShow_) {
        // The modal loop has not started yet: closing now would leave it waiting for nothing.
        QTimer::singleShot(0, this, [this, result] { fecha(result); });
        return;
    }
    closing_ = true;
    done(result);
    closing_ = false;
}

void TelaModal::reject() {
    if (closing_)
        QDialog::reject();
}

}  // namespace ui
