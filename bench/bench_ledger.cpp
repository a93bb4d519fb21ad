// The ledger at an office's scale: 20,000 clients, 5,000 materials, 200 works and about a
// million entries, one work with 100,000 material and 100,000 service entries. On a display
// (xvfb-run when there is none), each thing a user waits for is measured against the bare
// OO-API fetch of the very statements it runs, with the same parameters, on the same
// attachment: opening the large work on the entries screen until both lists are painted, a
// filter, the next free code of each register, the report's and the statement's first page
// shown in the preview, the summary of every work and the stages' budget; before those, the
// memory the screen holds for the large work against a bare fetcher keeping the same rows.
//
// The machine is noisy, so each comparison runs its two sides interleaved (A B, B A, ...),
// takes the ratio pair by pair and prints the median and the range of those ratios, with its
// target beside it; a table of every figure ends the run.
//
//   make bench                         targets: lists (screen, filter, next code) <= 1.2 x bare;
//                                      documents <= 1.5 x bare; peak while loading < 150 MB;
//                                      memory held <= 1.3 x a bare fetcher keeping the rows
//   TARVENIL_BENCH_SCALE=0.1 make bench  a tenth of the entries, for a quick run
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "accounts/contas.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/prestacao.h"
#include "accounts/relatoriodaprestacao.h"
#include "accounts/resumoobras.h"
#include "accounts/tfprestacao.h"
#include "app/sistema.h"
#include "bench/bruto.h"
#include "bench/medida.h"
#include "bench/preenche.h"
#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/database.h"
#include "entries/lancamentos.h"
#include "entries/tdmlancamentosobras.h"
#include "entries/tflancamentosobras.h"
#include "registers/cadastros.h"
#include "report/tfpreview.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

using bruto::Instrucao;
using bruto::Lote;
using medida::kPares;
using Dm = lancamentos::TdmLancamentosObras;

namespace {

QString milhares(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

// What the program runs, statement by statement, as its data modules write them; the bare side
// runs these through the raw API. The records the engine reads for each operation are compared
// with the program's own (registrosIguais), so a statement left out here shows.
const QDate kAberto1(1, 1, 1), kAberto2(9999, 12, 31);  // an open period's bounds

Instrucao obraPorCodigo(const QString& codigo) {
    return {QStringLiteral("SELECT id, nome, responsavel, fone FROM obras WHERE codigo=:codigo"),
            {{QStringLiteral("codigo"), codigo}}};
}
Instrucao porObra(const QString& sql, qint64 id) {
    return {sql, {{QStringLiteral("idobra"), id}}};
}
Instrucao noPeriodo(const QString& sql, qint64 id) {
    return {sql,
            {{QStringLiteral("idobra"), id},
             {QStringLiteral("inicio"), kAberto1},
             {QStringLiteral("fim"), kAberto2}}};
}
const QString kEtapas = QStringLiteral(
    "SELECT id, idobra, ordem, nome, orcamento, inicio, fim, rdb$record_version AS versao "
    "FROM etapas WHERE idobra = :idobra ORDER BY ordem, id");
const QString kPagamentosDaLista = QStringLiteral(
    "SELECT id, data, valor, obs FROM pagamentos WHERE idobra = :idobra "
    "ORDER BY data, id");
const QString kPagamentosDoPeriodo = QStringLiteral(
    "SELECT data, valor, obs FROM pagamentos WHERE idobra = :idobra "
    "AND data BETWEEN :inicio AND :fim ORDER BY data, id");
const QString kCliente = QStringLiteral(
    "SELECT c.codigo, c.nome FROM obras o LEFT OUTER JOIN clientes c ON(o.idcli=c.id) "
    "WHERE o.id=:idobra");
const QString kOrcamento = QStringLiteral("SELECT orcamento FROM obras WHERE id = :idobra");

// The lists reloaded with what hangs on them: the stages and the payments (what the client paid).
Lote recarga(qint64 id) {
    return {porObra(Dm::sqlDaLista(lancamentos::Tipo::Materiais), id),
            porObra(Dm::sqlDaLista(lancamentos::Tipo::Servicos), id), porObra(kEtapas, id),
            porObra(kPagamentosDaLista, id)};
}

// A work's code left on the entries screen: the work by its code, then by its id, then the
// lists, its stages and its payments.
Lote abertura(const QString& codigo, qint64 id) {
    Lote l = {obraPorCodigo(codigo),
              {QStringLiteral("SELECT codigo, nome, responsavel, fone FROM obras WHERE id=:id"),
               {{QStringLiteral("id"), id}}}};
    for (Instrucao& i : recarga(id))
        l.push_back(std::move(i));
    return l;
}

// The statement of a whole work: the company's header lines and the client, the sums of the
// period, the fee and the budget, the payments, and the chart's months, budget and payments.
Lote prestacao(qint64 id) {
    Lote l = {{QStringLiteral("SELECT * FROM cabec")}, porObra(kCliente, id)};
    for (const char* t : {"materiaisobras", "servicosobras"})
        l.push_back(noPeriodo(QStringLiteral("SELECT %1 FROM %2 WHERE idobra = :idobra AND "
                                             "data BETWEEN :inicio AND :fim")
                                  .arg(contas::kSomaDosLancamentos, QLatin1String(t)),
                              id));
    l.push_back(noPeriodo(QStringLiteral("SELECT SUM(valor) FROM pagamentos WHERE idobra = "
                                         ":idobra AND data BETWEEN :inicio AND :fim"),
                          id));
    l.push_back(
        porObra(QStringLiteral("SELECT taxaadm, orcamento FROM obras WHERE id = :idobra"), id));
    l.push_back(noPeriodo(kPagamentosDoPeriodo, id));
    for (const char* t : {"materiaisobras", "servicosobras"})
        l.push_back(noPeriodo(
            QStringLiteral("SELECT EXTRACT(YEAR FROM data), EXTRACT(MONTH FROM data), %2 FROM %1 "
                           "WHERE idobra = :idobra AND data BETWEEN :inicio AND :fim GROUP BY 1, 2")
                .arg(QLatin1String(t), contas::kSomaDosLancamentos),
            id));
    l.push_back(porObra(kOrcamento, id));
    l.push_back(noPeriodo(kPagamentosDoPeriodo, id));
    return l;
}

// The summary of every work: the entries' sums by work, the payments by work, the works.
Lote resumo() {
    Lote l;
    for (const char* t : {"materiaisobras", "servicosobras"})
        l.push_back({QStringLiteral("SELECT idobra, MAX(data), %1 FROM %2 GROUP BY idobra")
                         .arg(contas::kSomaDosLancamentos, QLatin1String(t))});
    l.push_back(
        {QStringLiteral("SELECT idobra, MAX(data), SUM(valor) FROM pagamentos GROUP BY idobra")});
    l.push_back(
        {QStringLiteral("SELECT o.id, o.codigo, o.nome, c.nome, o.taxaadm, o.orcamento "
                        "FROM obras o LEFT OUTER JOIN clientes c ON c.id = o.idcli "
                        "ORDER BY o.codigo, o.id")});
    return l;
}

// The stages' budget of a work over its whole life: its stages, the entries' sums by stage and
// month, the work's budget, the payments.
Lote orcamentoDasEtapas(qint64 id) {
    Lote l = {porObra(kEtapas, id)};
    for (const char* t : {"materiaisobras", "servicosobras"})
        l.push_back(noPeriodo(
            QStringLiteral("SELECT idetapa, EXTRACT(YEAR FROM data), EXTRACT(MONTH FROM data), %1 "
                           "FROM %2 WHERE idobra = :idobra AND data BETWEEN :inicio AND :fim "
                           "GROUP BY 1, 2, 3")
                .arg(contas::kSomaDosLancamentos, QLatin1String(t)),
            id));
    l.push_back(porObra(kOrcamento, id));
    l.push_back(noPeriodo(kPagamentosDoPeriodo, id));
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    // On the display given, or on none (offscreen) when there is none: `make bench` gives it
    // one of its own (xvfb-run) when none is set.
    const bool semTela =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && semTela)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer relogio;
    relogio.start();
    QTextStream out(stdout);
    medida::Relatorio rel(out);
    const preenche::Tamanho tamanho = preenche::tamanhoPedido();
    out << QStringLiteral("platform %1%2; %3 pairs per comparison%4\n")
               .arg(QGuiApplication::platformName(),
                    QGuiApplication::platformName() == u"offscreen"
                        ? QStringLiteral(" (no display: painting is not on a screen)")
                        : QStringLiteral(" (display %1)").arg(qEnvironmentVariable("DISPLAY")))
               .arg(kPares)
               .arg(tamanho.escala < 1 ? QStringLiteral("; TARVENIL_BENCH_SCALE=%1: NOT the "
                                                        "full size")
                                             .arg(tamanho.escala)
                                       : QString());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    const QString lib = db::ClientLibrary::systemLibrary();
    db::createDatabase(lib, path, QStringLiteral("SYSDBA"), {});
    db::Connection c;
    c.setClientLibrary(lib);
    for (const QString& p :
         {QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Database=") + path,
          QStringLiteral("ServerCharSet=WIN1252"), QStringLiteral("SQLDialect=3"),
          QStringLiteral("Interbase TransIsolation=ReadCommited")})
        c.addParam(p);

    out << QStringLiteral(
               "filling the office: %1 clients, %2 providers, %3 materials, %4 "
               "services, %5 works, %6 entries...")
               .arg(milhares(tamanho.clientes), milhares(tamanho.prestadores),
                    milhares(tamanho.materiais), milhares(tamanho.servicos),
                    milhares(tamanho.obras), milhares(tamanho.lancamentos()))
        << Qt::flush;
    const double enchendo = medida::ms([&] { preenche::preenche(c, tamanho); });
    out << QStringLiteral(" %1 s\n").arg(enchendo / 1000, 0, 'f', 0) << Qt::flush;
    bruto::solta(c);
    c.close();

    medida::MostraEFecha host;
    ui::installModalHost(&host);
    app::Sistema sistema(c);
    registros::Cadastros& cadastros = sistema.cadastros;
    utilitarios::TdmCabec& cabec = *sistema.utilitarios.dmCabec;
    lancamentos::Lancamentos& entries = sistema.lancamentos;
    contas::Contas& accounts = sistema.contas;
    lancamentos::ObraAberta& aberta = *entries.aberta;
    lancamentos::TfLancamentosObras& tela = *entries.fLancamentosObras;
    auto* edCodObra = tela.findChild<ui::TEditK*>(QStringLiteral("edCodObra"));
    auto* lbTotal = tela.findChild<ui::TLabelK*>(QStringLiteral("lbTotal"));
    auto* lbTotalMateriais = tela.findChild<ui::TLabelK*>(QStringLiteral("lbTotalMateriais"));
    QWidget* gradeMateriais =
        tela.findChild<ui::TDBGrid*>(QStringLiteral("DBGridMateriais"))->viewport();
    QWidget* gradeServicos =
        tela.findChild<ui::TDBGrid*>(QStringLiteral("DBGridServicos"))->viewport();
    medida::Pintura pintura;
    bool pintou = true;
    // The screen as the user has it: shown, and painted before anything is measured.
    tela.resize(1024, 720);
    pintura.arma({gradeMateriais, gradeServicos});
    tela.show();
    pintou = pintura.espera() && pintou;
    // A code typed and left, until both lists are on the screen.
    const auto carrega = [&](const QString& codigo) {
        pintura.arma({gradeMateriais, gradeServicos});
        edCodObra->setText(codigo);
        tela.edCodObraExit();
        pintou = pintura.espera() && pintou;
    };
    // The engine reads as many records for the program's operation as for the bare statements
    // that stand for it; printed under each comparison, run after it (both sides warm).
    const auto registrosIguais = [&](const std::function<void()>& programa, const Lote& lote) {
        const qint64 antes = bruto::registrosLidos(c);
        programa();
        const qint64 meio = bruto::registrosLidos(c);
        bruto::busca(c, lote);
        const qint64 depois = bruto::registrosLidos(c);
        const qint64 p = meio - antes, b = depois - meio;
        rel.nota(QStringLiteral("records read by the engine: %1 for the program, %2 for the bare "
                                "statements (%3)")
                     .arg(milhares(p), milhares(b),
                          p == b ? QStringLiteral("the same statements")
                                 : QStringLiteral("NOT the same statements")));
        return p == b;
    };
    bool mesmos = true;  // every bare side runs what the program runs

    const QString grande = QStringLiteral("000001");
    const Lote abreGrande = abertura(grande, 1);
    const QString tamanhoGrande = QStringLiteral("%1 + %1 entries").arg(milhares(tamanho.grande));

    // Memory, first: the peak while the large work is opened and painted, and what its lists
    // hold (the screen with the large work, less the screen with an empty one) against a bare
    // fetcher that keeps the same rows packed in one arena.
    carrega(grande);
    carrega(QStringLiteral("000003"));  // no entries
    medida::devolveMemoria();
    double base = medida::mb("VmRSS:");
    bruto::Guardadas guardadas;
    bruto::busca(c, abreGrande, &guardadas);
    const double bareGuarda = medida::mb("VmRSS:") - base;
    const double arena = double(guardadas.bytes.size() + guardadas.inicio.size() * 4) / 1048576;
    guardadas.limpa();
    medida::devolveMemoria();
    base = medida::mb("VmRSS:");
    medida::zeraPico();
    carrega(grande);
    const double pico = medida::mb("VmHWM:");
    const double comListas = medida::mb("VmRSS:");
    carrega(QStringLiteral("000003"));
    medida::devolveMemoria();
    const double semListas = medida::mb("VmRSS:");
    rel.figura(QStringLiteral("memory: peak while opening the large work"), pico,
               QStringLiteral("MB"), 150,
               QStringLiteral("%1 MB resident with it open").arg(comListas, 0, 'f', 1));
    rel.figura(QStringLiteral("memory: held for the large work / bare keeper"),
               (comListas - base) / bareGuarda, QStringLiteral("x"), 1.3,
               QStringLiteral("%1 MB against %2 MB (its arena %3 MB); %4 MB once an empty work "
                              "took its place")
                   .arg(comListas - base, 0, 'f', 1)
                   .arg(bareGuarda, 0, 'f', 1)
                   .arg(arena, 0, 'f', 1)
                   .arg(semListas, 0, 'f', 1));

    // Opening the large work: its code left, the lists loaded and totalled, both painted.
    const auto bareAbertura = [&] { bruto::busca(c, abreGrande); };
    bareAbertura();
    carrega(grande);
    rel.razao(QStringLiteral("opening a work of %1, painted").arg(tamanhoGrande),
              QStringLiteral("bare statements"),
              medida::compara(kPares, bareAbertura, [&] { carrega(grande); }), 1.2);
    mesmos = registrosIguais([&] { carrega(grande); }, abreGrande) && mesmos;
    // The screen's rule: each list's exact sum rounded once to the cent, then the two added.
    db::Numeric somaBruta{0, -2};
    for (lancamentos::Tipo t : {lancamentos::Tipo::Materiais, lancamentos::Tipo::Servicos})
        somaBruta +=
            db::SomaExata(db::Numeric{bruto::soma(c, porObra(Dm::sqlDaLista(t), 1), 5), -5})
                .arredondada(2);
    const QString esperado = ptbr::formatCurrency(somaBruta);
    const bool total = lbTotal->text().endsWith(u':' + esperado);
    rel.nota(QStringLiteral("%1: %2").arg(lbTotal->text(),
                                          total ? QStringLiteral("the same as the bare rows'")
                                                : QStringLiteral("DIFFERENT from ") + esperado));

    // A filter by period on the material list: both lists read again, the material rows of
    // three years kept, totalled, painted; against the bare statements it runs.
    lancamentos::Filtro filtro;
    filtro.dataInicial = QStringLiteral("01/01/2018");
    filtro.dataFinal = QStringLiteral("31/12/2020");
    const auto filtra = [&] {
        pintura.arma({gradeMateriais, gradeServicos});
        aberta.filtra(lancamentos::Tipo::Materiais, filtro);
        pintou = pintura.espera() && pintou;
    };
    const Lote recargaGrande = recarga(1);
    const auto bareRecarga = [&] { bruto::busca(c, recargaGrande); };
    rel.razao(QStringLiteral("a filter by period on the large work's materials"),
              QStringLiteral("bare statements"), medida::compara(kPares, bareRecarga, filtra), 1.2);
    mesmos = registrosIguais(filtra, recargaGrande) && mesmos;
    rel.nota(QStringLiteral("%1 of %2 material entries shown, %3")
                 .arg(milhares(entries.dm->cdsMateriais.rowCount()), milhares(tamanho.grande),
                      lbTotalMateriais->text()));
    pintura.arma({gradeMateriais, gradeServicos});
    aberta.desfiltra(lancamentos::Tipo::Materiais);
    pintou = pintura.espera() && pintou;

    // The next free code each register's editor proposes for a new record, against its bare
    // statement; twenty proposals a side per pair (one is a fraction of a millisecond).
    struct Registro {
        const char* nome;
        registros::TfDadosRegistro* editor;
        Instrucao sql;
    };
    const Registro registros[] = {
        {"client",
         cadastros.fDadosCli.get(),
         {QStringLiteral("SELECT MAX(codigo) AS maior FROM clientes")}},
        {"provider",
         cadastros.fDadosPrestadores.get(),
         {QStringLiteral("SELECT MAX(codigo) AS maior FROM prestadores")}},
        {"material",
         cadastros.fDadosMateriais.get(),
         {QStringLiteral("SELECT FIRST 1 codigo FROM materiais ORDER BY id DESC")}},
        {"service",
         cadastros.fDadosServicos.get(),
         {QStringLiteral("SELECT MAX(codigo) AS maior FROM servicos")}},
        {"work",
         cadastros.fDadosObras.get(),
         {QStringLiteral("SELECT MAX(codigo) AS maior FROM obras")}},
    };
    for (const Registro& r : registros) {
        const auto programa = [&] {
            for (int i = 0; i < 20; ++i)
                r.editor->NovoCodigo();
        };
        const auto bare = [&] {
            for (int i = 0; i < 20; ++i)
                bruto::busca(c, r.sql);
        };
        rel.razao(QStringLiteral("next free code: %1 (x20)").arg(QLatin1String(r.nome)),
                  QStringLiteral("bare statement"), medida::compara(kPares, bare, programa), 1.2);
        mesmos = registrosIguais([&] { r.editor->NovoCodigo(); }, {r.sql}) && mesmos;
    }
    rel.nota(QStringLiteral("proposed: client %1, provider %2, service %3, work %4")
                 .arg(cadastros.fDadosCli->edit(QStringLiteral("edCodigo"))->text(),
                      cadastros.fDadosPrestadores->edit(QStringLiteral("edCodigo"))->text(),
                      cadastros.fDadosServicos->edit(QStringLiteral("edCodigo"))->text(),
                      cadastros.fDadosObras->edit(QStringLiteral("edCodigo"))->text()));

    // The report of the large work as the user asks for it: laid out, the preview shown, its
    // first page painted. It prints the rows the screen holds, so its bare side fetches them,
    // with the header's two statements.
    int paginas = 0;
    host.pintado = [&](QDialog& d) {
        if (auto* p = qobject_cast<relatorio::TfPreview*>(&d); p && p->documento())
            paginas = p->documento()->numeroDePaginas();
        return d.findChild<QScrollArea*>()->widget();
    };
    const Lote relatorioGrande = {{QStringLiteral("SELECT * FROM cabec")},
                                  porObra(kCliente, 1),
                                  porObra(Dm::sqlDaLista(lancamentos::Tipo::Materiais), 1),
                                  porObra(Dm::sqlDaLista(lancamentos::Tipo::Servicos), 1)};
    const auto imprime = [&] { tela.btnImprimirClick(); };
    rel.razao(QStringLiteral("the report of %1, first page shown").arg(tamanhoGrande),
              QStringLiteral("bare fetch of its rows"),
              medida::compara(
                  kPares, [&] { bruto::busca(c, relatorioGrande); }, imprime),
              1.5);
    rel.nota(
        QStringLiteral("%1 pages, laid out from the rows the screen holds").arg(milhares(paginas)));

    // The statement of the large work over its whole life, from its screen: the sums, the
    // payments, the chart drawn, laid out, the preview's first page painted.
    contas::TfPrestacaoDeContas& telaPrestacao = *accounts.fPrestacaoDeContas;
    const Lote prestacaoGrande = prestacao(1);
    const auto mostraPrestacao = [&] { telaPrestacao.btnVisualizarClick(); };
    rel.razao(QStringLiteral("the statement of the large work, first page shown"),
              QStringLiteral("bare statements"),
              medida::compara(
                  kPares, [&] { bruto::busca(c, prestacaoGrande); }, mostraPrestacao),
              1.5);
    mesmos = registrosIguais(mostraPrestacao, prestacaoGrande) && mesmos;
    const auto figuras =
        contas::dadosDaPrestacao(aberta, *accounts.dmPagamentos, cabec.linhas(), {}, {});
    rel.nota(QStringLiteral("costs %1, fee %2, paid %3, balance %4; %5 chart months")
                 .arg(ptbr::formatCurrency(figuras.valores.custos),
                      ptbr::formatCurrency(figuras.valores.taxa),
                      ptbr::formatCurrency(figuras.valores.pago),
                      ptbr::formatCurrency(figuras.valores.saldo))
                 .arg(contas::custosPorMes(c, 1, {}, {}).size()));

    // The summary of every work: its four statements, summed by work, with fees and balances.
    contas::TdmResumoObras& dmResumo = *accounts.dmResumoObras;
    std::vector<contas::ResumoDaObra> obras;
    const Lote loteResumo = resumo();
    rel.razao(QStringLiteral("the summary of %1 works").arg(tamanho.obras),
              QStringLiteral("bare statements"),
              medida::compara(
                  kPares, [&] { bruto::busca(c, loteResumo); }, [&] { obras = dmResumo.obras(); }),
              1.5);
    mesmos = registrosIguais([&] { obras = dmResumo.obras(); }, loteResumo) && mesmos;
    db::Numeric custos{0, -2};
    for (const contas::ResumoDaObra& o : obras)
        custos += o.valores.custos;
    const auto obraGrande = std::find_if(obras.begin(), obras.end(),
                                         [](const contas::ResumoDaObra& o) { return o.id == 1; });
    const bool resumoConfere = obraGrande != obras.end() &&
                               obraGrande->valores.custos == figuras.valores.custos &&
                               obraGrande->valores.saldo == figuras.valores.saldo;
    rel.nota(QStringLiteral("all works' costs %1; the large work's %2 (%3)")
                 .arg(ptbr::formatCurrency(custos),
                      obraGrande != obras.end() ? ptbr::formatCurrency(obraGrande->valores.custos)
                                                : QStringLiteral("-"),
                      resumoConfere ? QStringLiteral("the same as its statement")
                                    : QStringLiteral("DIFFERENT from its statement")));

    // The stages' budget of the large work over its ten years: nine stages and "Sem etapa",
    // the curve of 120 months.
    contas::OrcamentoPorEtapas etapas;
    const Lote loteEtapas = orcamentoDasEtapas(1);
    const auto orca = [&] { etapas = contas::orcamentoPorEtapas(c, 1, QDate(), QDate()); };
    rel.razao(QStringLiteral("the stages' budget of the large work"),
              QStringLiteral("bare statements"),
              medida::compara(
                  kPares, [&] { bruto::busca(c, loteEtapas); }, orca),
              1.5);
    mesmos = registrosIguais(orca, loteEtapas) && mesmos;
    const bool etapasConferem = etapas.materiais == figuras.valores.materiais &&
                                etapas.servicos == figuras.valores.servicos;
    rel.nota(QStringLiteral("%1 lines, %2 months; spent %3 (%4)")
                 .arg(etapas.etapas.size())
                 .arg(etapas.curva.size())
                 .arg(ptbr::formatCurrency(etapas.gasto),
                      etapasConferem ? QStringLiteral("the same as its statement")
                                     : QStringLiteral("DIFFERENT from its statement")));

    if (!pintou || !host.pintou)
        out << "SOME SCREEN WAS NOT PAINTED within 20 s: its figures count no painting\n";
    if (!mesmos)
        out << "SOME BARE SIDE DOES NOT RUN WHAT THE PROGRAM RUNS (records read differ)\n";
    rel.tabela();
    out << QStringLiteral("%1 s in all (%2 s filling), %3 s of processor time in this process\n")
               .arg(relogio.elapsed() / 1000)
               .arg(enchendo / 1000, 0, 'f', 0)
               .arg(medida::cpu(), 0, 'f', 0);
    return total && resumoConfere && etapasConferem && pintou && host.pintou && mesmos ? 0 : 1;
}
