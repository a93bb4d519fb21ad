/*
 * Routes the program's save and open dialogs through one replaceable service. The default builds a
 * QFileDialog over the active window. installFileDialogService swaps the service and returns the
 * one it replaced, and fileDialogs() hands out whichever is current. Passing null puts the Qt
 * dialogs back.
 */
#include "ui/filedialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace ui {

namespace {

class QtFileDialogs : public FileDialogService {
  public:
    QString arquivoParaSalvar(const OpcoesArquivo& o) override {
        QFileDialog d(QApplication::activeWindow(), o.titulo, QString(), o.filtro);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.selectFile(o.nomeProposto);
        // value(0) gives an empty text when no file comes back, the same answer a cancel gives.
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    }
    QString arquivoParaAbrir(const OpcoesArquivo& o) override {
        QFileDialog d(QApplication::activeWindow(), o.titulo, QString(), o.filtro);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    }
};

QtFileDialogs g_qt;
FileDialogService* g_service = &g_qt;

}  // namespace

FileDialogService* installFileDialogService(FileDialogService* service) {
    FileDialogService* previous = g_service;
    g_service = service ? service : &g_qt;
    return previous;
}

FileDialogService& fileDialogs() {
    return *g_service;
}

}  // namespace ui
