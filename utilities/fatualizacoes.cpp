/*
 * Builds the update dialog and runs its two ways in: the session-start check and the menu command
 * each fetch the version file, put its first line in the version field and show the dialog
 * modally. From there, the download button probes the network and fetches the installer into an
 * owner-only file while the bar counts kilobytes. It then fetches the .sig file and verifies the
 * mapped installer with assinatura::confere; only after that does it make the installer
 * executable, start it detached and call terminate. During that sequence cancelamento_ points at a
 * local cancel object that Fechar and Esc use, and it is null at any other time.
 */
#include "utilities/fatualizacoes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "ui/arquivos.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "utilities/assinatura.h"

namespace utilitarios {

// Example: "1.0.1-28022012" gives "1", padded to "01"; "12.3" gives "12". A text without a point
// is taken whole, and a part longer than two digits is kept as it is.
QString numeroMaior(const QString& versao) {
    return versao.section(u'.', 0, 0).rightJustified(2, u'0');
}

TfAtualizacoes::TfAtualizacoes(db::Connection& c, ConfigAtualizacao config, QWidget* parent)
    : TelaModal(parent), dmConfig_(c), config_(std::move(config)) {
    setObjectName(QStringLiteral("TfAtualizacoes"));
    setWindowTitle(QStringLiteral("Atualização"));
    QFont arial12(QStringLiteral("Arial"));
    arial12.setPointSize(12);
    arial12.setBold(true);

    LabelK1 = new ui::TLabelK(QStringLiteral("Versão mais Recente:"), this);
    LabelK1->setObjectName(QStringLiteral("LabelK1"));
    LabelK1->setFont(arial12);
    LabelK1->setAutoFillBackground(false);
    edVersao = new ui::TEditK(this);
    edVersao->setObjectName(QStringLiteral("edVersao"));
    edVersao->setReadOnly(true);
    btnDownload = ui::botao(this, QStringLiteral("btnDownload"), QStringLiteral("Fazer Download"),
                            QStringLiteral("download"), QColor(0x4a, 0x8a, 0x3a));
    BitBtnK1 = ui::botao(this, QStringLiteral("BitBtnK1"),
                         QStringLiteral("Clique aqui para ver o histórico das versões"),
                         QStringLiteral("help-about"));
    lbDownload = new ui::TLabelK(QStringLiteral("Aguarde Fazendo Download da Atualização"), this);
    lbDownload->setObjectName(QStringLiteral("lbDownload"));
    lbDownload->setFont(arial12);
    lbDownload->setAutoFillBackground(false);
    lbDownload->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    cbMostrarNovasVersoes = new ui::TCheckBoxK(
        QStringLiteral("Ao iniciar o sistema checar se existem novas versões disponíveis"), this);
    cbMostrarNovasVersoes->setObjectName(QStringLiteral("cbMostrarNovasVersoes"));
    cbMostrarNovasVersoes->setFont(arial12);
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));

    auto* corpo = new QVBoxLayout(this);
    auto* versao = new QHBoxLayout;
    versao->addWidget(LabelK1);
    versao->addWidget(edVersao, 1);
    versao->addWidget(btnDownload);
    corpo->addLayout(versao);
    corpo->addWidget(BitBtnK1);
    corpo->addWidget(lbDownload);
    corpo->addWidget(ProgressBar1);
    corpo->addWidget(cbMostrarNovasVersoes);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    corpo->addLayout(rodape);
    // This is the base size that TelaModal::encaixa keeps at the first showing, widened to the
    // layout's size hint and to the caption.
    resize(620, 200);

    connect(btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
    connect(BitBtnK1, &QPushButton::clicked, this, [this] { BitBtnK1Click(); });
    connect(cbMostrarNovasVersoes, &QCheckBox::clicked, this,
            [this] { cbMostrarNovasVersoesClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

// Escape is handled here before QDialog sees it; TelaModal's reject would ignore it anyway outside
// fecha.
void TfAtualizacoes::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (cancelamento_)  // during a download, as "Fechar"
            btnFecharClick();
        else  // the dialog's cancel button
            BitBtnK1->click();
        return;
    }
    TelaModal::keyPressEvent(e);
}

// During a download this only requests cancellation; the running btnDownloadClick notices the
// request and closes the dialog itself.
void TfAtualizacoes::btnFecharClick() {
    if (cancelamento_) {
        if (ui::confirma(QStringLiteral("Deseja realmente cancelar o download da atualização ?")))
            cancelamento_->cancela();  // the download ends, then the dialog closes
        return;
    }
    fecha();
}

bool TfAtualizacoes::sonda() const {
    return rede::sonda(QUrl(config_.sonda), config_.versaoLimites);
}

// The file is versaoNN.txt on the site, with NN from numeroMaior. It is fetched into memory within
// versaoLimites and saved as versao.txt. The same buffer is then reopened for reading to take its
// first line.
std::optional<QString> TfAtualizacoes::baixaVersao() {
    QByteArray texto;
    QBuffer buffer(&texto);
    buffer.open(QIODevice::WriteOnly);
    const QUrl url(config_.site + QStringLiteral("/tarvenil/versoes/versao") +
                   numeroMaior(config_.versao) + QStringLiteral(".txt"));
    if (!rede::baixa(url, buffer, config_.versaoLimites))
        return std::nullopt;
    ui::ArquivoPrivado arquivo(QDir(config_.pasta).filePath(QStringLiteral("versao.txt")));
    if (!arquivo.abre() || arquivo.arquivo().write(texto) != texto.size() || !arquivo.confirma())
        return std::nullopt;
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    return QString::fromUtf8(buffer.readLine()).trimmed();
}

// The wait box lives only in the inner block, so it is gone before the dialog is shown. A failed
// check returns after its message and shows nothing more.
void TfAtualizacoes::verificaNoInicio() {
    std::optional<QString> versao;
    {
        ui::WaitBox espera(
            QStringLiteral("Aguarde.... Verificando se existe uma nova versão disponível..."));
        QFile::remove(QDir(config_.pasta).filePath(QStringLiteral("versao.txt")));
        versao = baixaVersao();
        if (!versao) {
            ui::mensagem(QStringLiteral("Não foi verificar se existem novas versões disponíveis."));
            return;
        }
        if (*versao != config_.versao)
            ui::informacao(QStringLiteral("Nova versão disponível para download."));
    }
    // Any version text different from the program's own counts as new; an equal one ends the check
    // without showing the dialog.
    if (*versao == config_.versao)
        return;
    edVersao->setText(*versao);
    ui::showModal(*this);
}

// Unlike the session-start check, this one probes the connection first. It shows the dialog even
// when the site's version equals the program's, and FormShow then disables the download button.
void TfAtualizacoes::AtualizaodoSistema1Click() {
    // Removing the old versao.txt first means a failed fetch leaves no stale version file behind.
    QFile::remove(QDir(config_.pasta).filePath(QStringLiteral("versao.txt")));
    if (!sonda()) {
        ui::informacao(QStringLiteral(
            "Sem conexão com a internet, verifique sua conexão com a internet e tente novamente."));
        return;
    }
    const auto versao = baixaVersao();
    if (!versao) {
        ui::informacao(QStringLiteral(
            "Não foi possível verificar se existem novas versões disponíveis, tente novamente "
            "mais tarde, caso o problema perista entre em contato com o suporte técnico."));
        return;
    }
    edVersao->setText(*versao);
    ui::showModal(*this);
}

// This runs at every showing, so the checkbox follows the stored setting: "S" means checked and
// any other value unchecked.
void TfAtualizacoes::FormShow() {
    if (btnDownload->isEnabled())
        btnDownload->setFocus();
    if (edVersao->text() == config_.versao) {
        btnDownload->setEnabled(false);  // for as long as the program runs
        btnFechar->setFocus();
    }
    cbMostrarNovasVersoes->setChecked(dmConfig_.mostrarNovasVersoes() == QStringLiteral("S"));
}

// The label and bar appear on the first progress report. Example: a total of 3,000,000 bytes gives
// maximum 2929 + 1 = 2930. An unknown total (0 or negative) gives maximum 0, which QProgressBar
// shows as a busy indicator.
void TfAtualizacoes::mostraProgresso(qint64 recebidos, qint64 total) {
    if (!ProgressBar1->isVisible()) {
        lbDownload->show();
        lbDownload->repaint();
        ProgressBar1->show();
    }
    // The bar counts kilobytes, so that an installer above 2 GB still fits its int range.
    ProgressBar1->setMaximum(total > 0 ? int(total / 1024) + 1 : 0);
    ProgressBar1->setValue(int(recebidos / 1024));
}

void TfAtualizacoes::emDownload(bool sim) {
    btnDownload->setEnabled(!sim);
    BitBtnK1->setEnabled(!sim);
    cbMostrarNovasVersoes->setEnabled(!sim);
    if (sim)
        btnFechar->setFocus();
}

void TfAtualizacoes::btnDownloadClick() {
    static const QString falha = QStringLiteral(
        "Não foi possível fazer o download da nova versão, tente novamente mais tarde, se o "
        "problema persistir entre em contato com o suporte técnico.");
    // A second click while a download runs is ignored.
    if (cancelamento_)
        return;
    // The installer's name comes from the site: only the eight date digits are ever used, so
    // no text from outside can reach another folder or another address.
    const QString data = edVersao->text().right(8);
    if (!QRegularExpression(QStringLiteral("^\\d{8}$")).match(data).hasMatch()) {
        ui::informacao(falha);
        return;
    }
    const QString nome = data + QStringLiteral(".exe");
    const QDir pasta(config_.pasta);
    // The folder gets owner-only permissions only when this call creates it; an existing aversoes
    // is left as it is.
    if (!pasta.exists(QStringLiteral("aversoes")) && pasta.mkdir(QStringLiteral("aversoes")))
        QFile::setPermissions(pasta.filePath(QStringLiteral("aversoes")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString caminho = pasta.filePath(QStringLiteral("aversoes/") + nome);

    // From the probe to the signature, "Fechar" and Esc cancel; nothing else takes input.
    rede::Cancelamento cancelamento;
    cancelamento_ = &cancelamento;
    emDownload(true);
    // Fim is declared after the local cancelamento, so its destructor runs first on every return.
    // It clears cancelamento_ before the object it points to is destroyed, and it gives the
    // controls back.
    struct Fim {
        TfAtualizacoes& t;
        ~Fim() {
            t.cancelamento_ = nullptr;
            t.emDownload(false);
        }
    } fim{*this};
    const rede::Espera espera{this, &cancelamento};

    // Each network step gets espera, so Fechar and Esc can end it. A cancelled step reports
    // failure, and pedido() tells it apart from a real failure.
    if (!rede::sonda(QUrl(config_.sonda), config_.versaoLimites, espera)) {
        if (cancelamento.pedido()) {
            fecha();
            return;
        }
        ui::informacao(
            QStringLiteral("Sem conexão com a internet. Verifique a sua conexão com a internet e "
                           "tente novamente."));
        return;
    }
    const QUrl url(config_.site + QStringLiteral("/tarvenil/") + nome);
    // Owner only, not executable until its signature is checked, and under its own name only
    // once checked: whatever goes wrong, nothing half downloaded is left to be run.
    ui::ArquivoPrivado instalador(caminho);
    const bool baixou = instalador.abre() &&
                        rede::baixa(url, instalador.arquivo(), config_.instaladorLimites, espera,
                                    [this](qint64 r, qint64 t) { mostraProgresso(r, t); }) &&
                        instalador.arquivo().flush();
    // The bar and the label are hidden whatever the outcome, before any message or close.
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->hide();
    lbDownload->hide();
    lbDownload->repaint();
    // Cancellation is checked before the download result, since a cancelled download also reports
    // failure.
    if (cancelamento.pedido()) {
        fecha();
        return;
    }
    if (!baixou) {
        instalador.descarta();
        ui::informacao(falha);
        return;
    }
    QByteArray sig;
    QBuffer sigBuffer(&sig);
    sigBuffer.open(QIODevice::WriteOnly);
    // The signature is at the installer's address plus ".sig" and, like the version file, is held
    // to versaoLimites.
    const bool temAssinatura = rede::baixa(QUrl(url.toString() + QStringLiteral(".sig")), sigBuffer,
                                           config_.versaoLimites, espera);
    if (cancelamento.pedido()) {
        fecha();
        return;
    }
    // The installer is checked where it lies, mapped rather than read into memory.
    QFileDevice& arquivo = instalador.arquivo();
    const qint64 tamanho = arquivo.size();
    // An empty installer is not mapped and is verified as empty data; a failed mapping of a
    // non-empty file fails the check. fromRawData wraps the mapping without copying it, so the
    // unmap must come after confere.
    uchar* mapa = tamanho > 0 ? arquivo.map(0, tamanho) : nullptr;
    const bool confere =
        temAssinatura && (mapa || tamanho == 0) &&
        assinatura::confere(
            mapa ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapa), tamanho)
                 : QByteArray(),
            sig, config_.chavePublica);
    if (mapa)
        arquivo.unmap(mapa);
    if (!confere) {
        instalador.descarta();
        ui::informacao(QStringLiteral(
            "O instalador baixado não tem uma assinatura válida do fabricante e foi apagado sem "
            "ser executado. Tente novamente mais tarde, se o problema persistir entre em "
            "contato com o suporte técnico."));
        return;
    }
    // If either step fails, the general failure message is shown and nothing is run.
    if (!instalador.defineModo(ui::kSoDoDono | QFile::ExeOwner) || !instalador.confirma()) {
        ui::informacao(falha);
        return;
    }
    ui::informacao(
        QStringLiteral("Download do instalador da atualização finalizado com sucesso. O sistema "
                       "será fechado e o instalador da atualização será aberto, instale a "
                       "atualização na mesma pasta onde está instalado o sistema. A pasta que está "
                       "instalado o sistema é:") +
        config_.pasta);
    // Run by the system as a program of its own, not through a shell.
    if (!QProcess::startDetached(caminho, {}, config_.pasta)) {
        ui::informacao(falha);
        return;
    }
    // The dialog closes before terminate is called. terminate is optional: without it the program
    // stays open while the installer runs.
    fecha();
    if (terminate)
        terminate();
}

// Opens the site's page for this release line, for example /tarvenil01 for version 1.x.
void TfAtualizacoes::BitBtnK1Click() {
    ui::openUrl(QUrl(config_.site + QStringLiteral("/tarvenil") + numeroMaior(config_.versao)));
}

// The setting is written as "S" or "N". The reminder about the menu appears only when unchecking
// was saved.
void TfAtualizacoes::cbMostrarNovasVersoesClick() {
    const bool marcado = cbMostrarNovasVersoes->isChecked();
    const bool ok = ui::tenta(
        QStringLiteral("Não foi possível gravar a configuração, tente novamente, caso o problema "
                       "persista entre em contato com o suporte técnico."),
        [&] {
            dmConfig_.defineMostrarNovasVersoes(marcado ? QStringLiteral("S")
                                                        : QStringLiteral("N"));
        });
    if (ok && !marcado)
        ui::informacao(QStringLiteral(
            "Para verificar se existe uma nova versões você pode utilizar o módulo de "
            "atualizações em Utilitários->Atualizações"));
}

}  // namespace utilitarios
