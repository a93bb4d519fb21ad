#include "ui/telamodal.h"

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
