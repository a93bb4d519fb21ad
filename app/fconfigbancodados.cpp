/*
 * Builds the dialog that sets the database folder for a station. Gravar writes the field to
 * Config.INI, reads it back and opens the connection on that text. Testar opens the connection on
 * the field as typed and writes nothing. Both buttons go through tryFolder, which on failure shows
 * the error, deletes Config.INI and clears the field for another try. Only a working Gravar closes
 * the dialog as Accepted.
 */
#include "app/fconfigbancodados.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/deployment.h"
#include "app/dmconexao.h"
#include "app/inifile.h"
#include "app/settings.h"
#include "db/dberror.h"
#include "db/wirecrypt.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/messages.h"

namespace app {

namespace {

// Every label of the dialog is bold Arial and only the point size differs: 16 for the title, 12
// for the rest.
QLabel* boldLabel(const QString& text, int points, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TfConfigBancoDados::TfConfigBancoDados(const Deployment& deployment, const Settings& settings,
                                       TdmConexao& conexao, QWidget* parent)
    : ui::TelaModal(parent), deployment_(deployment), settings_(settings), conexao_(conexao) {
    setObjectName(QStringLiteral("TfConfigBancoDados"));
    setWindowTitle(QStringLiteral("Configurações do Banco de Dados"));

    Label1 = boldLabel(QStringLiteral("Configuração do Banco de Dados"), 16, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = boldLabel(QStringLiteral("Caminho do Banco de Dados no Servidor(Local onde está o "
                                      "arquivo TARVENIL.FDB):"),
                       12, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = boldLabel(QStringLiteral("Caso Seja o Servidor deixe como está e clique em Salvar."),
                       12, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = boldLabel(QStringLiteral("Caso seja uma estação, digite por Exemplo: "
                                      "192.168.0.2:c:\\tarvenil, ou seja,"),
                       12, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = boldLabel(QStringLiteral(" o IP do servidor :(dois pontos) e o caminho onde está o "
                                      "arquivo TARVENIL.FDB"),
                       12, this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 =
        boldLabel(QStringLiteral("Caso não consiga resolver entre em contato com o nosso suporte "
                                 "pelo email: ") +
                      settings.supportEmail,
                  12, this);

    edPathDados = new QLineEdit(this);
    edPathDados->setObjectName(QStringLiteral("edPathDados"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(13);
    edPathDados->setFont(mono);
    // The dialog filters the field's own events so that eventFilter can recolour it as focus comes
    // and goes.
    edPathDados->installEventFilter(this);

    btnSalvar_Dados = new ui::TBitBtnK(QStringLiteral("Gravar"), this);
    btnSalvar_Dados->setObjectName(QStringLiteral("btnSalvar_Dados"));
    btnTestar = new ui::TBitBtnK(QStringLiteral("Testar"), this);
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    btnSair = new ui::TBitBtnK(QStringLiteral("Sair do Programa"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSalvar_Dados->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnTestar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnSair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (auto* b : {btnSalvar_Dados, btnTestar, btnSair})
        b->setMinimumWidth(140);
    // As the default button of the dialog, Gravar is the button Enter presses from the field.
    btnSalvar_Dados->setDefault(true);

    connect(btnSalvar_Dados, &QPushButton::clicked, this, [this] { BitBtnK1Click(); });
    connect(btnTestar, &QPushButton::clicked, this, [this] { btnTestarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSalvar_Dados);
    buttons->addWidget(btnTestar);
    buttons->addWidget(btnSair);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(Label2);
    layout->addWidget(edPathDados);
    layout->addSpacing(8);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(Label5);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(Label6);

    setTabOrder(edPathDados, btnSalvar_Dados);
    setTabOrder(btnSalvar_Dados, btnTestar);
    setTabOrder(btnTestar, btnSair);
}

// Prefills the field with the deployment's folder, which Label3 tells the server machine to keep
// as it is.
void TfConfigBancoDados::FormShow() {
    edPathDados->setText(deployment_.folder());
    edPathDados->setFocus();
}

// Uses the info background while the field has focus and the window colour after it loses focus.
// The event itself is never consumed here; the base filter still decides.
bool TfConfigBancoDados::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edPathDados) {
        if (e->type() == QEvent::FocusIn)
            ui::setBackground(edPathDados, ui::clInfoBk());
        else if (e->type() == QEvent::FocusOut)
            ui::setBackground(edPathDados, ui::clWindow());
    }
    return QDialog::eventFilter(watched, e);
}

// The connection is opened through configureDialog. A wire-encryption refusal shows the encryption
// message together with the server's own text, and any other database error shows the
// server-failure message. Either failure deletes Config.INI, so the opening window asks for the
// folder again on the next start.
bool TfConfigBancoDados::tryFolder(const QString& folder) {
    try {
        conexao_.configureDialog(folder);
        return true;
    } catch (const db::WireCryptRefused& e) {
        ui::erro(mensagemSemCriptografia(settings_), e.serverText());
        QFile::remove(deployment_.configIni());
        edPathDados->clear();
        edPathDados->setFocus();
        return false;
    } catch (const db::DbError& e) {
        ui::erro(mensagemFalhaServidor(settings_, e.message()));
        QFile::remove(deployment_.configIni());
        edPathDados->clear();
        edPathDados->setFocus();
        return false;
    }
}

void TfConfigBancoDados::BitBtnK1Click() {
    // The value is written first and read back, so the folder tried is exactly what the INI file
    // yields: trimmed, and with enclosing quotes removed by readString.
    const IniFile ini(deployment_.configIni());
    ini.writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"), edPathDados->text());
    const QString folder = ini.readString(QStringLiteral("PASTA"), QStringLiteral("PATH"));
    // Only a working folder closes the dialog as Accepted. On failure tryFolder has already
    // removed the file just written, so no Config.INI is left naming a folder that does not work.
    if (tryFolder(folder))
        fecha(QDialog::Accepted);
}

void TfConfigBancoDados::btnTestarClick() {
    // Tests the text as typed without writing Config.INI. A failure still goes through tryFolder,
    // so an existing Config.INI is deleted then too.
    if (tryFolder(edPathDados->text()))
        ui::informacao(QStringLiteral("Banco de Dados Encontrado"));
}

// Unlike Gravar, no Accepted result is passed. The opening window ends the program on any dialog
// result other than Accepted.
void TfConfigBancoDados::btnSairClick() {
    fecha();
}

}  // namespace app
