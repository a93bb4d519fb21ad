#pragma once

#include <functional>

#include "ui/telamodal.h"

namespace db {
class Connection;
}
namespace ui {
class TBitBtnK;
}

namespace utilitarios {

// Copies the database to a backup file through the service manager of the database's server
// (or of this machine), as the connection's user.
class TfBackup : public ui::TelaModal {
    Q_OBJECT
  public:
    explicit TfBackup(db::Connection& conexao, QWidget* parent = nullptr);

    void btnBackupClick();

  private:
    ui::TBitBtnK* btnBackup = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    db::Connection& conexao_;
};

// Puts a backup back in place of the database of the program's folder, then ends the program
// so that the next start opens the restored database.
class TfRestauraBackup : public ui::TelaModal {
    Q_OBJECT
  public:
    // `pastaDoPrograma` ends in a separator.
    TfRestauraBackup(db::Connection& conexao, QString pastaDoPrograma, QWidget* parent = nullptr);

    std::function<void()> terminate;  // ends the program; tests replace it

    void btnRestauraClick();

  private:
    ui::TBitBtnK* btnRestaura = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    db::Connection& conexao_;
    QString pastaDoPrograma_;
};

}  // namespace utilitarios
