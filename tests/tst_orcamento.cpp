// The stages' budget of a work: each stage's spending over a period against its budget, the
// totals against the entries screen's and the statement's, the physical-financial curve, and an
// older database, on a real embedded database.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "accounts/graficodecustos.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/prestacao.h"
#include "accounts/relatoriodaprestacao.h"
#include "accounts/relatoriodasetapas.h"
#include "accounts/resumoobras.h"
#include "accounts/tforcamentoetapas.h"
#include "accounts/tfprestacao.h"
#include "app/sistema.h"
#include "db/database.h"
#include "entries/obraaberta.h"
#include "entries/tflancamentosobras.h"
#include "report/exportacao.h"
#include "report/pdf.h"
#include "report/tfpreview.h"
#include "support/fixture.h"
#include "support/livro.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

using testing::click;
using testing::messages;
using testing::modalHost;
using testing::run;

namespace {

QString reais(const db::Numeric& v) {
    return ptbr::formatCurrency(v);
}
QString reais(const std::optional<db::Numeric>& v) {
    return v ? reais(*v) : QStringLiteral("-");
}
QString uso(const std::optional<db::Numeric>& v) {
    return v ? ptbr::formatNumber(*v, 2) : QStringLiteral("-");
}

// A work of four stages (entered out of their order) and entries without one, in the first
// five months of 2024 and outside them:
//   FUNDACAO   R$ 100 over 01-03/2024: 3 x 0,333 x R$ 1,00 (R$ 0,999), R$ 60 of services;
//              R$ 1.000 in 12/2023
//   ALVENARIA  R$ 50 over 03-04/2024: R$ 60 of materials, over its budget
//   TELHADO    no budget: R$ 15 of services
//   PINTURA    R$ 20, no months, no entries
//   Sem etapa  0,5 x R$ 0,01 of each, R$ 2 of materials on another work's stage; R$ 500 of
//              services in 06/2024
// Payments: R$ 30 and R$ 40 in the period, R$ 99 before it.
struct Obra : testing::TempDatabase {
    app::Sistema sistema{c};
    testing::Livro base{c};
    qint64 id = 0, fundacao = 0, alvenaria = 0, telhado = 0, pintura = 0;
    const QDate inicio{2024, 1, 1}, fim{2024, 5, 31};

    Obra() {
        id = base.obra("000001", "CASA", {}, "500", "10");
        const qint64 outra = base.obra("000002", "OUTRA");
        pintura = base.etapa(id, 4, "PINTURA", "20");
        fundacao = base.etapa(id, 1, "FUNDACAO", "100", "2024-01-01", "2024-03-01");
        telhado = base.etapa(id, 3, "TELHADO");
        alvenaria = base.etapa(id, 2, "ALVENARIA", "50", "2024-03-01", "2024-04-01");
        const qint64 alheia = base.etapa(outra, 1, "ALHEIA", "1");
        for (const char* d : {"2024-01-10", "2024-02-10", "2024-03-10"})
            base.lanca("materiaisobras", id, d, "0.333", "1.00", fundacao);
        base.lanca("servicosobras", id, "2024-02-20", "2", "30", fundacao);
        base.lanca("materiaisobras", id, "2023-12-20", "1", "1000", fundacao);
        base.lanca("materiaisobras", id, "2024-03-15", "10", "6.00", alvenaria);
        base.lanca("servicosobras", id, "2024-04-02", "1", "15", telhado);
        base.lanca("materiaisobras", id, "2024-04-03", "0.5", "0.01");
        base.lanca("servicosobras", id, "2024-04-03", "0.5", "0.01");
        base.lanca("materiaisobras", id, "2024-04-04", "1", "2", alheia);
        base.lanca("servicosobras", id, "2024-06-01", "1", "500");
        base.paga(id, "2024-01-15", "30");
        base.paga(id, "2024-03-10", "40");
        base.paga(id, "2023-12-01", "99");
    }

    // The entries screen's totals over the same period, each list filtered by its dates.
    lancamentos::Totais totaisDaTela(const QDate& de, const QDate& ate) {
        lancamentos::ObraAberta& aberta = *sistema.lancamentos.aberta;
        aberta.abre(id);
        if (de.isValid() || ate.isValid()) {
            lancamentos::Filtro f;
            f.dataInicial = de.isValid() ? ptbr::formatDate(de) : QString();
            f.dataFinal = ate.isValid() ? ptbr::formatDate(ate) : QString();
            f.ativo = true;
            aberta.filtra(lancamentos::Tipo::Materiais, f);
            aberta.filtra(lancamentos::Tipo::Servicos, f);
        }
        return aberta.totais();
    }
};

// A line as "NAME|budget|materials|services|spent|difference|use|over".
QString linha(const contas::LinhaDaEtapa& l) {
    return QStringList{l.nome,
                       reais(l.orcamento),
                       reais(l.materiais),
                       reais(l.servicos),
                       reais(l.gasto),
                       reais(l.diferenca),
                       uso(l.usoDoOrcamento),
                       l.estourada ? QStringLiteral("ESTOUROU") : QStringLiteral("ok")}
        .join(u'|');
}

// A month of the curve as "mm/yyyy|planned|planned cum.|spent cum.|received cum.".
QString mes(const contas::MesDaCurva& m) {
    return QStringList{m.mes.toString(QStringLiteral("MM/yyyy")), reais(m.previsto),
                       reais(m.previstoAcumulado), reais(m.gastoAcumulado),
                       reais(m.recebidoAcumulado)}
        .join(u'|');
}

}  // namespace

class TestOrcamento : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { testing::resetScreens(); }

    // Each stage in the work's order with what it spent in the period against its budget,
    // "Sem etapa" last; the lines add up to the totals, which are the entries screen's and the
    // statement's for the same period, to the cent. Rounded alone, "Sem etapa"'s R$ 2,005 and
    // FUNDACAO's R$ 0,999 would make the materials R$ 63,01 against the R$ 63,004 entered.
    void stagesOfAPeriod() {
        Obra s;
        const contas::OrcamentoPorEtapas o =
            s.sistema.contas.dmOrcamentoEtapas->orcamento(s.id, s.inicio, s.fim);
        QStringList linhas;
        for (const contas::LinhaDaEtapa& l : o.etapas)
            linhas << linha(l);
        QCOMPARE(linhas,
                 QStringList({
                     "FUNDACAO|R$ 100,00|R$ 1,00|R$ 60,00|R$ 61,00|R$ 39,00|61,00|ok",
                     "ALVENARIA|R$ 50,00|R$ 60,00|R$ 0,00|R$ 60,00|-R$ 10,00|120,00|ESTOUROU",
                     "TELHADO|-|R$ 0,00|R$ 15,00|R$ 15,00|-|-|ok",
                     "PINTURA|R$ 20,00|R$ 0,00|R$ 0,00|R$ 0,00|R$ 20,00|0,00|ok",
                     "Sem etapa|-|R$ 2,00|R$ 0,01|R$ 2,01|-|-|ok",
                 }));
        QCOMPARE(o.etapas.front().idEtapa, s.fundacao);
        QCOMPARE(o.etapas.back().idEtapa, 0);
        db::Numeric materiais{0, -2}, servicos{0, -2};
        for (const contas::LinhaDaEtapa& l : o.etapas) {
            materiais += l.materiais;
            servicos += l.servicos;
        }
        QCOMPARE(materiais, o.materiais);
        QCOMPARE(servicos, o.servicos);
        QCOMPARE(reais(o.materiais), QStringLiteral("R$ 63,00"));
        QCOMPARE(reais(o.servicos), QStringLiteral("R$ 75,01"));
        QCOMPARE(reais(o.gasto), QStringLiteral("R$ 138,01"));
        QCOMPARE(reais(o.orcamento), QStringLiteral("R$ 170,00"));
        QCOMPARE(reais(o.diferenca), QStringLiteral("R$ 31,99"));
        QCOMPARE(uso(o.usoDoOrcamento), QStringLiteral("81,18"));
        QCOMPARE(reais(o.recebido), QStringLiteral("R$ 70,00"));
        QCOMPARE(reais(o.orcamentoDaObra), QStringLiteral("R$ 500,00"));

        // The same figures as the statement's and the entries screen's, closed and open periods.
        for (const auto& [de, ate] :
             {std::pair{s.inicio, s.fim}, std::pair{QDate(), QDate()},
              std::pair{QDate(2024, 2, 1), QDate()}, std::pair{QDate(), QDate(2024, 3, 31)}}) {
            const contas::OrcamentoPorEtapas x = contas::orcamentoPorEtapas(s.c, s.id, de, ate);
            const contas::Prestacao p = contas::prestacaoDaObra(s.c, s.id, de, ate);
            QCOMPARE(x.materiais, p.materiais);
            QCOMPARE(x.servicos, p.servicos);
            QCOMPARE(x.gasto, p.custos);
            QCOMPARE(x.recebido, p.pago);
            const lancamentos::Totais t = s.totaisDaTela(de, ate);
            QCOMPARE(x.materiais, t.materiais);
            QCOMPARE(x.servicos, t.servicos);
            QCOMPARE(x.gasto, t.total);
            db::Numeric soma{0, -2};
            for (const contas::LinhaDaEtapa& l : x.etapas)
                soma += l.gasto;
            QCOMPARE(soma, x.gasto);
            if (!x.curva.empty())
                QCOMPARE(x.curva.back().gastoAcumulado, x.gasto);
        }
        // The whole work: what came before and after the period, and still every stage listed.
        const contas::OrcamentoPorEtapas todo = contas::orcamentoPorEtapas(s.c, s.id, {}, {});
        QCOMPARE(todo.etapas.size(), size_t(5));
        QCOMPARE(linha(todo.etapas[0]),
                 QStringLiteral("FUNDACAO|R$ 100,00|R$ 1.001,00|R$ 60,00|R$ 1.061,00|"
                                "-R$ 961,00|1.061,00|ESTOUROU"));
        QCOMPARE(linha(todo.etapas[4]),
                 QStringLiteral("Sem etapa|-|R$ 2,00|R$ 500,01|R$ 502,01|-|-|ok"));
        // A period with no entry without a stage has no "Sem etapa" line.
        const contas::OrcamentoPorEtapas marco =
            contas::orcamentoPorEtapas(s.c, s.id, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QCOMPARE(marco.etapas.size(), size_t(4));
        QCOMPARE(reais(marco.gasto), QStringLiteral("R$ 60,33"));
    }

    // Month by month: each budget spread evenly over its planned months (PINTURA's, without
    // months, in the work's first planned month), the spending and the payments, each
    // cumulative from the period's start.
    void physicalFinancialCurve() {
        Obra s;
        const contas::OrcamentoPorEtapas o = contas::orcamentoPorEtapas(s.c, s.id, s.inicio, s.fim);
        QStringList meses;
        for (const contas::MesDaCurva& m : o.curva)
            meses << mes(m);
        QCOMPARE(meses, QStringList({
                            "01/2024|R$ 53,34|R$ 53,34|R$ 0,33|R$ 30,00",
                            "02/2024|R$ 33,33|R$ 86,67|R$ 60,67|R$ 30,00",
                            "03/2024|R$ 58,33|R$ 145,00|R$ 121,00|R$ 70,00",
                            "04/2024|R$ 25,00|R$ 170,00|R$ 138,01|R$ 70,00",
                        }));
        // Open: from the first payment and entry (12/2023) to the last (06/2024).
        const contas::OrcamentoPorEtapas todo = contas::orcamentoPorEtapas(s.c, s.id, {}, {});
        QCOMPARE(todo.curva.size(), size_t(7));
        QCOMPARE(mes(todo.curva.front()), QStringLiteral("12/2023|R$ 0,00|R$ 0,00|R$ 1.000,00|"
                                                         "R$ 99,00"));
        QCOMPARE(mes(todo.curva.back()), QStringLiteral("06/2024|R$ 0,00|R$ 170,00|R$ 1.638,01|"
                                                        "R$ 169,00"));
        // A period cutting a stage's months counts only its months within.
        const contas::OrcamentoPorEtapas abril =
            contas::orcamentoPorEtapas(s.c, s.id, QDate(2024, 3, 20), QDate(2024, 4, 30));
        QCOMPARE(abril.curva.size(), size_t(2));
        QCOMPARE(mes(abril.curva.back()), QStringLiteral("04/2024|R$ 25,00|R$ 83,33|R$ 17,02|"
                                                         "R$ 0,00"));
    }

    // A budget without months goes to the work's first month: its first entry's when no stage
    // has months; nothing at all, and the curve is empty.
    void budgetWithoutMonths() {
        testing::TempDatabase db;
        testing::Livro b(db.c);
        const qint64 obra = b.obra("000001", "CASA");
        QVERIFY(contas::orcamentoPorEtapas(db.c, obra, {}, {}).curva.empty());
        b.etapa(obra, 1, "UNICA", "10");
        QVERIFY(contas::orcamentoPorEtapas(db.c, obra, {}, {}).curva.empty());
        b.lanca("servicosobras", obra, "2025-07-09", "1", "4");
        b.lanca("servicosobras", obra, "2025-09-09", "1", "4");
        QStringList meses;
        for (const contas::MesDaCurva& m : contas::orcamentoPorEtapas(db.c, obra, {}, {}).curva)
            meses << mes(m);
        QCOMPARE(meses, QStringList({"07/2025|R$ 10,00|R$ 10,00|R$ 4,00|R$ 0,00",
                                     "08/2025|R$ 0,00|R$ 10,00|R$ 4,00|R$ 0,00",
                                     "09/2025|R$ 0,00|R$ 10,00|R$ 8,00|R$ 0,00"}));
    }

    // The even split: equal shares, the cents left over to the first months, negative alike.
    void monthlySplit() {
        const struct {
            db::Numeric orcamento;
            int meses;
            QStringList cotas;
        } casos[] = {
            {{10000, -2}, 3, {"33.34", "33.33", "33.33"}},
            {{2, -2}, 3, {"0.01", "0.01", "0.00"}},
            {{-5, -2}, 2, {"-0.03", "-0.02"}},
            {{7, 0}, 1, {"7.00"}},
            {{12345, -3}, 2, {"6.18", "6.17"}},  // R$ 12,345 is R$ 12,35
            {{100, -2}, 0, {}},
        };
        for (const auto& k : casos) {
            QStringList cotas;
            for (const db::Numeric& v : contas::rateioMensal(k.orcamento, k.meses))
                cotas << v.toString();
            QCOMPARE(cotas, k.cotas);
        }
    }

    // A database of an older program, whose entries had no stage, gains the stages at the next
    // start: every entry counts under "Sem etapa" and the totals are the statement's.
    void olderDatabase() {
        testing::TempDatabase db;
        testing::removeNewObjects(db.c);
        db.c.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', 'VELHA')");
        const qint64 obra = db.c.query("SELECT MAX(id) FROM obras").integer(0, 0);
        db.c.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('1', 'CIMENTO', 'SC', 2, 'A')");
        db.c.execute(QStringLiteral("INSERT INTO materiaisobras (idobra, data, idmaterial, quant, "
                                    "valor, obs) SELECT %1, '2020-05-05', MAX(id), 0.333, 1, '' "
                                    "FROM materiais")
                         .arg(obra));
        QVERIFY(db::atualizaEsquema(db.c).contains("ETAPAS"));
        const contas::OrcamentoPorEtapas o = contas::orcamentoPorEtapas(db.c, obra, {}, {});
        QCOMPARE(o.etapas.size(), size_t(1));
        QCOMPARE(linha(o.etapas[0]), QStringLiteral("Sem etapa|-|R$ 0,33|R$ 0,00|R$ 0,33|-|-|ok"));
        QCOMPARE(o.gasto, contas::prestacaoDaObra(db.c, obra, {}, {}).custos);
        QCOMPARE(o.curva.size(), size_t(1));
    }

    // From the entries screen with a work loaded: the whole work at first, then the period
    // typed; the grid as the figures say, a stage over its budget in red, the totals line, and
    // both charts with a bar pair per stage and the three curves over the period's months.
    void screen() {
        Obra s;
        auto& entradas = *s.sistema.lancamentos.fLancamentosObras;
        contas::TfOrcamentoEtapas& tela = *s.sistema.contas.fOrcamentoEtapas;
        click(testing::filho<ui::TBitBtnK>(entradas, "btnOrcamentoEtapas"));
        QCOMPARE(messages().texts(),
                 QStringList({"Para ver o orçamento por etapas é necessário selecionar a obra, "
                              "preencha o campo do código da obra e tente novamente."}));
        QVERIFY(modalHost().opened.isEmpty());

        s.sistema.lancamentos.aberta->abre(s.id);
        modalHost().scripts = {[&](QDialog& d) {
            QCOMPARE(&d, static_cast<QDialog*>(&tela));
            auto* grade = testing::filho<QTableView>(tela, "DBGridEtapas");
            const auto celula = [&](int r, int c, int papel = Qt::DisplayRole) {
                return grade->model()->index(r, c).data(papel);
            };
            QCOMPARE(grade->model()->rowCount(), 5);
            QCOMPARE(celula(0, 5).toString(), QStringLiteral("R$ 1.061,00"));  // whole work
            testing::type(testing::filho<ui::TEditK>(tela, "edDataInicial"), "01/01/2024");
            testing::type(testing::filho<ui::TEditK>(tela, "edDataFinal"), "31/05/2024");
            click(testing::filho<ui::TBitBtnK>(tela, "btnAtualizar"));
            QStringList linhas;
            for (int r = 0; r < grade->model()->rowCount(); ++r) {
                QStringList l;
                for (int c = 0; c < grade->model()->columnCount(); ++c)
                    l << celula(r, c).toString();
                linhas << l.join(u'|');
            }
            QCOMPARE(linhas, QStringList({
                                 "FUNDACAO|01/2024 a 03/2024|R$ 100,00|R$ 1,00|R$ 60,00|R$ 61,00|"
                                 "R$ 39,00|61,00 %",
                                 "ALVENARIA|03/2024 a 04/2024|R$ 50,00|R$ 60,00|R$ 0,00|R$ 60,00|"
                                 "-R$ 10,00|120,00 %",
                                 "TELHADO|||R$ 0,00|R$ 15,00|R$ 15,00||",
                                 "PINTURA||R$ 20,00|R$ 0,00|R$ 0,00|R$ 0,00|R$ 20,00|0,00 %",
                                 "Sem etapa|||R$ 2,00|R$ 0,01|R$ 2,01||",
                             }));
            for (int r = 0; r < 5; ++r)
                QCOMPARE(
                    celula(r, 1, Qt::ForegroundRole).value<QColor>() == QColor(0xc0, 0x20, 0x20),
                    r == 1);
            QVERIFY(celula(0, 5, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
            QVERIFY(celula(0, 0, Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
            QCOMPARE(testing::filho<ui::TLabelK>(tela, "lbTotais")->text(),
                     QStringLiteral("Orçamento: R$ 170,00   Materiais: R$ 63,00   Serviços: "
                                    "R$ 75,01   Gasto: R$ 138,01   Diferença: R$ 31,99   "
                                    "(81,18 %)   Recebido: R$ 70,00"));
            QChart* barras = testing::filho<QChartView>(tela, "graficoEtapas")->chart();
            QCOMPARE(barras->series().size(), 1);
            const auto sets = static_cast<QAbstractBarSeries*>(barras->series().front())->barSets();
            QCOMPARE(sets.size(), 2);
            QCOMPARE(sets[0]->count(), 5);
            QCOMPARE(sets[0]->at(4), 100.0);  // the first stage on top
            QCOMPARE(sets[1]->at(3), 60.0);
            QCOMPARE(sets[1]->selectedBars(), QList<int>({3}));  // the one over its budget
            QChart* curva = testing::filho<QChartView>(tela, "graficoCurva")->chart();
            QCOMPARE(curva->series().size(), 3);
            for (QAbstractSeries* serie : curva->series())
                QCOMPARE(static_cast<QLineSeries*>(serie)->count(), 4);
            QCOMPARE(static_cast<QLineSeries*>(curva->series()[1])->at(3).y(), 138.01);

            // A period the other way round is refused, and the figures stay.
            testing::type(testing::filho<ui::TEditK>(tela, "edDataInicial"), "01/06/2024");
            click(testing::filho<ui::TBitBtnK>(tela, "btnAtualizar"));
            QCOMPARE(messages().texts().last(),
                     QStringLiteral("A data final é anterior à data inicial, corrija o período "
                                    "e tente novamente."));
            QCOMPARE(tela.dados().gasto.toString(), QStringLiteral("138.01"));
        }};
        messages().clear();
        click(testing::filho<ui::TBitBtnK>(entradas, "btnOrcamentoEtapas"));
        QCOMPARE(modalHost().opened, QStringList({"TfOrcamentoEtapas"}));
    }

    // "Visualizar" previews the document: header, period, each stage's line, the one over its
    // budget marked, the totals and both charts; its PDF, its spreadsheet and the screen's CSV
    // read back with their own readers hold the screen's figures to the cent.
    void documentAndExports() {
        Obra s;
        s.sistema.utilitarios.dmCabec->grava("CONSTRUTORA TARVENIL", "OBRAS E REFORMAS");
        s.sistema.lancamentos.aberta->abre(s.id);
        contas::TfOrcamentoEtapas& tela = *s.sistema.contas.fOrcamentoEtapas;
        QTemporaryDir dir;
        modalHost().scripts = {
            [&](QDialog&) {
                testing::type(testing::filho<ui::TEditK>(tela, "edDataInicial"), "01/01/2024");
                testing::type(testing::filho<ui::TEditK>(tela, "edDataFinal"), "31/05/2024");
                click(testing::filho<ui::TBitBtnK>(tela, "btnVisualizar"));
                testing::ScriptedFiles files;
                files.answers = {dir.filePath("e.csv")};
                click(testing::filho<ui::TBitBtnK>(tela, "btnExportar"));
            },
            [&](QDialog& d) {
                const relatorio::Documento& doc =
                    *static_cast<relatorio::TfPreview&>(d).documento();
                QVERIFY(relatorio::escrevePdf(doc, dir.filePath("e.pdf")));
                QVERIFY(relatorio::escreveXlsx(doc, dir.filePath("e.xlsx")));
            }};
        click(testing::filho<ui::TBitBtnK>(*s.sistema.lancamentos.fLancamentosObras,
                                           "btnOrcamentoEtapas"));
        QCOMPARE(modalHost().opened, QStringList({"TfOrcamentoEtapas", "TfPreview"}));
        const contas::OrcamentoPorEtapas& o = tela.dados();

        const QString texto = run("pdftotext", {"-layout", dir.filePath("e.pdf"), "-"});
        const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
        const auto linha = [&](const QString& inicio) {
            for (const QString& l : linhas)
                if (l.trimmed().startsWith(inicio))
                    return l.simplified();
            return QString();
        };
        for (const char* t : {"CONSTRUTORA TARVENIL", "OBRAS E REFORMAS", "Orçamento por Etapas",
                              "Período: 01/01/2024 a 31/05/2024",
                              "(*) Etapa com gasto acima do orçamento previsto."})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        QCOMPARE(linha("FUNDACAO"), QStringLiteral("FUNDACAO 01/2024 a 03/2024 R$ 100,00 R$ 1,00 "
                                                   "R$ 60,00 R$ 61,00 R$ 39,00 61,00 %"));
        QCOMPARE(linha("ALVENARIA"),
                 QStringLiteral("ALVENARIA (*) 03/2024 a 04/2024 R$ 50,00 R$ 60,00 R$ 0,00 "
                                "R$ 60,00 -R$ 10,00 120,00 %"));
        QCOMPARE(linha("Sem etapa"), QStringLiteral("Sem etapa R$ 2,00 R$ 0,01 R$ 2,01"));
        QCOMPARE(linha("Total"), QStringLiteral("Total R$ 170,00 R$ 63,00 R$ 75,01 R$ 138,01 "
                                                "R$ 31,99 81,18 %"));
        QCOMPARE(linha("Recebido do cliente"),
                 QStringLiteral("Recebido do cliente no período R$ 70,00"));
        QCOMPARE(
            run("sh", {"-c", "pdfimages -list \"$0\" | tail -n +3 | wc -l", dir.filePath("e.pdf")}),
            QStringLiteral("2"));  // both charts

        // Every amount of the screen, and nothing else, as a number in the spreadsheet.
        QStringList esperados;
        const auto poe = [&](const std::optional<db::Numeric>& v) {
            if (v)
                esperados << v->rescaled(2).toString();
        };
        for (const contas::LinhaDaEtapa& l : o.etapas)
            for (const auto& v : {l.orcamento, std::optional(l.materiais),
                                  std::optional(l.servicos), std::optional(l.gasto), l.diferenca})
                poe(v);
        for (const auto& v :
             {o.orcamento, std::optional(o.materiais), std::optional(o.servicos),
              std::optional(o.gasto), o.diferenca, std::optional(o.recebido), o.orcamentoDaObra})
            poe(v);
        std::sort(esperados.begin(), esperados.end(),
                  [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
        QCOMPARE(run("/usr/bin/python3",
                     {"-c",
                      "import openpyxl,sys\n"
                      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                      "print(' '.join('%.2f' % v for v in sorted(c.value for r in ws.iter_rows()\n"
                      "      for c in r if isinstance(c.value, (int, float)))))",
                      dir.filePath("e.xlsx")}),
                 esperados.join(u' '));

        QCOMPARE(
            run("/usr/bin/python3", {"-c",
                                     "import csv,sys\n"
                                     "for r in csv.reader(open(sys.argv[1], encoding='utf-8-sig'), "
                                     "delimiter=';'): print('|'.join(r))",
                                     dir.filePath("e.csv")}),
            QStringLiteral(
                "Etapa|Meses Previstos|Orçamento|Materiais|Serviços|Gasto|Diferença|"
                "% Orçam.|Acima do Orçamento\n"
                "FUNDACAO|=\"01/2024 a 03/2024\"|100,00|1,00|60,00|61,00|39,00|61,00|\n"
                "ALVENARIA|=\"03/2024 a 04/2024\"|50,00|60,00|0,00|60,00|-10,00|120,00|Sim\n"
                "TELHADO|||0,00|15,00|15,00|||\n"
                "PINTURA||20,00|0,00|0,00|0,00|20,00|0,00|\n"
                "Sem etapa|||2,00|0,01|2,01|||\n"
                "Total||170,00|63,00|75,01|138,01|31,99|81,18|"));
        if (!qEnvironmentVariableIsEmpty("TARVENIL_GUARDA_PDF"))
            QFile::copy(dir.filePath("e.pdf"), qEnvironmentVariable("TARVENIL_GUARDA_PDF"));
    }

    // "Detalhar por etapa" on the statement's screen: the document gains each stage's spending
    // in the period, and their sum is the statement's costs to the cent; off, it has none.
    void statementByStage() {
        Obra s;
        s.sistema.lancamentos.aberta->abre(s.id);
        auto& tela = *s.sistema.contas.fPrestacaoDeContas;
        QTemporaryDir dir;
        const auto item = [](const relatorio::Documento& d, const QString& nome) {
            for (int p = 0; p < d.numeroDePaginas(); ++p)
                for (const relatorio::Item& i : d.itens(p))
                    if (i.nome == nome)
                        return i;
            return relatorio::Item{};
        };
        modalHost().scripts = {
            [&](QDialog&) {
                testing::type(testing::filho<ui::TEditK>(tela, "edDataInicial"), "01/01/2024");
                testing::type(testing::filho<ui::TEditK>(tela, "edDataFinal"), "31/05/2024");
                click(testing::filho<ui::TBitBtnK>(tela, "btnVisualizar"));
                testing::filho<ui::TCheckBoxK>(tela, "cbDetalharEtapas")->click();
                click(testing::filho<ui::TBitBtnK>(tela, "btnVisualizar"));
            },
            [&](QDialog& d) {
                const relatorio::Documento& doc =
                    *static_cast<relatorio::TfPreview&>(d).documento();
                QCOMPARE(item(doc, "lbEtapasTotalTOTAL").nome, QString());  // not detailed
            },
            [&](QDialog& d) {
                const relatorio::Documento& doc =
                    *static_cast<relatorio::TfPreview&>(d).documento();
                const contas::Prestacao p = contas::prestacaoDaObra(s.c, s.id, s.inicio, s.fim);
                QCOMPARE(item(doc, "lbEtapasTotalMATERIAIS").valor.numero, p.materiais);
                QCOMPARE(item(doc, "lbEtapasTotalSERVICOS").valor.numero, p.servicos);
                QCOMPARE(item(doc, "lbEtapasTotalTOTAL").valor.numero, p.custos);
                QVERIFY(relatorio::escrevePdf(doc, dir.filePath("p.pdf")));
            }};
        click(
            testing::filho<ui::TBitBtnK>(*s.sistema.lancamentos.fLancamentosObras, "btnPrestacao"));
        QCOMPARE(modalHost().opened,
                 QStringList({"TfPrestacaoDeContas", "TfPreview", "TfPreview"}));
        const QString texto = run("pdftotext", {"-layout", dir.filePath("p.pdf"), "-"});
        QStringList etapas;
        bool dentro = false;
        for (const QString& l : texto.split(u'\n', Qt::SkipEmptyParts)) {
            if (l.contains("Gastos por Etapa no Período"))
                dentro = true;
            else if (l.contains("Pagamentos Recebidos"))
                dentro = false;
            else if (dentro)
                etapas << l.simplified();
        }
        QCOMPARE(
            etapas,
            QStringList({"Etapa Materiais Serviços Total", "FUNDACAO R$ 1,00 R$ 60,00 R$ 61,00",
                         "ALVENARIA R$ 60,00 R$ 0,00 R$ 60,00", "TELHADO R$ 0,00 R$ 15,00 R$ 15,00",
                         "PINTURA R$ 0,00 R$ 0,00 R$ 0,00", "Sem etapa R$ 2,00 R$ 0,01 R$ 2,01",
                         "Total dos custos R$ 63,00 R$ 75,01 R$ 138,01"}));
    }

    // The cost chart draws what the client paid, cumulative, against the spending; its months
    // run on to the last payment. A work paid nothing has no such line.
    void paymentsOnTheCostChart() {
        Obra s;
        s.base.paga(s.id, "2024-08-05", "1.5");
        lancamentos::ObraAberta& aberta = *s.sistema.lancamentos.aberta;
        aberta.abre(s.id);
        contas::TdmPagamentos& dm = *s.sistema.contas.dmPagamentos;
        const contas::DadosDoGrafico g = contas::dadosDoGrafico(aberta, dm, {}, {});
        QCOMPARE(g.meses.size(), size_t(9));  // 12/2023 to 08/2024
        QCOMPARE(g.meses.back().mes, QDate(2024, 8, 1));
        std::unique_ptr<QChart> chart(contas::graficoDeCustos(g));
        auto* recebido = static_cast<QLineSeries*>(chart->series().last());
        QCOMPARE(recebido->name(), QStringLiteral("Recebido (acumulado)"));
        QList<double> y;
        for (const QPointF& p : recebido->points())
            y << p.y();
        QCOMPARE(y, QList<double>({0, 99, 129, 129, 169, 169, 169, 169, 169, 170.5, 170.5}));
        // Five names, the budget's the longest it can be: each drawn whole at the statement's
        // size.
        contas::DadosDoGrafico orcado = g;
        orcado.orcamento = db::kMaiorValor;
        QGraphicsScene cena;
        QChart* disposto = contas::graficoDisposto(orcado, cena, {760, 430});
        QStringList desenhados;
        for (QGraphicsItem* item : cena.items())
            if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible())
                desenhados << texto->toPlainText();
        for (QLegendMarker* m : disposto->legend()->markers())
            QVERIFY2(desenhados.contains(m->label()), qPrintable(m->label()));
        // A period: its payments only, from zero.
        const contas::DadosDoGrafico marco =
            contas::dadosDoGrafico(aberta, dm, QDate(2024, 3, 1), QDate(2024, 3, 31));
        chart.reset(contas::graficoDeCustos(marco));
        QCOMPARE(static_cast<QLineSeries*>(chart->series().last())->points().last().y(), 40.0);

        const qint64 semPagamentos = s.base.obra("000003", "SEM PAGAMENTOS");
        s.base.lanca("materiaisobras", semPagamentos, "2024-01-01", "1", "1");
        aberta.abre(semPagamentos);
        chart.reset(contas::graficoDeCustos(contas::dadosDoGrafico(aberta, dm, {}, {})));
        QCOMPARE(chart->series().size(), 3);
    }
};

TARVENIL_TEST_MAIN(TestOrcamento)
#include "tst_orcamento.moc"
