#include "app/fprincipal.h"

#include <QApplication>
#include <QLocale>

#include "ui/messages.h"

namespace app {

TfPrincipal::TfPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TfPrincipal"));
    FormCreate();
    Versao = versaoDoPrograma();
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" - Versão:") + Versao);
}

void TfPrincipal::FormCreate() {
    // dd/mm/yyyy, comma for decimals, point for thousands, "R$": Brazilian Portuguese throughout.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::TraduzDialogos();
}

}  // namespace app
