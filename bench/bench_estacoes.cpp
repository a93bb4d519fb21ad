// Ten stations on one real Firebird server (scripts/fbserver.sh, 127.0.0.1, a free port), each
// a process of this program with one server connection, saving at the same moment:
//
//  - the program's save: the service entry dialog's "Gravar" as the user presses it (the code
//    of the service, of the provider and a stage filled in), with its message;
//  - the bare save: INSERT + COMMIT of the same row through the raw OO API, prepared once;
//  - for reference, what the dialog asks of the data module without the dialog: the insert
//    that finds its work, stage, service and provider itself, in a transaction.
//
// The sides run in interleaved rounds (50 saves per station, A B C, then C B A...), so all meet
// the same server and the same table. Every save's time is collected from every
// station; the median and p95 of each side, their ratio and each side's throughput are
// printed. Every row carries its station and sequence number and must be stored exactly once.
// Last, the ten stations register 50 new services each at once through the register's data
// module (the proposed code, renumbered when another station took it): refusals, the longest
// save and no code twice.
//
//   make bench    target: program's median save <= 1.5 x the bare one (printed, not enforced);
//   bench_estacoes N runs N stations instead of ten
//                 exits non-zero when a row is missing or stored twice, or a code is taken twice
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/dmconexao.h"
#include "app/settings.h"
#include "app/sistema.h"
#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/fbapi.h"
#include "entries/lancamentos.h"
#include "entries/tflancamento.h"
#include "entries/tflancamentosobras.h"
#include "registers/cadastros.h"
#include "registers/common/codigo.h"
#include "registers/servicos/servicos.h"
#include "ui/editk.h"
#include "ui/messages.h"

using namespace Firebird;

namespace {

int kEstacoes = 10;  // `bench_estacoes N` runs N stations instead
constexpr int kRodadas = 10;
constexpr int kPorRodada = 50;  // saves per station and round, per side
constexpr int kCadastros = 50;  // new services per station
constexpr double kMeta = 1.5;

const QString kServidor = QStringLiteral(TARVENIL_SOURCE_DIR "/scripts/fbserver.sh");

// Messages are counted, never shown: the last one tells how a save ended.
class Mensagens : public ui::MessageService {
  public:
    QString ultima;
    bool show(ui::MessageKind, const QString&, const QString& text, const QString&) override {
        ultima = text;
        return true;
    }
    void showWait(const QString&, const QString&) override {}
    void hideWait() override {}
};

// The bare save: one prepared INSERT, run in a transaction of its own and committed.
class InsercaoBruta {
  public:
    InsercaoBruta(db::Connection& c, qint64 obra, qint64 servico, qint64 prestador, qint64 etapa)
        : master_(c.master()), att_(c.attachment()), status_(master_->getStatus()), st_(status_) {
        const QByteArray sql =
            QStringLiteral(
                "INSERT INTO servicosobras (idobra, data, idservico, quant, valor, obs, "
                "idprestador, idetapa) VALUES (%1, DATE '2026-03-10', %2, 1.000, 12.50, ?, %3, "
                "%4)")
                .arg(obra)
                .arg(servico)
                .arg(prestador)
                .arg(etapa)
                .toLatin1();
        ITransaction* tra = att_->startTransaction(&st_, 0, nullptr);
        check();
        stmt_ = att_->prepare(&st_, tra, 0, sql.constData(), 3, 0);
        check();
        tra->commit(&st_);
        check();
        meta_ = stmt_->getInputMetadata(&st_);
        check();
        buffer_.resize(meta_->getMessageLength(&st_));
        check();
        offset_ = meta_->getOffset(&st_, 0);
        nullOffset_ = meta_->getNullOffset(&st_, 0);
        check();
    }
    ~InsercaoBruta() {
        meta_->release();
        stmt_->free(&st_);
        status_->dispose();
    }
    void grava(const QByteArray& obs) {
        short n = short(obs.size());
        std::memcpy(buffer_.data() + offset_, &n, sizeof n);
        std::memcpy(buffer_.data() + offset_ + sizeof n, obs.constData(), size_t(n));
        const short notNull = 0;
        std::memcpy(buffer_.data() + nullOffset_, &notNull, sizeof notNull);
        ITransaction* tra = att_->startTransaction(&st_, 0, nullptr);
        check();
        stmt_->execute(&st_, tra, meta_, buffer_.data(), nullptr, nullptr);
        check();
        tra->commit(&st_);
        check();
    }

  private:
    void check() {
        if (st_.getState() & IStatus::STATE_ERRORS) {
            char text[1024];
            master_->getUtilInterface()->formatStatus(text, sizeof text, &st_);
            throw db::DbError(QString::fromLocal8Bit(text));
        }
    }
    IMaster* master_;
    IAttachment* att_;
    IStatus* status_;
    CheckStatusWrapper st_;
    IStatement* stmt_ = nullptr;
    IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned char> buffer_;
    unsigned offset_ = 0, nullOffset_ = 0;
};

qint64 umId(db::Connection& c, const QString& sql) {
    return c.query(sql).integer(0, 0);
}

// One station: connects, opens the entries screen on the work and the service entry dialog,
// says "pronta" and then does what each line of its standard input asks, answering with the
// time of each save in microseconds.
int estacao(int numero, const QString& pasta) {
    std::string senha;
    std::getline(std::cin, senha);
    Mensagens mensagens;
    ui::installMessageService(&mensagens);
    app::Settings settings;
    settings.databasePassword = QString::fromStdString(senha);
    app::TdmConexao conexao(settings);
    conexao.configureServer(pasta);
    db::Connection& c = conexao.SQLCTarvenil;
    QTextStream out(stdout);

    app::Sistema sistema(c);
    lancamentos::TfLancamentosObras& tela = *sistema.lancamentos.fLancamentosObras;
    tela.show();
    tela.findChild<ui::TEditK*>(QStringLiteral("edCodObra"))->setText(QStringLiteral("000001"));
    tela.edCodObraExit();
    lancamentos::TfServicosObras& dialogo = *sistema.lancamentos.fServicosObras;
    dialogo.operacao = registros::Operacao::Novo;
    dialogo.show();
    QCoreApplication::processEvents();
    const auto campo = [&](const char* nome) {
        return dialogo.findChild<ui::TEditK*>(QString::fromLatin1(nome));
    };
    const qint64 etapa = umId(c, QStringLiteral("SELECT id FROM etapas"));
    auto* cbEtapa = dialogo.findChild<QComboBox*>(QStringLiteral("cbEtapa"));
    cbEtapa->setCurrentIndex(cbEtapa->findData(etapa));
    const qint64 obra = umId(c, QStringLiteral("SELECT id FROM obras"));
    InsercaoBruta bruta(c, obra,
                        umId(c, QStringLiteral("SELECT id FROM servicos")),
                        umId(c, QStringLiteral("SELECT id FROM prestadores")), etapa);
    out << "pronta" << Qt::endl;

    int seqPrograma = 0, seqModulo = 0, seqBruto = 0, falhas = 0;
    std::string linha;
    while (std::getline(std::cin, linha)) {
        const QStringList pedido = QString::fromStdString(linha).split(u' ');
        const int n = pedido.value(1).toInt();
        QStringList tempos;
        QElapsedTimer t;
        if (pedido.at(0) == u"P") {
            for (int i = 0; i < n; ++i) {
                campo("edCodServico")->setText(QStringLiteral("000001"));
                campo("edCodigoPrestador")->setText(QStringLiteral("000001"));
                campo("edVUnitario")->setValor(db::Numeric{1250, -2});
                campo("edQuantidade")->setValor(db::Numeric{1000, -3});
                campo("edObs")->setText(QStringLiteral("P %1 %2").arg(numero).arg(++seqPrograma));
                mensagens.ultima.clear();
                t.start();
                dialogo.btnGravarClick();
                tempos << QString::number(t.nsecsElapsed() / 1000);
                if (mensagens.ultima != u"Serviço lançado com sucesso.") {
                    ++falhas;
                    std::cerr << "estação " << numero << ": "
                              << mensagens.ultima.toStdString() << std::endl;
                }
            }
        } else if (pedido.at(0) == u"D") {
            // What the dialog's save asks of the data module, without the dialog.
            lancamentos::TdmLancamentosObras& dm = *sistema.lancamentos.dm;
            for (int i = 0; i < n; ++i) {
                t.start();
                db::Transaction tr(c);
                lancamentos::Lancamento l;
                l.idObra = obra;
                l.codigo = QStringLiteral("000001");
                l.codigoPrestador = QStringLiteral("000001");
                l.idEtapa = etapa;
                l.data = QDate::currentDate();
                l.quant = db::Numeric{1000, -3};
                l.valor = db::Numeric{1250, -2};
                l.obs = QStringLiteral("D %1 %2").arg(numero).arg(++seqModulo);
                if (!dm.insere(lancamentos::Tipo::Servicos, l))
                    ++falhas;
                tr.commit();
                tempos << QString::number(t.nsecsElapsed() / 1000);
            }
        } else if (pedido.at(0) == u"B") {
            for (int i = 0; i < n; ++i) {
                const QByteArray obs = QStringLiteral("B %1 %2").arg(numero).arg(++seqBruto).toLatin1();
                t.start();
                try {
                    bruta.grava(obs);
                } catch (const db::DbError& e) {
                    ++falhas;
                    std::cerr << "estação " << numero << ": " << e.message().toStdString()
                              << std::endl;
                }
                tempos << QString::number(t.nsecsElapsed() / 1000);
            }
        } else if (pedido.at(0) == u"R") {
            // New services as the register's editor saves them: the code it proposes, which
            // the data module renumbers when another station took it meanwhile.
            registros::TdmRegistro& dm = *sistema.cadastros.dmServicos;
            QStringList recusados;  // the numbers of the refused saves
            for (int i = 1; i <= n; ++i) {
                t.start();
                try {
                    dm.insere({{QStringLiteral("codigo"), registros::proximoCodigo(dm.maiorCodigo())},
                               {QStringLiteral("descricao"),
                                QStringLiteral("SERVICO %1 %2").arg(numero).arg(i)},
                               {QStringLiteral("valor"), QVariant::fromValue(db::Numeric{100, -2})},
                               {QStringLiteral("unidade"), QStringLiteral("UN")},
                               {QStringLiteral("obs"), QString()},
                               {QStringLiteral("ai"), QStringLiteral("A")},
                               {QStringLiteral("mi"), QString()}},
                              true);
                } catch (const db::DbError& e) {
                    recusados << QString::number(i);
                    std::cerr << "estação " << numero << ": SERVICO " << numero << ' ' << i
                              << " recusado: " << e.message().section(u'\n', 0, 0).toStdString()
                              << std::endl;
                }
                tempos << QString::number(t.nsecsElapsed() / 1000);
            }
            tempos.prepend(recusados.isEmpty() ? u"-"_qs : recusados.join(u','));
        } else {
            break;
        }
        out << "feito " << falhas << ' ' << tempos.join(u' ') << Qt::endl;
    }
    dialogo.close();
    return 0;
}

// ---- the coordinator ----

struct Servidor {
    QString pasta;  // the server's own folder
    QString porta, senha;
    bool iniciado = false;
    ~Servidor() {
        if (iniciado)
            QProcess::execute(kServidor, {QStringLiteral("stop"), pasta});
    }
};

struct Lado {
    QString nome;
    char pedido;
    std::vector<double> tempos;  // ms, every save of every station
    double segundos = 0;         // wall time of its rounds, signal to last station done
};

double percentil(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Sends `pedido` to every station at once and reads back each one's answer: the failures so
// far, then the figures.
std::vector<QStringList> rodada(std::vector<std::unique_ptr<QProcess>>& estacoes,
                                const QByteArray& pedido, bool& ok) {
    for (auto& p : estacoes)
        p->write(pedido);
    for (auto& p : estacoes)
        p->waitForBytesWritten(5000);
    std::vector<QStringList> respostas;
    for (auto& p : estacoes) {
        QByteArray linha;
        while (!p->canReadLine()) {
            if (!p->waitForReadyRead(120000)) {
                std::cerr << "uma estação não respondeu" << std::endl;
                ok = false;
                return respostas;
            }
        }
        linha = p->readLine().trimmed();
        QStringList partes = QString::fromLatin1(linha).split(u' ');
        if (partes.value(0) != u"feito") {
            ok = false;
            return respostas;
        }
        if (partes.value(1).toInt() != 0)
            ok = false;
        respostas.push_back(partes.mid(2));
    }
    return respostas;
}

int coordenador() {
    QTextStream out(stdout);
    QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/bench-estacoes-XXXXXX"));
    Servidor servidor;
    servidor.pasta = raiz.filePath(QStringLiteral("servidor"));
    {
        QTcpServer sonda;
        if (!sonda.listen(QHostAddress::LocalHost, 0))
            return 2;
        servidor.porta = QString::number(sonda.serverPort());
    }
    QProcess inicio;
    inicio.start(kServidor, {QStringLiteral("start"), servidor.pasta, servidor.porta});
    if (!inicio.waitForFinished(60000) || inicio.exitCode() != 0) {
        std::cerr << inicio.readAllStandardError().constData();
        return 2;
    }
    servidor.iniciado = true;
    servidor.senha = QString::fromUtf8(inicio.readAllStandardOutput()).trimmed();
    QDir(raiz.path()).mkdir(QStringLiteral("dados"));
    const QString pasta = QStringLiteral("127.0.0.1/") + servidor.porta + u':' +
                          raiz.filePath(QStringLiteral("dados"));
    out << "server on 127.0.0.1:" << servidor.porta << "; " << kEstacoes << " stations" << Qt::endl;

    app::Settings settings;
    settings.databasePassword = servidor.senha;
    app::TdmConexao conexao(settings);
    try {
        db::createDatabase(db::ClientLibrary::systemLibrary(), pasta + QStringLiteral("/Tarvenil.fdb"),
                           QStringLiteral("SYSDBA"), servidor.senha);
        conexao.configureServer(pasta);
        db::Connection& c = conexao.SQLCTarvenil;
        c.execute(QStringLiteral("INSERT INTO obras (codigo, nome) VALUES ('000001', 'EDIFICIO')"));
        c.execute(QStringLiteral(
            "INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES ('000001', "
            "'ALVENARIA', 'M2', 12.5, 'A')"));
        c.execute(QStringLiteral(
            "INSERT INTO prestadores (codigo, nome, ai) VALUES ('000001', 'JOAO', 'A')"));
        c.execute(QStringLiteral(
            "INSERT INTO etapas (idobra, ordem, nome) SELECT id, 1, 'FUNDACAO' FROM obras"));
    } catch (const db::DbError& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 2;
    }

    std::vector<std::unique_ptr<QProcess>> estacoes;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int i = 1; i <= kEstacoes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setReadChannel(QProcess::StandardOutput);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--estacao"), QString::number(i), pasta});
        p->write(servidor.senha.toUtf8() + '\n');
        estacoes.push_back(std::move(p));
    }
    bool ok = true;
    for (auto& p : estacoes) {
        while (ok && !p->canReadLine())
            ok = p->waitForReadyRead(120000);
        if (!ok || p->readLine().trimmed() != "pronta") {
            std::cerr << "uma estação não ficou pronta" << std::endl;
            ok = false;
            break;
        }
    }

    Lado programa{QStringLiteral("program's save (entry dialog, one insert finding its parts)"), 'P',
                  {}, 0};
    Lado bruto{QStringLiteral("bare INSERT + COMMIT (raw OO API, prepared once)"), 'B', {}, 0};
    Lado modulo{QStringLiteral("the data module's insert in a transaction (no dialog)"),
                'D', {}, 0};
    for (int r = 0; ok && r < kRodadas; ++r) {
        for (Lado* lado : r % 2 == 0 ? std::vector<Lado*>{&programa, &bruto, &modulo}
                                     : std::vector<Lado*>{&modulo, &bruto, &programa}) {
            QElapsedTimer relogio;
            relogio.start();
            const auto respostas =
                rodada(estacoes, QByteArray(1, lado->pedido) + ' ' + QByteArray::number(kPorRodada) + '\n', ok);
            lado->segundos += double(relogio.nsecsElapsed()) / 1e9;
            for (const QStringList& tempos : respostas)
                for (const QString& t : tempos)
                    lado->tempos.push_back(t.toDouble() / 1000.0);
        }
    }

    // New register codes, all stations at once.
    int recusados = 0;
    QStringList descricoesRecusadas;
    double maisLongo = 0;
    if (ok) {
        const auto respostas = rodada(estacoes, "R " + QByteArray::number(kCadastros) + '\n', ok);
        for (size_t estacao = 1; estacao <= respostas.size(); ++estacao) {
            const QStringList& resposta = respostas[estacao - 1];
            for (const QString& i : resposta.value(0).split(u',', Qt::SkipEmptyParts))
                if (i != u"-") {
                    ++recusados;
                    descricoesRecusadas << QStringLiteral("SERVICO %1 %2").arg(estacao).arg(i);
                }
            for (const QString& t : resposta.mid(1))
                maisLongo = std::max(maisLongo, t.toDouble() / 1000.0);
        }
    }
    for (auto& p : estacoes) {
        p->write("fim\n");
        p->closeWriteChannel();
    }
    for (auto& p : estacoes)
        if (!p->waitForFinished(30000))
            p->kill();

    // What the server holds: each station's rows, each sequence number once.
    db::Connection& c = conexao.SQLCTarvenil;
    const int total = kEstacoes * kRodadas * kPorRodada;
    bool guardados = ok;
    for (const char* lado : {"P", "D", "B"}) {
        const db::RowSet r = c.query(
            QStringLiteral("SELECT obs FROM servicosobras WHERE obs STARTING WITH :lado"),
            {{QStringLiteral("lado"), QString::fromLatin1(lado) + u' '}});
        QSet<QString> vistos;
        int estranhos = 0;
        for (int i = 0; i < r.rowCount(); ++i) {
            const QStringList partes = r.text(i, 0).split(u' ');
            const int estacao = partes.value(1).toInt(), seq = partes.value(2).toInt();
            if (partes.size() != 3 || estacao < 1 || estacao > kEstacoes || seq < 1 ||
                seq > kRodadas * kPorRodada)
                ++estranhos;
            vistos.insert(r.text(i, 0));
        }
        const bool certo =
            r.rowCount() == total && vistos.size() == total && estranhos == 0;
        guardados = guardados && certo;
        out << QStringLiteral("  %1 rows: %2 stored, %3 distinct (station, sequence) of %4: %5\n")
                   .arg(QLatin1String(lado), QString::number(r.rowCount()),
                        QString::number(vistos.size()), QString::number(total),
                        certo ? u"each once"_qs : u"WRONG"_qs);
    }
    const db::RowSet codigos = c.query(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT codigo) FROM servicos WHERE descricao "
                       "STARTING WITH 'SERVICO '"));
    const qint64 salvos = codigos.integer(0, 0);
    bool semRepetidos = salvos == codigos.integer(0, 1) &&
                        salvos == kEstacoes * kCadastros - recusados;
    // Which saves broke it: one stored more than once, or one refused and stored all the same.
    const db::RowSet duas = c.query(QStringLiteral(
        "SELECT descricao, COUNT(*) FROM servicos WHERE descricao STARTING WITH 'SERVICO ' "
        "GROUP BY descricao HAVING COUNT(*) > 1"));
    for (int i = 0; i < duas.rowCount(); ++i)
        out << "  stored " << duas.integer(i, 1) << " times: " << duas.text(i, 0) << Qt::endl;
    for (const QString& d : descricoesRecusadas)
        if (!c.query(QStringLiteral("SELECT codigo FROM servicos WHERE descricao = :d"),
                     {{QStringLiteral("d"), d}})
                 .isEmpty()) {
            out << "  refused, and stored all the same: " << d << Qt::endl;
            semRepetidos = false;
        }
    semRepetidos = semRepetidos && duas.isEmpty();
    c.close();

    out << Qt::endl
        << QStringLiteral("%1 stations x %2 rounds x %3 saves per side, interleaved\n")
               .arg(kEstacoes)
               .arg(kRodadas)
               .arg(kPorRodada);
    for (const Lado* lado : {&bruto, &programa, &modulo})
        out << QStringLiteral("  %1\n      median %2 ms, p95 %3 ms, %4 saves/s\n")
                   .arg(lado->nome)
                   .arg(percentil(lado->tempos, 0.5), 0, 'f', 2)
                   .arg(percentil(lado->tempos, 0.95), 0, 'f', 2)
                   .arg(lado->segundos > 0 ? double(lado->tempos.size()) / lado->segundos : 0, 0,
                        'f', 0);
    const double razao = percentil(programa.tempos, 0.5) / percentil(bruto.tempos, 0.5);
    out << QStringLiteral("  median ratio %1 x (target <= %2 x: %3); p95 ratio %4 x; throughput "
                          "%5 x the bare one\n")
               .arg(razao, 0, 'f', 2)
               .arg(kMeta, 0, 'f', 1)
               .arg(razao <= kMeta ? u"met"_qs : u"MISSED"_qs)
               .arg(percentil(programa.tempos, 0.95) / percentil(bruto.tempos, 0.95), 0, 'f', 2)
               .arg(programa.segundos > 0 && bruto.segundos > 0
                        ? (double(programa.tempos.size()) / programa.segundos) /
                              (double(bruto.tempos.size()) / bruto.segundos)
                        : 0,
                    0, 'f', 2);
    out << QStringLiteral("\nnew services, %1 stations x %2 at once through the register "
                          "(renumbered on a taken code)\n  %3 refused of %4, longest save %5 "
                          "ms, %6 saved: %7\n")
               .arg(kEstacoes)
               .arg(kCadastros)
               .arg(recusados)
               .arg(kEstacoes * kCadastros)
               .arg(maisLongo, 0, 'f', 1)
               .arg(salvos)
               .arg(semRepetidos ? u"no code twice"_qs : u"A CODE TWICE OR A SAVE LOST"_qs);
    out.flush();
    return guardados && semRepetidos ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ehEstacao = argc >= 4 && std::strcmp(argv[1], "--estacao") == 0;
    if (!ehEstacao) {
        QCoreApplication app(argc, argv);
        if (argc >= 2 && std::atoi(argv[1]) > 0)
            kEstacoes = std::atoi(argv[1]);
        return coordenador();
    }
    // The offscreen platform's notes on window hints say nothing about the saves.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains(u"propagateSizeHints"))
            std::cerr << text.toStdString() << std::endl;
    });
    QApplication app(argc, argv);
    try {
        return estacao(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& e) {
        std::cerr << "estação " << argv[2] << ": " << e.what() << std::endl;
        return 2;
    }
}
