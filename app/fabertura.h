#pragma once

#include <QWidget>

namespace app {

class Deployment;
class TdmConexao;
class TfConfigBancoDados;
struct Settings;

// The opening window: a small window without controls at the top left of the screen. When it
// is shown it finds the database and opens the connection.
class TfAbertura : public QWidget {
    Q_OBJECT
  public:
    TfAbertura(const Deployment& deployment, const Settings& settings, TdmConexao& conexao,
               TfConfigBancoDados& config);

    // The connection step. False when the program must end: the connection failed (after its
    // message) or the user left the configuration dialog.
    bool FormShow();
    bool conectado() const { return conectado_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    const Deployment& deployment_;
    const Settings& settings_;
    TdmConexao& conexao_;
    TfConfigBancoDados& config_;
    bool conectado_ = false;
    bool shown_ = false;
};

}  // namespace app
