/*
 * Runs modal dialogs through a swappable host whose default calls QDialog::exec. Installing null
 * restores that default and returns the previous host.
 */
#include "ui/modalhost.h"

#include <QDialog>

namespace ui {

namespace {

class ExecHost : public ModalHost {
  public:
    int exec(QDialog& dialog) override { return dialog.exec(); }
};

ExecHost g_execHost;
ModalHost* g_host = &g_execHost;

}  // namespace

ModalHost* installModalHost(ModalHost* host) {
    ModalHost* previous = g_host;
    g_host = host ? host : &g_execHost;
    return previous;
}

int showModal(QDialog& dialog) {
    return g_host->exec(dialog);
}

}  // namespace ui
