#pragma once

#include <QMainWindow>
#include <functional>
#include <map>

class QLabel;
class QToolBar;
class QToolButton;

namespace utilitarios {
class TdmConfig;
}

namespace app {

class SingleInstance;
struct Settings;

// The main window. Creating it sets the program's date and number formats and the Portuguese
// dialog captions; showing it the first time starts the session; afterwards it dispatches the
// commands of its menu and tool bar.
class TfPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    // Commands that open another screen or part of the program, wired in by the program as the
    // screens exist; a command with nothing behind it stays disabled.
    enum class Comando {
        Clientes,
        Prestadores,
        Servicos,
        Materiais,
        Obras,
        Lancamentos,
        ResumoObras,
        Backup,
        Restauracao,
        Cabecalho,
        Atualizacao,
    };

    TfPrincipal(const Settings& settings, SingleInstance& lock, QWidget* parent = nullptr);

    // The data modules of the session start, created after the window (set before showing it).
    utilitarios::TdmConfig* dmConfig = nullptr;

    static QString versaoDoPrograma() { return QStringLiteral(TARVENIL_VERSION_TEXT); }
    static QString mensagemSistemaAberto();

    void setComando(Comando comando, std::function<void()> action);
    // Step 6 of the session start, run when the setting asks for it and the probe succeeds.
    std::function<bool()> probe;
    std::function<void()> verificaAtualizacaoInicio;
    // Ends the program (a refused database version, a second copy). Default: quit the event loop.
    std::function<void()> terminate;

    QString Versao;
    QString MostrarNovasVersoes;

    // The session start; runs on the first showing. Errors no step catches go to the default
    // error box and end it there.
    void FormShow();
    void btnSugestoesClick();
    void btnSuporteClick();
    void Fechar1Click();
    QUrl enderecoPagina(const QString& pagina) const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QToolBar* ToolBar1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton1;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* btnSugestoes;
    QToolButton* btnSuporte;
    QToolButton* ToolButton13;
    QMenuBar* MainMenu1;
    QAction* Clientes1;
    QAction* PrestadoresdeServios1;
    QAction* Servios1;
    QAction* Materiais1;
    QAction* Obras1;
    QAction* LanamentosdeObras1;
    QAction* ResumodasObras1;
    QAction* Backups1;
    QAction* RestauraodeBackup1;
    QAction* ConfiguraodoCabealhodosRelatrios1;
    QAction* AtualizaodoSistema1;
    QAction* Suporte1;
    QAction* Sugestes1;
    QAction* Fechar1;
    QLabel* StatusBar1Panel;
    void FormCreate();
    void criaMenu();
    void criaBarraDeFerramentas();
    QToolButton* botao(const QString& objectName, const QString& caption, const QIcon& icon);
    void liga(QAction* action, QToolButton* button, Comando comando);
    void executa(Comando comando);

    // Session start steps 3 to 5; false when the program is ending.
    bool gravaVersao();
    void gravaConfiguracoes();

    const Settings& settings_;
    SingleInstance& lock_;
    std::map<Comando, std::function<void()>> comandos_;
    std::multimap<Comando, QObject*> gatilhos_;  // actions and buttons of each command
    bool iniciado_ = false;
};

}  // namespace app
