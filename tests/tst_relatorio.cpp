// The band report: pages laid out by the pager, the texts and rectangles of a page, and the
// PDF read back with poppler's own tools.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <optional>

#include "accounts/relatoriodaprestacao.h"
#include "entries/relatorio.h"
#include "report/documento.h"
#include "report/exportacao.h"
#include "report/modelo.h"
#include "report/pdf.h"
#include "report/tfpreview.h"
#include "support/fixture.h"

using relatorio::Banda;
using relatorio::Documento;

namespace {

// A report shaped like the entries report: page header 41, heading 13 + rows of 4, heading 19
// + rows of 6.7, summary 15, on 284.8 mm of printable height.
Documento exemplo(int materiais, int servicos) {
    Documento d;
    const auto banda = [](const QString& nome, Banda::Tipo tipo, double altura, int fonte,
                          const QString& texto) {
        Banda b{nome, tipo, altura, {}, fonte};
        relatorio::Objeto o;
        o.nome = nome + "Texto";
        o.mm = QRectF(0, 0, 100, 4);
        o.texto = texto;
        b.objetos << o;
        return b;
    };
    d.bandas = {banda("PH", Banda::Tipo::CabecalhoDePagina, 41, -1,
                      "Página: [PAGE#] de [TOTALPAGES#] [DATE]"),
                banda("H1", Banda::Tipo::Cabecalho, 13, 0, "Materiais"),
                banda("M", Banda::Tipo::Dados, 4, 0, "[X]"),
                banda("H2", Banda::Tipo::Cabecalho, 19, 1, "Serviços"),
                banda("S", Banda::Tipo::Dados, 6.7, 1, "[X]"),
                banda("SU", Banda::Tipo::Sumario, 15, -1, "Total")};
    const auto fonte = [](int n, QString prefixo) {
        return relatorio::FonteDeDados{
            prefixo, [n] { return n; },
            [prefixo](int linha, const QString&) { return prefixo + QString::number(linha + 1); }};
    };
    d.fontes = {fonte(materiais, "m"), fonte(servicos, "s")};
    d.data = "16/12/2026";
    d.pagina();
    return d;
}

// The bands of each page, as "PH H1 M*57 | PH H1 M H2 ...".
QString forma(const Documento& d) {
    QStringList paginas;
    for (int p = 0; p < d.numeroDePaginas(); ++p) {
        QStringList s;
        QString anterior;
        int vezes = 0;
        const auto fecha = [&] {
            if (vezes)
                s << (vezes > 1 ? anterior + "*" + QString::number(vezes) : anterior);
        };
        for (const auto& c : d.colocadas(p)) {
            const QString nome = d.bandas.at(c.banda).nome;
            if (nome == anterior) {
                ++vezes;
                continue;
            }
            fecha();
            anterior = nome;
            vezes = 1;
        }
        fecha();
        paginas << s.join(' ');
    }
    return paginas.join(" | ");
}

// A sheet at 300 dpi that records the texts painted on it: each line as one text, its font,
// where it starts and ends (pixels), and whether anything clipped it.
class Registro : public QPaintDevice {
  public:
    struct Texto {
        QString texto;
        QFont fonte;
        double esquerda, direita, base;
        bool cortado;
    };
    QList<Texto> textos;

    Registro() : motor_(*this) {}
    QPaintEngine* paintEngine() const override { return &motor_; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 2550;
            case PdmHeight:
                return 3600;
            case PdmWidthMM:
                return 216;
            case PdmHeightMM:
                return 305;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 300;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    class Motor : public QPaintEngine {
      public:
        explicit Motor(Registro& r) : QPaintEngine(AllFeatures), r_(r) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF& p, const QTextItem& t) override {
            const bool cortado = painter()->hasClipping();
            // The pieces of one line (a line is laid out in runs) come together.
            if (!r_.textos.isEmpty() && r_.textos.last().base == p.y() &&
                std::abs(r_.textos.last().direita - p.x()) < 0.5) {
                r_.textos.last().texto += t.text();
                r_.textos.last().direita = p.x() + t.width();
                r_.textos.last().cortado |= cortado;
                return;
            }
            r_.textos << Texto{t.text(), t.font(), p.x(), p.x() + t.width(), p.y(), cortado};
        }

      private:
        Registro& r_;
    };
    mutable Motor motor_;
};

// A page of single items, one per band of 20 mm.
Documento umPorBanda(const QList<relatorio::Objeto>& objetos) {
    Documento d;
    for (const relatorio::Objeto& o : objetos) {
        Banda b{o.nome, Banda::Tipo::Sumario, 20, {o}, -1};
        b.objetos.first().literal = true;
        d.bandas << b;
    }
    d.pagina();
    return d;
}

// Dark pixels of an image in a rectangle.
int escuros(const QImage& imagem, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(imagem.pixel(x, y)) < 128;
    return n;
}

// The first page painted on white at 300 dpi.
QImage aTrezentosDpi(const Documento& d) {
    QImage imagem(2550, 3600, QImage::Format_RGB32);
    imagem.setDotsPerMeterX(11811);
    imagem.setDotsPerMeterY(11811);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    d.pintaPagina(0, p);
    p.end();
    return imagem;
}

// A logo for the header: dark, of the given size in pixels.
QImage logotipo(const QSize& tamanho) {
    QImage i(tamanho, QImage::Format_ARGB32);
    i.fill(QColor(0x10, 0x20, 0x60));
    return i;
}

// The entries report of a work without entries, its page header filled with `cabecalho`.
Documento lancamentosCom(const lancamentos::CabecalhoDaObra& cabecalho) {
    Documento d = lancamentos::modeloDeLancamentos();
    lancamentos::preencheCabecalho(d, cabecalho, QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    const auto vazia = [](const QString& n) {
        return relatorio::FonteDeDados{n, [] { return 0; },
                                       [](int, const QString&) { return QString(); }};
    };
    d.fontes = {vazia("frxDBDataset1"), vazia("frxDBDataset2")};
    d.pagina();
    return d;
}

std::optional<relatorio::Item> itemDe(const Documento& d, int pagina, const QString& nome) {
    for (const relatorio::Item& i : d.itens(pagina))
        if (i.nome == nome)
            return i;
    return std::nullopt;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "FAILED: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestRelatorio : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // 57 material rows fill the first page; a heading never ends a page without its rows; the
    // heading comes back on every page its rows continue on; a band is never split.
    void pages_data() {
        QTest::addColumn<int>("materiais");
        QTest::addColumn<int>("servicos");
        QTest::addColumn<QString>("shape");
        QTest::newRow("empty") << 0 << 0 << "PH H1 H2 SU";
        QTest::newRow("one page of materials") << 57 << 0 << "PH H1 M*57 | PH H2 SU";
        QTest::newRow("materials continue") << 58 << 0 << "PH H1 M*57 | PH H1 M H2 SU";
        QTest::newRow("services continue") << 0 << 40 << "PH H1 H2 S*31 | PH H2 S*9 SU";
        QTest::newRow("both over three pages")
            << 100 << 30 << "PH H1 M*57 | PH H1 M*43 H2 S*5 | PH H2 S*25 SU";
    }
    void pages() {
        QFETCH(int, materiais);
        QFETCH(int, servicos);
        QFETCH(QString, shape);
        const Documento d = exemplo(materiais, servicos);
        QCOMPARE(forma(d), shape);
        for (int p = 0; p < d.numeroDePaginas(); ++p)
            for (const auto& c : d.colocadas(p))
                QVERIFY(c.topo + d.bandas.at(c.banda).altura <= 284.8 + 1e-9);
    }

    // Page numbers out of the whole run, fields of the band's row, places on the paper.
    void items() {
        const Documento d = exemplo(58, 0);
        const auto page2 = d.itens(1);
        QCOMPARE(page2.at(0).texto, QStringLiteral("Página: 2 de 2 16/12/2026"));
        QCOMPARE(page2.at(0).mm, QRectF(10, 10, 100, 4));  // the margins
        QCOMPARE(page2.at(2).texto, QStringLiteral("m58"));
        QCOMPARE(page2.at(2).mm.top(), 10 + 41 + 13.0);
    }

    // The template's fonts: Tahoma from Debian's Wine fonts, its bold a real bold face of
    // the same widths (DejaVu Sans Condensed Bold), Arial as Liberation Sans.
    void fonts() {
        const QFontInfo tahoma(relatorio::Fonte{"Tahoma", 10, false}.qfont());
        QCOMPARE(tahoma.family(), QStringLiteral("Tahoma"));
        QVERIFY(!tahoma.bold());
        const QFontInfo negrito(relatorio::kT10b.qfont());
        QCOMPARE(negrito.family(), QStringLiteral("DejaVu Sans Condensed"));
        QVERIFY(negrito.bold());
        // A bold label and the regular text after it stand on one baseline.
        Documento d;
        d.bandas = {Banda{"b",
                          Banda::Tipo::Sumario,
                          10,
                          {relatorio::texto("Memo8", 0, 5, 14, 4.5, "Cliente:", relatorio::kT9b),
                           relatorio::texto("lbNomeCli", 14, 5, 127, 4.5, "JOSÉ", relatorio::kT9)},
                          -1}};
        d.pagina();
        Registro r;
        QPainter p(&r);
        d.pintaPagina(0, p);
        p.end();
        QCOMPARE(r.textos.size(), 2);
        QVERIFY2(std::abs(r.textos[0].base - r.textos[1].base) < 0.5,
                 qPrintable(QStringLiteral("%1 %2").arg(r.textos[0].base).arg(r.textos[1].base)));
        const QFontInfo arial(relatorio::Fonte{"Arial", 12, true}.qfont());
        QCOMPARE(arial.family(), QStringLiteral("Liberation Sans"));
    }

    // The longest values the registers hold go whole into the template's boxes, at 70 % of
    // their size at least: names of 50 letters, codes of 15, the settings' header lines of 80,
    // the largest quantities and amounts (these made as small as they need). A text that
    // cannot fit even so loses its end to an ellipsis, never half a letter. Nothing is ever
    // clipped: the accents above capitals rise beyond the font's ascent.
    void textsFitTheirBoxes_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fonte");  // family, points, bold ("b")
        QTest::addColumn<QRectF>("caixa");
        QTest::addColumn<bool>("direita");
        QTest::addColumn<QString>("impresso");  // what prints: empty for the whole text
        QTest::addColumn<double>("menor");      // the least size it may take, of its own
        const QRectF nome(29, 0, 127, 4.5), codigo(15, 0, 23, 3.5), valor(146.9, 0, 21, 3.5);
        QTest::newRow("client name") << "MARIA JOSÉ DA CONCEIÇÃO ASSUNÇÃO DE ALBUQUERQUE"
                                     << "T9" << nome << false << "" << 1.0;
        QTest::newRow("work name of 50 wide letters")
            << "WWWWWWWWW MMMMMMMMM ÃÃÃÃÃÃÃÃÃ ÉÉÉÉÉÉÉÉÉ OOOOOOOOOO"
            << "T9" << nome << false << "" << 0.7;
        QTest::newRow("material code right-aligned")
            << "         026-000123"
            << "T8" << codigo << true << "026-000123" << 1.0;
        QTest::newRow("material code of 15") << "CIM-ABCD-123456"
                                             << "T8" << codigo << true << "" << 0.7;
        QTest::newRow("header line of 78")
            << "CONSTRUTORA E INCORPORADORA MARIA JOSÉ DA CONCEIÇÃO ASSUNÇÃO LTDA - CNPJ 12.34"
            << "A12b" << QRectF(0.5, 0, 194.9, 5.8) << false << "" << 0.7;
        QTest::newRow("header line of 80")
            << QString(80, u'M') << "A12b" << QRectF(0.5, 0, 194.9, 5.8) << false << "" << 0.0;
        QTest::newRow("largest quantity") << "999.999.999.999,999"
                                          << "T8" << QRectF(125.9, 0, 21, 3.5) << true << "" << 0.0;
        QTest::newRow("largest unit value") << "R$ 9.999.999.999.999,99"
                                            << "T8" << valor << true << "" << 0.0;
        QTest::newRow("date") << "31/12/2026"
                              << "T8" << QRectF(-1, 0, 16, 3.5) << false << "" << 1.0;
        QTest::newRow("plain text far too long") << QString("Observação longa ").repeated(8) << "T8"
                                                 << QRectF(0, 0, 50, 3.5) << false << "…" << 0.7;
    }
    void textsFitTheirBoxes() {
        QFETCH(QString, texto);
        QFETCH(QString, fonte);
        QFETCH(QRectF, caixa);
        QFETCH(bool, direita);
        QFETCH(QString, impresso);
        QFETCH(double, menor);
        const relatorio::Fonte f{fonte.startsWith('A') ? "Arial" : "Tahoma",
                                 fonte.mid(1).remove('b').toDouble(), fonte.endsWith('b')};
        const Documento d =
            umPorBanda({relatorio::texto("t", caixa.left(), 0, caixa.width(), caixa.height(), texto,
                                         f, direita ? Qt::AlignRight : Qt::AlignLeft)});
        Registro r;
        QPainter p(&r);
        d.pintaPagina(0, p);
        p.end();
        QCOMPARE(r.textos.size(), 1);
        const Registro::Texto& t = r.textos.first();
        if (impresso == u"…")  // its start, and an ellipsis
            QVERIFY2(t.texto.endsWith(u'…') && texto.startsWith(t.texto.chopped(1)),
                     qPrintable(t.texto));
        else
            QCOMPARE(t.texto, impresso.isEmpty() ? texto : impresso);
        QVERIFY(!t.cortado);
        QVERIFY2(t.fonte.pointSizeF() >= f.pontos * menor - 1e-6,
                 qPrintable(QString::number(t.fonte.pointSizeF())));
        // Inside its box, half a millimetre from its sides.
        const double mm = 300 / 25.4, esquerda = (10 + caixa.left() + 0.5) * mm,
                     direitaDaCaixa = (10 + caixa.right() - 0.5) * mm;
        QVERIFY2(t.esquerda >= esquerda - 0.5 && t.direita <= direitaDaCaixa + 0.5,
                 qPrintable(QStringLiteral("%1..%2 in %3..%4")
                                .arg(t.esquerda)
                                .arg(t.direita)
                                .arg(esquerda)
                                .arg(direitaDaCaixa)));
    }

    // An amount with its label in front is a figure like any other: smaller, never cut.
    void labelledAmountPrintsWhole() {
        const QString texto = "Valor total de materiais + serviços:R$ 9.999.999.999.999,99";
        relatorio::Objeto o =
            relatorio::texto("t", 100, 0, 60, 5, texto, {"Arial", 10, true}, Qt::AlignRight);
        o.literal = true;
        o.valor = relatorio::Valor::dinheiro({999999999999999, -2},
                                             "Valor total de materiais + serviços:");
        Registro r;
        QPainter p(&r);
        umPorBanda({o}).pintaPagina(0, p);
        p.end();
        QCOMPARE(r.textos.size(), 1);
        QCOMPARE(r.textos.first().texto, texto);
        QVERIFY(!r.textos.first().cortado);
    }

    // The two reports' templates: no text box runs into another of its band (by more than the
    // half millimetre that rows 3.2 mm apart in boxes of 3.5 share), and the registers' longest
    // values print in them whole, at 70 % of their size at least (figures as small as they
    // need), never clipped.
    void templatesHoldTheLongestValues() {
        const QString nome = "MARIA JOSÉ DA CONCEIÇÃO ASSUNÇÃO DE ALBUQUERQUE WW";
        QCOMPARE(nome.size(), 50);  // the registers' names and descriptions
        const QString linha = ("CONSTRUTORA E INCORPORADORA " + nome + " LTDA").left(80);
        const lancamentos::CabecalhoDaObra obra{linha, linha, "999999",          nome, "999999",
                                                nome,  nome,  "(011)9999-99999", {}};
        const QDateTime quando(QDate(2026, 12, 31), QTime(23, 59, 59));
        const QString maior = "R$ 9.999.999.999.999,99";

        Documento lancamentos = lancamentos::modeloDeLancamentos();
        lancamentos::preencheCabecalho(lancamentos, obra, quando);
        for (const char* n : {"lbTotalMateriais", "lbTotalServicos", "lbTotal"})
            lancamentos.defineTexto(n, "Valor total de materiais + serviços:" + maior);
        lancamentos.defineTexto("lbFiltroMateriais", {});
        lancamentos.defineTexto("lbFiltroServicos", {});
        const QMap<QString, QStringList> campos = {
            {"DATA", {"31/12/2026", "01/01/2026"}},
            {"CODIGO", {"         026-000123", "CIM-ABCD-123456"}},
            {"DESCRICAO", {nome, nome}},
            {"UNIDADE", {"KG.", "M3"}},
            {"QUANT", {"999.999.999.999,999", "9.999,999"}},
            {"VALOR", {maior, "R$ 1.234.567,89"}},
            {"TOTAL", {maior, maior}},
            {"CODIGOPRESTADOR", {"999999", "000001"}},
            {"NOME", {nome, nome}},
        };
        const auto fonte = [&](const QString& n) {
            return relatorio::FonteDeDados{n, [] { return 2; },
                                           [&, n](int l, const QString& campo) {
                                               // A service's code has six digits.
                                               return n.endsWith('2') && campo == u"CODIGO"
                                                          ? QStringLiteral("999999")
                                                          : campos.value(campo).value(l);
                                           }};
        };
        lancamentos.fontes = {fonte("frxDBDataset1"), fonte("frxDBDataset2")};
        lancamentos.pagina();

        contas::DadosDaPrestacao dados;
        dados.obra = obra;
        dados.inicio = QDate(2026, 1, 1);
        dados.fim = QDate(2026, 12, 31);
        for (db::Numeric* v : {&dados.valores.materiais, &dados.valores.servicos,
                               &dados.valores.custos, &dados.valores.taxa, &dados.valores.devido,
                               &dados.valores.pago, &dados.valores.saldo})
            *v = db::Numeric{999999999999999, -2};
        dados.valores.orcamento = db::Numeric{999999999999999, -2};
        dados.valores.taxaPercentual = db::Numeric{9999, -2};
        const Documento prestacao = contas::relatorioDePrestacao(dados, quando);

        static const QRegularExpression figura("^(R\\$)?[\\d.,/:() -]*$");
        for (const Documento* d : {static_cast<const Documento*>(&lancamentos), &prestacao}) {
            for (const Banda& b : d->bandas)
                for (qsizetype x = 0; x < b.objetos.size(); ++x)
                    for (qsizetype y = x + 1; y < b.objetos.size(); ++y) {
                        const auto caixa = [&](const relatorio::Objeto& o) {
                            QRectF r = o.mm;
                            if (o.centradoNaPagina)
                                r.moveLeft((195.9 - r.width()) / 2);
                            return o.tipo == relatorio::Objeto::Tipo::Texto ? r : QRectF();
                        };
                        const QRectF comum = caixa(b.objetos[x]).intersected(caixa(b.objetos[y]));
                        QVERIFY2(comum.width() <= 0.5 || comum.height() <= 0.5,
                                 qPrintable(b.objetos[x].nome + " " + b.objetos[y].nome));
                    }
            for (int pagina = 0; pagina < d->numeroDePaginas(); ++pagina) {
                Registro r;
                QPainter p(&r);
                d->pintaPagina(pagina, p);
                p.end();
                QList<relatorio::Item> textos;
                for (const relatorio::Item& i : d->itens(pagina))
                    if (i.tipo == relatorio::Objeto::Tipo::Texto && !i.texto.trimmed().isEmpty())
                        textos << i;
                QCOMPARE(r.textos.size(), textos.size());
                const double mm = 300 / 25.4;
                for (qsizetype k = 0; k < textos.size(); ++k) {
                    const relatorio::Item& i = textos[k];
                    const Registro::Texto& t = r.textos[k];
                    QCOMPARE(t.texto.trimmed(), i.texto.trimmed());
                    QVERIFY2(!t.cortado, qPrintable(i.nome));
                    QVERIFY2(figura.match(i.texto).hasMatch() ||
                                 t.fonte.pointSizeF() >= i.fonte.pontos * 0.7 - 1e-6,
                             qPrintable(i.nome));
                    QVERIFY2(t.esquerda >= (i.mm.left() + 0.5) * mm - 0.5 &&
                                 t.direita <= (i.mm.right() - 0.5) * mm + 0.5,
                             qPrintable(i.nome));
                }
            }
        }
    }

    // The company's logo prints at the left of its two lines, above the rule, proportions
    // kept, on every report with the shared page header. The lines print whole beside it:
    // centred on the page when they fit between the logo and its mirror, else in the room
    // right of it.
    void logoAtTheLeftOfTheHeader_data() {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("noMeio");  // the line's centre is the page's
        QTest::addColumn<bool>("cheio");   // the logo as large as the room above the rule
        const QString longa =
            QString(
                "CONSTRUTORA E INCORPORADORA MARIA JOSÉ DA CONCEIÇÃO ASSUNÇÃO DE ALBUQUERQUE "
                "WW LTDA")
                .left(80);
        QTest::newRow("wide logo, short line")
            << QSize(1000, 100) << "Construtora Exemplo Ltda" << true << true;
        QTest::newRow("tall logo, longest line") << QSize(100, 300) << longa << false << true;
        QTest::newRow("square logo, line of 60")
            << QSize(600, 600) << "Construtora Exemplo Ltda - CNPJ 00.000.000/0001-00 - Centro"
            << false << true;
        // The line comes first: the logo gives way.
        QTest::newRow("wide logo, longest line") << QSize(1800, 400) << longa << false << false;
    }
    void logoAtTheLeftOfTheHeader() {
        QFETCH(QSize, pixels);
        QFETCH(QString, linha);
        QFETCH(bool, noMeio);
        QFETCH(bool, cheio);
        lancamentos::CabecalhoDaObra cabecalho;
        cabecalho.cabec1 = linha;
        cabecalho.cabec2 = "Rua das Flores, 123";
        cabecalho.codObra = "000001";
        cabecalho.logotipo = logotipo(pixels);
        const Documento d = lancamentosCom(cabecalho);
        const auto logo = itemDe(d, 0, "imgLogotipo");
        QVERIFY(logo);
        const QRectF a = logo->areaDaFigura();
        // Within the space above the rule (12 mm below the band's top, which is the margin's
        // 10 mm), at the margin, proportions kept, as large as that space allows.
        QCOMPARE(a.left(), 10.0);
        QVERIFY(a.top() >= 10.0 && a.bottom() <= 21.5 + 1e-9);
        QVERIFY(a.width() <= 40.0 + 1e-9);
        QVERIFY(qFuzzyCompare(a.width() / a.height(), double(pixels.width()) / pixels.height()));
        QVERIFY(std::min(a.width(), a.height()) >= 3.0);
        QCOMPARE(qFuzzyCompare(a.height(), 11.5) || qFuzzyCompare(a.width(), 40.0), cheio);

        // On paper at 300 dpi: the logo's area is dark, and so is nothing left of it.
        const QImage pagina = aTrezentosDpi(d);
        const double px = 300 / 25.4;
        const QRect area = QRectF(a.left() * px, a.top() * px, a.width() * px, a.height() * px)
                               .toAlignedRect()
                               .adjusted(2, 2, -2, -2);
        QVERIFY(escuros(pagina, area) >= area.width() * area.height() * 95 / 100);
        QCOMPARE(escuros(pagina, QRect(0, area.top(), int(10 * px) - 2, area.height())), 0);

        // The lines whole, at a readable size, right of the logo.
        Registro r;
        QPainter p(&r);
        d.pintaPagina(0, p);
        p.end();
        for (const QString& t : {linha, QStringLiteral("Rua das Flores, 123")}) {
            const auto pintado = std::find_if(r.textos.begin(), r.textos.end(),
                                              [&](const auto& x) { return x.texto == t; });
            QVERIFY2(pintado != r.textos.end(), qPrintable(t));
            QVERIFY(!pintado->cortado);
            QVERIFY(pintado->fonte.pointSizeF() >= 12 * 0.75 - 1e-6);
            QVERIFY(pintado->esquerda >= (a.right() + 1.0) * px);
            QVERIFY(pintado->direita <= 205.9 * px);
            if (t == linha && noMeio)
                QVERIFY(std::abs((pintado->esquerda + pintado->direita) / 2 / px - 107.95) < 0.5);
        }
        // The address is short: it stays in the page's middle whatever the logo.
        const auto endereco = std::find_if(r.textos.begin(), r.textos.end(), [](const auto& x) {
            return x.texto == QStringLiteral("Rua das Flores, 123");
        });
        QVERIFY(std::abs((endereco->esquerda + endereco->direita) / 2 / px - 107.95) < 0.5);

        // The statement's page header is the same one.
        contas::DadosDaPrestacao dados;
        dados.obra = cabecalho;
        const Documento prestacao =
            contas::relatorioDePrestacao(dados, QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        QCOMPARE(itemDe(prestacao, 0, "imgLogotipo")->mm, logo->mm);
        // Without a logo nothing takes its place and the lines keep the whole width.
        cabecalho.logotipo = QImage();
        const Documento semLogo = lancamentosCom(cabecalho);
        QVERIFY(!itemDe(semLogo, 0, "imgLogotipo"));
        QCOMPARE(itemDe(semLogo, 0, "lbCabec1")->mm, QRectF(10.5, 10, 194.9, 5.8));
    }

    // A new report gets the page header in one call: with a work, the work's lines; without
    // one (a summary of works), the company's part only, and its own bands below it.
    void headerInOneCall() {
        const QDateTime quando(QDate(2026, 12, 17), QTime(9, 30));
        for (const bool comObra : {true, false}) {
            Documento d;
            d.titulo = "Resumo das Obras";
            d.bandas = {
                Banda{"Resumo",
                      Banda::Tipo::Sumario,
                      10,
                      {relatorio::texto("lbResumo", 0, 0, 100, 4, "Corpo", relatorio::kT8)}}};
            lancamentos::CabecalhoDaObra c;
            c.cabec1 = "Construtora Exemplo";
            c.cabec2 = "Linha dois";
            if (comObra)
                c.codObra = "000001";
            c.logotipo = logotipo({300, 100});
            lancamentos::poeCabecalho(d, c, quando);
            d.pagina();
            QCOMPARE(d.bandas.first().tipo, Banda::Tipo::CabecalhoDePagina);
            QCOMPARE(d.bandas.first().altura, comObra ? 41.0 : 25.0);
            QStringList textos;
            for (const relatorio::Item& i : d.itens(0))
                if (!i.texto.isEmpty())
                    textos << i.texto;
            QCOMPARE(textos.mid(0, 6),
                     QStringList({"Construtora Exemplo", "Linha dois", "Resumo das Obras",
                                  "17/12/2026", "09:30:00", "Página: 1 de 1"}));
            QCOMPARE(textos.contains("Obra:"), comObra);
            QCOMPARE(textos.last(), "Corpo");
            QVERIFY(itemDe(d, 0, "imgLogotipo"));
            QCOMPARE(itemDe(d, 0, "lbResumo")->mm.top(), 10.0 + (comObra ? 41.0 : 25.0));
        }
    }

    // A text wrapped in its box: at its size when its lines fit; smaller on one line when they
    // do not; and with the lines that fit whole, the last with an ellipsis, when even 70 % is
    // too large.
    void wrappedTexts() {
        const QString curto = "Parede de alvenaria";
        const QString longo = QString("Assentamento de tijolos cerâmicos ").repeated(10);
        const QList<relatorio::Objeto> objetos = {
            relatorio::texto("curto", 0, 0, 60, 3.5, curto, relatorio::kT8, Qt::AlignLeft, true),
            relatorio::texto("duas", 0, 0, 60, 8, QString(longo).left(60), relatorio::kT8,
                             Qt::AlignLeft, true),
            relatorio::texto("uma", 0, 0, 60, 3.5, longo.left(45), relatorio::kT8, Qt::AlignLeft,
                             true),
            relatorio::texto("longo", 0, 0, 60, 8, longo, relatorio::kT8, Qt::AlignLeft, true),
        };
        Registro r;
        QPainter p(&r);
        umPorBanda(objetos).pintaPagina(0, p);
        p.end();
        for (const auto& t : r.textos) {
            QVERIFY(!t.cortado);
            QVERIFY(t.direita <= (10 + 59.5) * 300 / 25.4 + 0.5);
        }
        QVERIFY(r.textos.size() > 1 + 2 + 1 + 1);
        QCOMPARE(r.textos[0].texto, curto);
        QCOMPARE(r.textos[0].fonte.pointSizeF(), 8.0);
        QCOMPARE(r.textos[1].fonte.pointSizeF(), 8.0);  // two lines at its size
        QCOMPARE(r.textos[1].texto + " " + r.textos[2].texto, longo.left(60).trimmed());
        QVERIFY(r.textos[3].fonte.pointSizeF() < 8.0);  // one line, smaller
        QCOMPARE(r.textos[3].texto, longo.left(45).trimmed());
        // The long one: whole lines down to its box's foot, the last ending in an ellipsis.
        QStringList resto;
        for (qsizetype k = 4; k < r.textos.size(); ++k) {
            QCOMPARE(r.textos[k].fonte.pointSizeF(), 8 * 0.7);
            resto << r.textos[k].texto;
        }
        QVERIFY(resto.last().endsWith(u'…'));
        resto.last().chop(1);
        QVERIFY2(longo.startsWith(resto.join(' ')), qPrintable(resto.join('|')));
        const double baseDaUltima = r.textos.last().base / (300 / 25.4);
        QVERIFY(baseDaUltima <= 10 + 3 * 20 + 8);  // the box of band 3 ends at 78 mm
    }

    // The accents over capitals print whole in a box one line high, whatever the text's width.
    void accentsOverCapitals() {
        const QString nome = QString("ÉÂÃÊÕÇÁ ÍÓÚÀ ").repeated(8);
        const Documento d =
            umPorBanda({relatorio::texto("t", 0, 10, 40, 3.5, nome, relatorio::kT9),
                        relatorio::texto("u", 0, 10, 195, 3.5, nome.left(12), relatorio::kT9)});
        const QImage imagem = aTrezentosDpi(d);
        const double mm = 300 / 25.4;
        for (int banda : {0, 1}) {
            // Above the box: the accents, and nothing else of the text.
            const int topo = int((10 + 20 * banda + 10) * mm);
            QVERIFY2(escuros(imagem, QRect(0, topo - int(1.5 * mm), 2550, int(1.5 * mm))) > 100,
                     qPrintable(QString::number(banda)));
        }
    }

    // Bold Tahoma is bold: the same text in bold has much more ink than in regular, in an image
    // and in the PDF.
    void boldIsBold() {
        const QString texto = "Lançamentos de Materiais";
        const Documento d = umPorBanda(
            {relatorio::texto("r", 0, 0, 150, 5, texto, relatorio::Fonte{"Tahoma", 10, false}),
             relatorio::texto("b", 0, 0, 150, 5, texto, relatorio::kT10b),
             relatorio::texto("ar", 0, 0, 150, 5, texto, relatorio::Fonte{"Arial", 10, false}),
             relatorio::texto("ab", 0, 0, 150, 5, texto, relatorio::kA10b)});
        const double mm = 300 / 25.4;
        const auto compara = [&](const QImage& imagem, const char* onde) {
            for (int banda : {0, 2}) {
                const auto tinta = [&](int b) {
                    return escuros(imagem, QRect(int(5 * mm), int((10 + 20 * b - 1) * mm),
                                                 int(160 * mm), int(7 * mm)));
                };
                const int regular = tinta(banda), negrito = tinta(banda + 1);
                QVERIFY2(regular > 1000 && negrito > 1.3 * regular,
                         qPrintable(QStringLiteral("%1, band %2: %3 regular, %4 bold")
                                        .arg(onde)
                                        .arg(banda)
                                        .arg(regular)
                                        .arg(negrito)));
            }
        };
        const QImage imagem = aTrezentosDpi(d);
        compara(imagem, "image");

        QTemporaryDir dir;
        QVERIFY(relatorio::escrevePdf(d, dir.filePath("b.pdf")));
        QVERIFY(run("pdftoppm",
                    {"-r", "300", "-gray", "-singlefile", dir.filePath("b.pdf"), dir.filePath("b")})
                    .isEmpty());
        compara(QImage(dir.filePath("b.pgm")), "PDF");
    }

    // The preview: a new report opens at the top of its first page, wherever the last one was
    // scrolled to; find brings the match into view; Ctrl+Home and Ctrl+End go to the first and
    // last page from the find field too.
    void preview() {
        testing::resetScreens();
        relatorio::TfPreview p;
        const Documento tres = exemplo(100, 30), uma = exemplo(5, 0);
        QScrollBar* barra = p.findChild<QScrollArea*>()->verticalScrollBar();
        testing::modalHost().scripts.push_back([&](QDialog&) {
            QVERIFY(barra->maximum() > 0);
            barra->setValue(barra->maximum());
        });
        p.mostra(tres);
        testing::modalHost().scripts.push_back([&](QDialog& d) {
            QCOMPARE(barra->value(), 0);
            QApplication::setActiveWindow(&d);
            // "s5" is the last row of page 2, near the paper's foot.
            QVERIFY(p.localiza("s5"));
            QCOMPARE(p.paginaAtual(), 1);
            const double px = p.logicalDpiY() / 25.4;
            const QScrollArea* area = p.findChild<QScrollArea*>();
            double topo = 0;
            for (const auto& i : tres.itens(1))
                if (i.texto == u"s5")
                    topo = i.mm.top() * px;
            QVERIFY(topo > area->viewport()->height());
            QVERIFY2(barra->value() <= topo &&
                         topo + 4 * px <= barra->value() + area->viewport()->height(),
                     qPrintable(QStringLiteral("%1 in %2 + %3")
                                    .arg(topo)
                                    .arg(barra->value())
                                    .arg(area->viewport()->height())));
            testing::filho<QLineEdit>(p, "edLocalizar")->setFocus();
            QTest::keyClick(testing::filho<QLineEdit>(p, "edLocalizar"), Qt::Key_End,
                            Qt::ControlModifier);
            QCOMPARE(p.paginaAtual(), 2);
            QCOMPARE(barra->value(), 0);
            QTest::keyClick(testing::filho<QLineEdit>(p, "edLocalizar"), Qt::Key_Home,
                            Qt::ControlModifier);
            QCOMPARE(p.paginaAtual(), 0);
            barra->setValue(barra->maximum());
        });
        p.mostra(tres);
        testing::modalHost().scripts.push_back([&](QDialog&) { QCOMPARE(barra->value(), 0); });
        p.mostra(uma);
        QVERIFY(testing::modalHost().scripts.empty());
    }

    // The PDF has the pages, its text can be read back (Windows-1252 letters intact), and a
    // cancelled export leaves the older file as it was.
    void pdf() {
        Documento d = exemplo(58, 2);
        d.bandas[5].objetos[0].texto = "Ação é você";
        d.pagina();
        QTemporaryDir dir;
        const QString file = dir.filePath("r.pdf");
        QVERIFY(relatorio::escrevePdf(d, file));
        const QString info = run("pdfinfo", {file});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2")), qPrintable(info));
        QVERIFY2(!info.contains(QRegularExpression("Encrypted:\\s+yes")), qPrintable(info));
        QVERIFY2(info.contains("612 x 864 pts"), qPrintable(info));  // 215,9 x 304,8 mm
        const QString text = run("pdftotext", {"-layout", file, "-"});
        QVERIFY2(text.contains("Página: 1 de 2"), qPrintable(text));
        QVERIFY2(text.contains("Ação é você"), qPrintable(text));
        QVERIFY2(text.contains("m58"), qPrintable(text));

        // Letters as typed in the text layer: "fi", never the ligature that shaping makes.
        const Documento grafico =
            umPorBanda({relatorio::texto("t", 0, 0, 70, 4.5, "Gráfico de Custos", relatorio::kT10b),
                        relatorio::texto("a", 0, 0, 70, 4.5, "Gráfico final", relatorio::kA10b)});
        QTemporaryDir outro;
        QVERIFY(relatorio::escrevePdf(grafico, outro.filePath("g.pdf")));
        const QString letras = run("pdftotext", {outro.filePath("g.pdf"), "-"});
        QVERIFY2(letras.contains("Gráfico de Custos") && letras.contains("Gráfico final"),
                 qPrintable(letras));

        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(!relatorio::escrevePdf(d, file, [](int, int) { return false; }));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(testing::filesIn(dir.path()), QStringList({"r.pdf"}));
    }
};

// The other exports, read back: HTML and text as text, the images as images, the spreadsheet
// with openpyxl (values as numbers and dates with their formats, a page break per page).
class TestExportacao : public QObject {
    Q_OBJECT

    // Two pages of rows with money, quantities, dates and Portuguese letters.
    static Documento documento() {
        Documento d = exemplo(58, 0);
        d.fontes[0].campo = [](int linha, const QString&) { return QStringLiteral("Ação"); };
        relatorio::Objeto valor;
        valor.nome = "V";
        valor.mm = QRectF(120, 0, 40, 4);
        valor.alinhamento = Qt::AlignRight;
        valor.texto = "R$ 1.234,56";
        valor.literal = true;
        valor.valor = relatorio::Valor::dinheiro({123456, -2});
        relatorio::Objeto quant = valor;
        quant.nome = "Q";
        quant.mm.moveLeft(160);
        quant.texto = "1.234,500";
        quant.valor = relatorio::Valor::quantidade({1234500, -3});
        relatorio::Objeto data = valor;
        data.nome = "D";
        data.mm.moveLeft(60);
        data.texto = "16/12/2026";
        data.valor = relatorio::Valor::emData(QDate(2026, 12, 16));
        // Texts that look like figures stay texts: only what a value stands for is one.
        relatorio::Objeto nota = valor;
        nota.nome = "N";
        nota.mm = QRectF(0, 10, 100, 4);
        nota.texto = "R$ 500 EM ESPECIE NA OBRA";
        nota.valor = {};
        relatorio::Objeto codigo = nota;
        codigo.nome = "C";
        codigo.mm.moveLeft(100);
        codigo.texto = "01/02/2003";
        relatorio::Objeto total = valor;
        total.nome = "T";
        total.mm = QRectF(120, 10, 76, 4);
        total.texto = "Valor \"total\": -R$ 7,50";
        total.valor = relatorio::Valor::dinheiro({-750, -2}, "Valor \"total\": ");
        d.bandas[2].objetos << valor << quant << data << nota << codigo << total;
        d.pagina();
        return d;
    }
    static QString ler(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

  private Q_SLOTS:
    // A prepared report saved and opened again is the same, page for page; other files are
    // refused.
    void preparedReport() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(d.salva(dir.filePath("r.tvr")));
        const auto aberto = Documento::abre(dir.filePath("r.tvr"));
        QVERIFY(aberto);
        QCOMPARE(aberto->numeroDePaginas(), 2);
        for (int p = 0; p < 2; ++p)
            QCOMPARE(aberto->itens(p), d.itens(p));
        QCOMPARE(aberto->papel, d.papel);
        QFile other(dir.filePath("x.tvr"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("{\"formato\": \"outro\"}");
        other.close();
        QString erro;
        QVERIFY(!Documento::abre(other.fileName(), &erro));
        QCOMPARE(erro, QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
    }

    // The logo goes with the report: into a prepared report and back, pixel for pixel, into the
    // PDF as a picture and into the HTML page; the other pages are the same as before.
    void logoInPreparedReportAndPdf() {
        lancamentos::CabecalhoDaObra c;
        c.cabec1 = "Construtora Exemplo";
        c.codObra = "000001";
        c.logotipo = logotipo({450, 150});
        c.logotipo.setPixelColor(0, 0, QColor(255, 0, 0, 128));  // alpha kept too
        const Documento d = lancamentosCom(c);
        QTemporaryDir dir;
        QVERIFY(d.salva(dir.filePath("r.tvr")));
        const auto aberto = Documento::abre(dir.filePath("r.tvr"));
        QVERIFY(aberto);
        QCOMPARE(aberto->itens(0), d.itens(0));
        const auto logo = itemDe(*aberto, 0, "imgLogotipo");
        QVERIFY(logo);
        QCOMPARE(logo->figura.convertToFormat(QImage::Format_ARGB32), c.logotipo);

        QVERIFY(relatorio::escrevePdf(*aberto, dir.filePath("r.pdf")));
        const QString imagens = run("pdfimages", {"-list", dir.filePath("r.pdf")});
        QVERIFY2(
            QRegularExpression("\\n\\s*1\\s+0\\s+image\\s+450\\s+150 ").match(imagens).hasMatch(),
            qPrintable(imagens));
        QVERIFY(relatorio::escreveHtml(*aberto, dir.filePath("r.html")));
        QVERIFY(ler(dir.filePath("r.html"))
                    .contains("alt=\"imgLogotipo\" src=\"data:image/png;base64,"));
    }

    // A prepared report whose paper could not be printed, or with an item far off its paper,
    // is refused like any other file that is not one.
    void preparedReportOfNoPaper_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");  // JSON
        QTest::newRow("no width") << "papel"
                                  << "[0, 304.8]";
        QTest::newRow("negative height") << "papel"
                                         << "[215.9, -304.8]";
        QTest::newRow("a kilometre") << "papel"
                                     << "[1e6, 304.8]";
        QTest::newRow("1e9 mm") << "papel"
                                << "[215.9, 1e9]";
        QTest::newRow("infinite") << "papel"
                                  << "[215.9, 1e999]";
        QTest::newRow("not numbers") << "papel"
                                     << "[\"a\", null]";
        QTest::newRow("margins past the paper") << "margens"
                                                << "[10, 10, 300, 10]";
        QTest::newRow("item far away") << "item"
                                       << "[1e9, 10, 20, 4]";
        QTest::newRow("item of a kilometre") << "item"
                                             << "[10, 10, 1e6, 4]";
        QTest::newRow("font of 1e9 points") << "fonte"
                                            << "[\"Tahoma\", 1e9, false]";
        // A picture that is no PNG, or one whose header announces more pixels than a page
        // shows (its memory would be taken before a pixel is drawn).
        QTest::newRow("picture not a PNG")
            << "figura"
            << "\"" + QString::fromLatin1(QByteArray("texto").toBase64()) + "\"";
        QTest::newRow("picture of 20000 pixels")
            << "figura"
            << "\"" + relatorio::figuraEmBase64(QImage(20000, 1, QImage::Format_Mono)) + "\"";
    }
    void preparedReportOfNoPaper() {
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QTemporaryDir dir;
        QVERIFY(documento().salva(dir.filePath("r.tvr")));
        QFile f(dir.filePath("r.tvr"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QVERIFY(Documento::abre(f.fileName()));  // as saved
        // The new value goes in as text, so that what JSON cannot hold (1e999) is tried too.
        const QString marca = "\"MARCA\"";
        if (chave == "figura") {
            QJsonArray paginas = raiz["paginas"].toArray();
            QJsonArray itens = paginas[0].toArray();
            itens.append(QJsonObject{
                {"n", "imgLogotipo"}, {"r", QJsonArray{10, 10, 11.5, 11.5}}, {"png", "MARCA"}});
            paginas[0] = itens;
            raiz["paginas"] = paginas;
        } else if (chave == "item" || chave == "fonte") {
            QJsonArray paginas = raiz["paginas"].toArray();
            QJsonArray itens = paginas[0].toArray();
            QJsonObject item = itens[0].toObject();
            item[chave == "item" ? "r" : "f"] = "MARCA";
            itens[0] = item;
            paginas[0] = itens;
            raiz["paginas"] = paginas;
        } else {
            raiz[chave] = "MARCA";
        }
        QByteArray json = QJsonDocument(raiz).toJson();
        json.replace(marca.toUtf8(), valor.toUtf8());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
        f.close();
        QString erro;
        QVERIFY(!Documento::abre(f.fileName(), &erro));
        QCOMPARE(erro, QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
    }

    // Every format, cancelled after its first page, leaves an older file under the chosen name
    // as it was and no temporary file beside it.
    void cancelled_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"r.pdf", "r.html", "r.txt", "r.jpg", "r.xlsx"})
            QTest::newRow(n) << QString(n);
    }
    void cancelled() {
        QFETCH(QString, name);
        const Documento d = documento();
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        const relatorio::Progresso stop = [](int, int) { return false; };
        bool written = true;
        if (name.endsWith("pdf"))
            written = relatorio::escrevePdf(d, file, stop);
        else if (name.endsWith("html"))
            written = relatorio::escreveHtml(d, file, stop);
        else if (name.endsWith("txt"))
            written = relatorio::escreveTexto(d, file, stop);
        else if (name.endsWith("jpg"))
            written = relatorio::escreveJpeg(d, file, 50, stop);
        else
            written = relatorio::escreveXlsx(d, file, stop);
        QVERIFY(!written);
        QCOMPARE(ler(file), QStringLiteral("older"));
        QCOMPARE(testing::filesIn(dir.path()), QStringList({name}));
    }

    void html() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(relatorio::escreveHtml(d, dir.filePath("r.html")));
        const QString html = ler(dir.filePath("r.html"));
        QCOMPARE(html.count("<div class=\"p\">"), 2);
        QVERIFY(html.contains("Ação"));
        QVERIFY(html.contains("Página: 2 de 2"));
        QVERIFY(!html.contains("background"));
        QVERIFY(html.contains("width:40.00mm"));  // fixed widths
        QVERIFY(html.contains("<title>Relatório</title>"));
        Documento outro = documento();
        outro.titulo = "Custos <A&B> 100%1";
        QVERIFY(relatorio::escreveHtml(outro, dir.filePath("o.html")));
        QVERIFY(
            ler(dir.filePath("o.html")).contains("<title>Custos &lt;A&amp;B&gt; 100%1</title>"));
    }

    void text() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(relatorio::escreveTexto(d, dir.filePath("r.txt")));
        const QStringList lines = ler(dir.filePath("r.txt")).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!ler(dir.filePath("r.txt")).contains("\n\n"));  // no empty lines
        QVERIFY(lines.contains(
            QRegularExpression("^Ação\\s+16/12/2026\\s+R\\$ 1.234,56\\s+1.234,500$")));
        QCOMPARE(lines.filter("Página: 2 de 2").size(), 1);
    }

    void jpeg() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(relatorio::escreveJpeg(d, dir.filePath("r.jpg"), 100));
        QCOMPARE(testing::filesIn(dir.path()), QStringList({"r.jpg", "r_2.jpg"}));
        const QImage page(dir.filePath("r_2.jpg"));
        QCOMPARE(page.size(), QSize(850, 1200));  // 215,9 x 304,8 mm at 100 dpi
        // Cancelled: nothing under the chosen name, no temporary file left.
        QTemporaryDir other;
        QVERIFY(!relatorio::escreveJpeg(d, other.filePath("r.jpg"), 100,
                                        [](int feitas, int) { return feitas < 2; }));
        QCOMPARE(testing::filesIn(other.path()), QStringList());
    }

    void xlsx() {
        const Documento d = documento();
        QTemporaryDir dir;
        const QString file = dir.filePath("r.xlsx");
        QVERIFY(relatorio::escreveXlsx(d, file));
        QProcess py;
        py.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "print('breaks', [b.id for b in ws.row_breaks.brk])\n"
                  "for row in ws.iter_rows():\n"
                  "    for c in row:\n"
                  "        if c.value is not None:\n"
                  "            print(c.row, type(c.value).__name__, c.number_format, c.value)\n",
                  file});
        QVERIFY(py.waitForFinished(30000));
        const QString out = QString::fromUtf8(py.readAllStandardOutput());
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        QVERIFY2(out.contains("float \"R$ \"#,##0.00;\"-R$ \"#,##0.00 1234.56"), qPrintable(out));
        QVERIFY2(out.contains("str General R$ 500 EM ESPECIE NA OBRA"), qPrintable(out));
        QVERIFY2(out.contains("str General 01/02/2003"), qPrintable(out));
        // A labelled amount is a number, its label in the format, the cell showing the text.
        QVERIFY2(out.contains("float \"Valor \"\\\"\"total\"\\\"\": R$ \"#,##0.00;"
                              "\"Valor \"\\\"\"total\"\\\"\": -R$ \"#,##0.00 -7.5"),
                 qPrintable(out));
        QVERIFY2(out.contains("float #,##0.000 1234.5"), qPrintable(out));
        QVERIFY2(out.contains("datetime dd/mm/yyyy 2026-12-16"), qPrintable(out));
        QVERIFY2(out.contains("str General Ação"), qPrintable(out));
        QVERIFY2(QRegularExpression("breaks \\[\\d+\\]").match(out).hasMatch(), qPrintable(out));
        QCOMPARE(out.count("Página: "), 2);  // the page header on each page
    }
};

TARVENIL_TEST_MAINS(TestRelatorio, TestExportacao)
#include "tst_relatorio.moc"
