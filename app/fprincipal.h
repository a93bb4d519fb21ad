#pragma once

#include <QMainWindow>

namespace app {

// The main window. Creating it sets the program's date and number formats and the Portuguese
// dialog captions.
class TfPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    explicit TfPrincipal(QWidget* parent = nullptr);

    static QString versaoDoPrograma() { return QStringLiteral(TARVENIL_VERSION_TEXT); }

    QString Versao;

  private:
    void FormCreate();
};

}  // namespace app
