/*
 * Edits what every report prints at its top: two text lines and an optional logo, kept in the one
 * row of `cabec`. TfCabec loads the stored header through TdmCabec::linhas each time it is shown.
 * It keeps the logo it previews in logotipo_, with logotipoMudou_ marking a choice or a removal.
 * Gravar hands the lines to TdmCabec::grava, and passes the logo only when it changed, so an
 * untouched logo column is never rewritten. logotipoDoArquivo turns a chosen file into a bounded
 * PNG, or into a message for the user.
 */
#include "utilities/fcabec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

#include "db/connection.h"
#include "db/writes.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/filedialogs.h"
#include "ui/gravacao.h"
#include "ui/icons.h"
#include "ui/messages.h"

namespace utilitarios {

TfCabec::TfCabec(TdmCabec& dm, QWidget* parent) : ui::TelaModal(parent), dm_(dm) {
    setObjectName(QStringLiteral("TfCabec"));
    setWindowTitle(QStringLiteral("Configurações de Cabeçalho de Relatórios"));

    LabelK1 = new ui::TLabelK(
        QStringLiteral("Digite nas linhas abaixo o que deseja que seja impresso no cabeçalho dos "
                       "relatórios."),
        this);
    LabelK1->setObjectName(QStringLiteral("LabelK1"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    LabelK1->setFont(f);
    LabelK1->setAutoFillBackground(false);

    edCabec1 = new ui::TEditK(this);
    edCabec2 = new ui::TEditK(this);
    edCabec1->setObjectName(QStringLiteral("edCabec1"));
    edCabec2->setObjectName(QStringLiteral("edCabec2"));
    for (auto* e : {edCabec1, edCabec2}) {
        e->setMaxLength(80);  // letter case is kept: these lines are printed as typed
        // Wide enough for about 82 average characters, a little over the 80 the field accepts.
        e->setMinimumWidth(QFontMetrics(e->font()).averageCharWidth() * 82);
    }

    btnGravar = ui::botao(this, QStringLiteral("btnGravar"), QStringLiteral("Gravar"),
                          QStringLiteral("document-save"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("dialog-close"), QColor(0x60, 0x60, 0x60));
    for (auto* b : {btnGravar, btnFechar}) {
        b->setMinimumWidth(110);
        b->setAutoDefault(false);
    }
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    // The logo, printed at the left of the two lines: shown as the header's proportions show
    // it, on white like the paper.
    auto* rotuloLogotipo =
        new ui::TLabelK(QStringLiteral("Logotipo impresso à esquerda das linhas:"), this);
    rotuloLogotipo->setAutoFillBackground(false);
    imgLogotipo = new QLabel(this);
    imgLogotipo->setObjectName(QStringLiteral("imgLogotipo"));
    // mostraLogotipo scales the logo into this box's contents rect, less 8 pixels in each
    // dimension.
    imgLogotipo->setFixedSize(320, 90);
    imgLogotipo->setAlignment(Qt::AlignCenter);
    imgLogotipo->setFrameShape(QFrame::StyledPanel);
    imgLogotipo->setAutoFillBackground(true);
    QPalette branco = imgLogotipo->palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    imgLogotipo->setPalette(branco);
    btnEscolherLogotipo =
        ui::botao(this, QStringLiteral("btnEscolherLogotipo"),
                  QStringLiteral("Escolher Logotipo..."), QStringLiteral("document-open"));
    btnRemoverLogotipo =
        ui::botao(this, QStringLiteral("btnRemoverLogotipo"), QStringLiteral("Remover Logotipo"),
                  QStringLiteral("edit-delete"), QColor(0xb0, 0x30, 0x30));
    for (auto* b : {btnEscolherLogotipo, btnRemoverLogotipo}) {
        b->setMinimumWidth(170);
        b->setAutoDefault(false);
    }
    connect(btnEscolherLogotipo, &QPushButton::clicked, this,
            [this] { btnEscolherLogotipoClick(); });
    connect(btnRemoverLogotipo, &QPushButton::clicked, this, [this] { btnRemoverLogotipoClick(); });
    auto* botoesDoLogotipo = new QVBoxLayout;
    botoesDoLogotipo->addWidget(btnEscolherLogotipo);
    botoesDoLogotipo->addWidget(btnRemoverLogotipo);
    botoesDoLogotipo->addStretch();
    auto* logotipo = new QHBoxLayout;
    logotipo->addWidget(imgLogotipo);
    logotipo->addSpacing(8);
    logotipo->addLayout(botoesDoLogotipo);
    logotipo->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(LabelK1);
    layout->addSpacing(8);
    layout->addWidget(edCabec1);
    layout->addWidget(edCabec2);
    layout->addSpacing(12);
    layout->addWidget(rotuloLogotipo);
    layout->addLayout(logotipo);
    layout->addSpacing(8);
    layout->addLayout(botoes);
    // Tab moves down the screen as laid out: the two lines, the logo buttons, then Gravar and
    // Fechar.
    setTabOrder(edCabec1, edCabec2);
    setTabOrder(edCabec2, btnEscolherLogotipo);
    setTabOrder(btnEscolherLogotipo, btnRemoverLogotipo);
    setTabOrder(btnRemoverLogotipo, btnGravar);
    setTabOrder(btnGravar, btnFechar);
}

// Only PNG is tried, as the header stores it; bytes that fail to decode leave the image null
// rather than raising anything.
QImage CabecalhoDosRelatorios::imagem() const {
    QImage i;
    if (!logotipo.isEmpty())
        i.loadFromData(logotipo, "PNG");
    return i;
}

// Returns at the first check that fails, with png empty and recusa set; on success recusa is
// empty, which is what btnEscolherLogotipoClick tests. The checks run from cheapest to costliest:
// file size, readability, the size in the header, the decode, the decoded size.
LogotipoEscolhido logotipoDoArquivo(const QString& caminho) {
    const auto recusa = [](const QString& texto) { return LogotipoEscolhido{{}, texto}; };
    const QString naoEImagem = QStringLiteral(
        "Não consegui ler o arquivo escolhido como imagem, escolha um logotipo em PNG, JPEG, BMP "
        "ou GIF e tente novamente.");
    const auto grandeDemais = [&](const QSize& s) {
        return recusa(QStringLiteral("A imagem escolhida é grande demais para um logotipo (%1 x "
                                     "%2 pixels), escolha uma imagem de até %3 pixels de cada "
                                     "lado e tente novamente.")
                          .arg(s.width())
                          .arg(s.height())
                          .arg(kMaiorLadoDoLogotipo));
    };
    const qint64 bytes = QFileInfo(caminho).size();
    // A 6 MB file has 6291456 bytes, over 5242880, and is refused with "6,0 MB" and "5 MB" in the
    // message: the decimal point is turned into a comma.
    if (bytes > kMaiorArquivoDoLogotipo)
        return recusa(
            QStringLiteral("O arquivo escolhido é grande demais para um logotipo (%1 "
                           "MB), escolha uma imagem de até %2 MB e tente novamente.")
                .arg(QString::number(double(bytes) / (1024 * 1024), 'f', 1).replace(u'.', u','))
                .arg(kMaiorArquivoDoLogotipo / (1024 * 1024)));
    QImageReader leitor(caminho);
    leitor.setDecideFormatFromContent(true);  // a name ending in .png proves nothing
    leitor.setAutoTransform(true);            // a photo taken sideways stands up
    if (!leitor.canRead())
        return recusa(naoEImagem);
    // The size in the file's header, checked before a pixel is decoded.
    const auto passa = [](const QSize& s) {
        return s.width() > kMaiorLadoDoLogotipo || s.height() > kMaiorLadoDoLogotipo;
    };
    // Some files give no size before decoding; for them only the check on the decoded image
    // applies.
    if (const QSize s = leitor.size(); s.isValid() && passa(s))
        return grandeDemais(s);
    QImage imagem = leitor.read();
    // A file cut short may still give the rows before the cut: it is no logo either.
    if (imagem.isNull() || leitor.error() != QImageReader::UnknownError)
        return recusa(naoEImagem);
    if (passa(imagem.size()))
        return grandeDemais(imagem.size());
    // A 4032 x 3024 photo is taller than 600, so it is scaled to 800 x 600. A 3000 x 500 banner is
    // wider than 1800, so it is scaled to 1800 x 300. Smaller images are kept at their own size.
    if (imagem.height() > kAlturaDoLogotipo || imagem.width() > kLarguraDoLogotipo)
        imagem = imagem.scaled(kLarguraDoLogotipo, kAlturaDoLogotipo, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    // Palette, grayscale and other source formats become plain 32-bit pixels, keeping alpha only
    // when the source had it.
    imagem = imagem.convertToFormat(imagem.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
    imagem.setText(QString(), QString());  // no comments or metadata of the original
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure is refused like an unreadable file, so a success always carries PNG
    // bytes.
    if (!imagem.save(&buffer, "PNG"))
        return recusa(naoEImagem);
    return {png, {}};
}

CabecalhoDosRelatorios TdmCabec::linhas() {
    // Every column: a database whose upgrade is still to come has no logo column yet.
    const db::RowSet r = sqlqCabec.connection().query(QStringLiteral("SELECT * FROM cabec"));
    CabecalhoDosRelatorios c;
    // Without a row the header is empty: no lines and no logo.
    if (r.isEmpty())
        return c;
    // The two text columns are looked up with requireColumn. LOGOTIPO is optional and is skipped
    // when columnIndex gives a negative index.
    c.cabec1 = r.text(0, r.requireColumn(QStringLiteral("CABEC1")));
    c.cabec2 = r.text(0, r.requireColumn(QStringLiteral("CABEC2")));
    if (const int col = r.columnIndex(QStringLiteral("LOGOTIPO")); col >= 0)
        c.logotipo = r.bytes(0, col);
    return c;
}

// Without a logo the statements never name logotipo, so the stored logo stays as it is. They also
// work on a database that has no such column. gravaLinhaUnica gets an UPDATE and an INSERT for the
// single row.
void TdmCabec::grava(const QString& cabec1, const QString& cabec2,
                     const std::optional<QByteArray>& logotipo) {
    db::Params valores{{QStringLiteral("cabec1"), cabec1}, {QStringLiteral("cabec2"), cabec2}};
    if (!logotipo) {
        db::gravaLinhaUnica(
            sqlqCabec.connection(),
            QStringLiteral("UPDATE cabec SET cabec1 =:cabec1, cabec2=:cabec2"),
            QStringLiteral("INSERT INTO cabec (cabec1, cabec2) VALUES (:cabec1, :cabec2)"),
            valores);
        return;
    }
    // No logo is NULL, never an empty blob.
    valores.emplace_back(QStringLiteral("logotipo"),
                         logotipo->isEmpty() ? QVariant() : QVariant(*logotipo));
    db::gravaLinhaUnica(
        sqlqCabec.connection(),
        QStringLiteral("UPDATE cabec SET cabec1 =:cabec1, cabec2=:cabec2, logotipo=:logotipo"),
        QStringLiteral("INSERT INTO cabec (cabec1, cabec2, logotipo) VALUES (:cabec1, :cabec2, "
                       ":logotipo)"),
        valores);
}

// logotipoMudou_ is reset on every show, so a Gravar with no logo action leaves the stored logo
// alone.
void TfCabec::FormShow() {
    const CabecalhoDosRelatorios c = dm_.linhas();
    edCabec1->setText(c.cabec1);
    edCabec2->setText(c.cabec2);
    logotipo_ = c.logotipo;
    logotipoMudou_ = false;
    mostraLogotipo();
    edCabec1->setFocus();
}

void TfCabec::mostraLogotipo() {
    QImage i;
    if (!logotipo_.isEmpty())
        i.loadFromData(logotipo_, "PNG");
    // Empty bytes, or bytes that are not a PNG, show the text instead, and Remover stays disabled.
    if (i.isNull()) {
        imgLogotipo->setPixmap({});
        imgLogotipo->setText(QStringLiteral("Sem logotipo"));
    } else {
        const QSize area = imgLogotipo->contentsRect().size() - QSize(8, 8);
        QPixmap p = QPixmap::fromImage(
            i.scaled(area * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        p.setDevicePixelRatio(devicePixelRatioF());
        imgLogotipo->setPixmap(p);
    }
    btnRemoverLogotipo->setEnabled(!i.isNull());
}

void TfCabec::btnEscolherLogotipoClick() {
    const QString caminho = ui::fileDialogs().arquivoParaAbrir(
        {QStringLiteral("Escolher Logotipo"), QString(),
         QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif);;Todos os arquivos (*)")});
    if (caminho.isEmpty())
        return;
    const LogotipoEscolhido l = logotipoDoArquivo(caminho);
    // A refused file leaves the current logo and the change flag as they were.
    if (!l.recusa.isEmpty()) {
        ui::aviso(l.recusa);
        return;
    }
    logotipo_ = l.png;
    logotipoMudou_ = true;
    mostraLogotipo();
}

void TfCabec::btnRemoverLogotipoClick() {
    // An empty array flagged as changed makes grava store NULL.
    logotipo_.clear();
    logotipoMudou_ = true;
    mostraLogotipo();
}

void TfCabec::btnGravarClick() {
    const bool ok = ui::tenta(
        QStringLiteral(
            "Não consegui fazer a alteração do cabeçalho, tente novamente, caso o problema "
            "persista entre em contato com o suporte técnico."),
        [&] {
            dm_.grava(edCabec1->text(), edCabec2->text(),
                      logotipoMudou_ ? std::optional<QByteArray>(logotipo_) : std::nullopt);
        });
    // When ui::tenta reports a failure, the screen stays open with the user's edits.
    if (!ok)
        return;
    ui::informacao(QStringLiteral("Cabeçalho alterado com sucesso."));
    fecha(QDialog::Accepted);
}

}  // namespace utilitarios
