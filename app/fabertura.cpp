/*
 * Opens the database connection the first time the frameless opening window is shown, because
 * showEvent runs FormShow only once, guarded by shown_. FormShow takes the single-user path when
 * the deployment has its single marker. Otherwise it reads key PATH of section PASTA from
 * Config.INI, first asking for that file through the configuration dialog when it is absent. Each
 * failure shows its message and leaves conectado_ false for the caller to read through
 * conectado().
 */
#include "app/fabertura.h"

#include "app/deployment.h"
#include "app/dmconexao.h"
#include "app/fconfigbancodados.h"
#include "app/inifile.h"
#include "db/dberror.h"
#include "db/wirecrypt.h"
#include "ui/messages.h"
#include "ui/modalhost.h"

namespace app {

TfAbertura::TfAbertura(const Deployment& deployment, const Settings& settings, TdmConexao& conexao,
                       TfConfigBancoDados& config)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      deployment_(deployment),
      settings_(settings),
      conexao_(conexao),
      config_(config) {
    setObjectName(QStringLiteral("TfAbertura"));
    resize(160, 40);
    move(0, 0);
}

void TfAbertura::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

bool TfAbertura::FormShow() {
    conectado_ = false;
    // Both markers are looked for in the program's folder, where Config.INI is also read and
    // written; the working directory plays no part.
    if (deployment_.hasSingle()) {
        try {
            conexao_.configureSingleUser(deployment_);
        } catch (const db::DbError& e) {
            ui::erro(mensagemFalhaSingle(settings_, e.message()));
            return false;
        }
        return conectado_ = true;
    }
    if (!deployment_.hasConfigIni() && ui::showModal(config_) != QDialog::Accepted)
        return false;
    // This is checked again after the dialog, so a dialog that closed as Accepted but left no
    // Config.INI still ends the connection step with false.
    if (!deployment_.hasConfigIni())
        return false;

    const QString folder = IniFile(deployment_.configIni())
                               .readString(QStringLiteral("PASTA"), QStringLiteral("PATH"));
    try {
        conexao_.configureServer(folder);
    } catch (const db::WireCryptRefused& e) {
        ui::erro(mensagemSemCriptografia(settings_), e.serverText());
        return false;
    } catch (const db::DbError& e) {
        ui::erro(mensagemFalhaServidor(settings_, e.message()));
        return false;
    }
    return conectado_ = true;
}

}  // namespace app
