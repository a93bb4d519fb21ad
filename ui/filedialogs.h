#pragma once

#include <QString>

namespace ui {

struct OpcoesArquivo {
    QString titulo;
    QString nomeProposto;
    QString filtro;  // "*.gbk"
};

// File-save and file-open dialogs go through the installed service; tests install their own.
class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    // An empty text when the user cancels. The save dialog asks before overwriting a file.
    virtual QString arquivoParaSalvar(const OpcoesArquivo& opcoes) = 0;
    // Only an existing file can be chosen.
    virtual QString arquivoParaAbrir(const OpcoesArquivo& opcoes) = 0;
};

FileDialogService* installFileDialogService(FileDialogService* service);
FileDialogService& fileDialogs();

}  // namespace ui
