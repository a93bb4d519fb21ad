// The Firebird layer against a real embedded database made by the program's own creation code.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "db/connection.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/datasetmodel.h"
#include "db/dberror.h"
#include "db/win1252.h"
#include "support/fixture.h"

using db::Params;

class TestDb : public QObject {
    Q_OBJECT

    testing::TempDeployment* deploy_ = nullptr;
    db::Connection c_;

    qint64 count(const QString& table) {
        return c_.query("SELECT COUNT(*) AS n FROM " + table).integer(0, 0);
    }

    QString errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

  private Q_SLOTS:
    void init() {
        deploy_ = new testing::TempDeployment;
        deploy_->createDatabase();
        testing::configureEmbedded(c_, deploy_->databasePath());
    }
    void cleanup() {
        c_.close();
        delete deploy_;
    }

    void schemaIsInPlace() {
        const db::RowSet cabec = c_.query("SELECT * FROM cabec");
        QCOMPARE(cabec.rowCount(), 1);
        QCOMPARE(count("config"), 0);
        QCOMPARE(count("versao"), 0);
        QCOMPARE(
            c_.query("SELECT RDB$CHARACTER_SET_NAME AS cs FROM RDB$DATABASE").text(0, 0).trimmed(),
            QStringLiteral("WIN1252"));
    }

    // A database of an older program gains what today's schema added at the next start: the
    // descending code indexes, the work's budget and fee, the payments table. A second run
    // finds nothing to do, and a busy table waits for a later start.
    void schemaUpgrade() {
        QCOMPARE(db::atualizaEsquema(c_), QStringList());
        testing::removeNewObjects(c_);
        const QStringList made = db::atualizaEsquema(c_);
        QCOMPARE(made, QStringList({"IX_CLIENTES_CODIGO_DESC", "IX_PRESTADORES_CODIGO_DESC",
                                    "IX_MATERIAIS_CODIGO_DESC", "IX_SERVICOS_CODIGO_DESC",
                                    "IX_OBRAS_CODIGO_DESC", "OBRAS.ORCAMENTO", "OBRAS.TAXAADM",
                                    "PAGAMENTOS", "IX_PAGAMENTOS_IDOBRA",
                                    "FK_MATERIAISOBRAS_OBRA", "FK_MATERIAISOBRAS_MATERIAL",
                                    "FK_SERVICOSOBRAS_OBRA", "FK_SERVICOSOBRAS_SERVICO",
                                    "FK_PAGAMENTOS_OBRA", "ETAPAS", "FK_ETAPAS_OBRA",
                                    "MODELOETAPAS", "MATERIAISOBRAS.IDETAPA",
                                    "SERVICOSOBRAS.IDETAPA", "FK_MATERIAISOBRAS_ETAPA",
                                    "FK_SERVICOSOBRAS_ETAPA"}));
        QCOMPARE(db::atualizaEsquema(c_), QStringList());
        const db::RowSet r = c_.query(
            "SELECT COUNT(*) FROM rdb$indices WHERE TRIM(rdb$index_name) LIKE 'IX_%_CODIGO_DESC' "
            "AND rdb$index_type = 1");
        QCOMPARE(r.integer(0, 0), 5);
        // The new columns take values; an older station's insert, which names its columns,
        // still works.
        c_.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', 'CASA')");
        c_.execute("UPDATE obras SET orcamento = 1234.56, taxaadm = 12.5");
        c_.execute("INSERT INTO pagamentos (idobra, data, valor) SELECT id, '2026-12-16', 10 "
                   "FROM obras");
        QCOMPARE(c_.query("SELECT orcamento FROM obras").numeric(0, 0), (db::Numeric{123456, -2}));

        // Another station in the middle of a write to the table: the start is not held up (it
        // used to wait for that station forever); the index comes at the next start.
        c_.execute("DROP INDEX IX_CLIENTES_CODIGO_DESC");
        db::Connection other;
        testing::configureEmbedded(other, deploy_->databasePath());
        other.startTransaction();
        other.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'X')");
        QCOMPARE(db::atualizaEsquema(c_), QStringList());
        other.commit();
        QCOMPARE(db::atualizaEsquema(c_), QStringList({"IX_CLIENTES_CODIGO_DESC"}));
    }

    // A database from before the logo gains its column at the next start; the header's row,
    // written by an older station that names its columns, keeps working.
    void logoColumnUpgrade() {
        c_.execute("ALTER TABLE cabec DROP logotipo");
        c_.close();
        QCOMPARE(db::atualizaEsquema(c_), QStringList({"CABEC.LOGOTIPO"}));
        QCOMPARE(db::atualizaEsquema(c_), QStringList());
        c_.execute("UPDATE cabec SET cabec1 = 'ANTIGA', cabec2 = ''");
        const db::RowSet r = c_.query("SELECT * FROM cabec");
        QVERIFY(r.isNull(0, r.requireColumn("LOGOTIPO")));
        QCOMPARE(r.text(0, r.requireColumn("CABEC1")), QStringLiteral("ANTIGA"));
    }

    // Each entry and payment is held to its work, and each entry to its material or service, in
    // a new database and in an older one once upgraded: an entry for nothing, and the deletion
    // of a register an entry uses, are refused as a missing reference. 0 stays "no provider".
    void entriesAreHeldToTheirRegisters() {
        for (const bool older : {false, true}) {
            if (older) {
                cleanup();
                init();
                testing::removeNewObjects(c_);
                QCOMPARE(count("rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'"),
                         0);
                QCOMPARE(db::atualizaEsquema(c_).filter("FK_").size(), 8);
            }
            QCOMPARE(count("rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'"),
                     8);
            c_.execute("INSERT INTO obras (codigo) VALUES ('000001')");
            c_.execute("INSERT INTO materiais (codigo) VALUES ('1')");
            c_.execute("INSERT INTO servicos (codigo) VALUES ('1')");
            c_.execute("INSERT INTO materiaisobras (idobra, idmaterial) "
                       "SELECT o.id, m.id FROM obras o, materiais m");
            c_.execute("INSERT INTO servicosobras (idobra, idservico, idprestador) "
                       "SELECT o.id, v.id, 0 FROM obras o, servicos v");
            c_.execute("INSERT INTO pagamentos (idobra, data, valor) "
                       "SELECT id, '2026-12-16', 1 FROM obras");
            for (const char* sql :
                 {"INSERT INTO materiaisobras (idobra) VALUES (-1)",
                  "INSERT INTO materiaisobras (idobra, idmaterial) SELECT id, -1 FROM obras",
                  "INSERT INTO servicosobras (idobra) VALUES (-1)",
                  "INSERT INTO servicosobras (idobra, idservico) SELECT id, -1 FROM obras",
                  "INSERT INTO pagamentos (idobra, data, valor) VALUES (-1, '2026-12-16', 1)",
                  "UPDATE materiaisobras SET idmaterial = -1", "DELETE FROM materiais",
                  "DELETE FROM servicos", "DELETE FROM obras"}) {
                bool missing = false;
                try {
                    c_.execute(QString::fromLatin1(sql));
                } catch (const db::DbError& e) {
                    missing = e.missingReference();
                }
                QVERIFY2(missing, sql);
            }
        }
    }

    // A row that belongs to another is written by one INSERT ... SELECT ... RETURNING, whose row
    // comes back with the execution: the new id when stored, NULL when the parent was not found.
    // Run alone it commits in a write transaction of its own, the first time (before it is known
    // to write) and the next ones alike; in the caller's transaction it ends with it.
    void insertChildFindsItsParent() {
        c_.execute("INSERT INTO obras (codigo) VALUES ('000001')");
        const qint64 obra = c_.query("SELECT id FROM obras").integer(0, 0);
        const QString sql =
            "INSERT INTO pagamentos (idobra, data, valor) SELECT id, '2026-12-17', :valor "
            "FROM obras WHERE id = :idobra RETURNING id";
        db::Connection other;
        testing::configureEmbedded(other, deploy_->databasePath());
        const auto stored = [&] {
            return other.query("SELECT COUNT(*) FROM pagamentos").integer(0, 0);
        };
        for (int i = 1; i <= 2; ++i) {
            QVERIFY(db::insertChild(c_, sql, {{"idobra", obra}, {"valor", 1}, {"obs", "unused"}}));
            QCOMPARE(stored(), i);
        }
        const db::RowSet none = c_.query(sql, {{"idobra", obra + 1}, {"valor", 1}});
        QCOMPARE(none.rowCount(), 1);
        QVERIFY(none.isNull(0, 0));
        QVERIFY(!db::insertChild(c_, sql, {{"idobra", obra + 1}, {"valor", 1}}));
        {
            db::Transaction t(c_);
            QVERIFY(db::insertChild(c_, sql, {{"idobra", obra}, {"valor", 1}}));
        }  // left without commit
        QCOMPARE(stored(), 2);
        // A foreign key that refuses the row counts as its parent gone.
        QVERIFY(!db::insertChild(c_,
                                 "INSERT INTO materiaisobras (idobra, idmaterial) SELECT id, -1 "
                                 "FROM obras WHERE id = :idobra RETURNING id",
                                 {{"idobra", obra}}));
        QVERIFY(!c_.inTransaction());
    }

    // An older database whose entries already point at nothing opens and works as before: the
    // constraint those rows would break is not made and is tried again at each start, the rows
    // and the totals stay as they are, the other constraints are made. Once the rows are put
    // right (here: pointed at a real material), the next start makes it.
    void olderDatabaseWithEntriesForNothing() {
        testing::removeNewObjects(c_);
        c_.execute("INSERT INTO obras (codigo) VALUES ('000001')");
        c_.execute("INSERT INTO materiaisobras (idobra, idmaterial, quant, valor) "
                   "SELECT id, 999, 2, 5 FROM obras");
        const QStringList made = db::atualizaEsquema(c_);
        QVERIFY(made.contains("PAGAMENTOS"));
        QCOMPARE(made.filter("FK_"),
                 QStringList({"FK_MATERIAISOBRAS_OBRA", "FK_SERVICOSOBRAS_OBRA",
                              "FK_SERVICOSOBRAS_SERVICO", "FK_PAGAMENTOS_OBRA", "FK_ETAPAS_OBRA",
                              "FK_MATERIAISOBRAS_ETAPA", "FK_SERVICOSOBRAS_ETAPA"}));
        QCOMPARE(db::atualizaEsquema(c_), QStringList());  // still refused, nothing touched
        QCOMPARE(c_.query("SELECT SUM(quant * valor) FROM materiaisobras").numeric(0, 0),
                 (db::Numeric{1000000, -5}));
        c_.execute("INSERT INTO materiais (codigo) VALUES ('1')");
        c_.execute("INSERT INTO materiaisobras (idobra, idmaterial, quant, valor) "
                   "SELECT o.id, m.id, 1, 1 FROM obras o, materiais m");
        c_.execute("INSERT INTO pagamentos (idobra, data, valor) SELECT id, '2026-12-16', 1 "
                   "FROM obras");
        QCOMPARE(count("materiaisobras"), 2);
        c_.execute("UPDATE materiaisobras SET idmaterial = (SELECT id FROM materiais) "
                   "WHERE idmaterial = 999");
        c_.close();
        QCOMPARE(db::atualizaEsquema(c_), QStringList({"FK_MATERIAISOBRAS_MATERIAL"}));
    }

    void namedParametersBoundByName() {
        c_.execute("INSERT INTO clientes (codigo, nome, fanta) VALUES (:codigo, :nome, :codigo)",
                   {{"nome", "JOSÉ"}, {"CODIGO", "000001"}});  // order and case do not matter
        const db::RowSet r = c_.query(
            "SELECT codigo, nome, fanta FROM clientes WHERE codigo = :codigo AND id != :id",
            {{"codigo", "000001"}, {"id", 0}});
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(0, r.columnIndex("fanta")), QStringLiteral("000001"));
        QCOMPARE(r.value(0, r.columnIndex("NOME")).toString(), QStringLiteral("JOSÉ"));

        QVERIFY(errorOf([&] {
                    c_.query("SELECT * FROM clientes WHERE id = :id");
                }).contains("Parâmetro sem valor: id"));
        QVERIFY(errorOf([&] {
                    c_.query("SELECT * FROM clientes", {{"id", 1}});
                }).contains("Parâmetro desconhecido: id"));
    }

    void quoteInParameterStaysData() {
        const QString evil = "O'NEIL'); DELETE FROM clientes; --";
        c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'A')");
        c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000002', :nome)",
                   {{"nome", evil}});
        QCOMPARE(count("clientes"), 2);
        const db::RowSet r =
            c_.query("SELECT nome FROM clientes WHERE nome LIKE :k", {{"k", "%O'NEIL%"}});
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(0, 0), evil);
    }

    void numericDateAndCharRoundTrips() {
        c_.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) "
            "VALUES (:codigo, :d, 'UN', :valor, 'A')",
            {{"codigo", "            M01"}, {"d", "CIMENTO"}, {"valor", 1234.505}});
        c_.execute("INSERT INTO obras (codigo) VALUES ('000001')");
        c_.execute(
            "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) "
            "SELECT o.id, :data, m.id, :quant, :valor, '' FROM obras o, materiais m",
            {{"data", QDate(2024, 2, 29)}, {"quant", 2.5}, {"valor", 10.1}});
        const db::RowSet r = c_.query(
            "SELECT m.codigo, m.valor, i.data, i.quant, (i.valor * i.quant) AS total, m.ai "
            "FROM materiaisobras i LEFT OUTER JOIN materiais m ON i.idmaterial = m.id");
        QCOMPARE(r.numeric(0, r.columnIndex("VALOR")),
                 (db::Numeric{123451, -2}));  // rounded by the database
        QCOMPARE(r.numeric(0, r.columnIndex("QUANT")), (db::Numeric{2500, -3}));
        QCOMPARE(r.numeric(0, r.columnIndex("TOTAL")), (db::Numeric{2525000, -5}));
        QCOMPARE(r.number(0, r.columnIndex("TOTAL")), 25.25);
        QCOMPARE(r.date(0, r.columnIndex("DATA")), QDate(2024, 2, 29));
        QCOMPARE(r.text(0, r.columnIndex("DATA")), QStringLiteral("29/02/2024"));
        // CHAR keeps its blanks, in front as stored and behind up to its width.
        QCOMPARE(r.text(0, r.columnIndex("CODIGO")), QStringLiteral("            M01"));
        c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('12', 'X')");
        QCOMPARE(c_.query("SELECT codigo FROM clientes").text(0, 0), QStringLiteral("12    "));
        QVERIFY(r.value(0, r.columnIndex("AI")).toString() == "A");
    }

    // Each value is bound as what it is and the database converts it to its place: an amount
    // keeps its scale, an integer its 64 bits, a date its day; a type the layer does not know is
    // refused by name.
    void valuesBoundAsWhatTheyAre_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");  // or the error
        QTest::newRow("amount with its scale")
            << QVariant::fromValue(db::Numeric{123456, -3}) << "NUMERIC(15,3)"
            << "123.456";
        QTest::newRow("amount rounded by the database")
            << QVariant::fromValue(db::Numeric{-123455, -3}) << "NUMERIC(15,2)"
            << "-123.46";
        QTest::newRow("largest amount") << QVariant::fromValue(db::kMaiorValor) << "NUMERIC(15,2)"
                                        << "9999999999999.99";
        QTest::newRow("integer past 32 bits")
            << QVariant::fromValue<qlonglong>(5000000000) << "BIGINT"
            << "5000000000";
        QTest::newRow("unsigned") << QVariant(4000000000u) << "BIGINT"
                                  << "4000000000";
        QTest::newRow("bool") << QVariant(true) << "INTEGER"
                              << "1";
        QTest::newRow("first day of the calendar") << QVariant(QDate(1858, 11, 17)) << "DATE"
                                                   << "17/11/1858";
        QTest::newRow("NULL") << QVariant() << "NUMERIC(15,2)"
                              << "";
        QTest::newRow("time") << QVariant(QTime(12, 0)) << "TIME"
                              << "Tipo de valor não suportado no parâmetro v.";
    }
    void valuesBoundAsWhatTheyAre() {
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QString got;
        const QString error = errorOf([&] {
            got = c_.query(QStringLiteral("SELECT CAST(:v AS %1) FROM RDB$DATABASE").arg(type),
                           {{"v", value}})
                      .text(0, 0);
        });
        QCOMPARE(error.isEmpty() ? got : error, stored);
    }

    void nullsAndBlobs() {
        c_.execute("INSERT INTO clientes (codigo) VALUES ('000001')");
        const db::RowSet r = c_.query(
            "SELECT nome, dcad, CAST('ação ' || codigo AS BLOB SUB_TYPE TEXT) AS nota FROM "
            "clientes");
        QVERIFY(r.isNull(0, 0));
        QVERIFY(!r.value(0, 1).isValid());
        QCOMPARE(r.text(0, 2), QStringLiteral("ação 000001"));
        c_.execute("UPDATE clientes SET nome = :n, dcad = :d",
                   {{"n", QVariant()}, {"d", QVariant()}});
    }

    // Bytes go as a binary blob and come back whole: every byte value, a NUL, more than one
    // segment and more than a text parameter holds; an empty array is an empty blob, NULL stays
    // NULL.
    void binaryBlobsRoundTrip_data() {
        QTest::addColumn<QVariant>("value");
        QByteArray todos;
        for (int i = 0; i < 256; ++i)
            todos.append(char(i));
        QByteArray grande(200000, '\0');
        for (qsizetype i = 0; i < grande.size(); ++i)
            grande[i] = char((i * 7919) % 251);
        QTest::newRow("every byte") << QVariant(todos);
        QTest::newRow("several segments") << QVariant(grande);
        QTest::newRow("empty") << QVariant(QByteArray(""));
        QTest::newRow("NULL") << QVariant();
    }
    void binaryBlobsRoundTrip() {
        QFETCH(QVariant, value);
        c_.execute("CREATE TABLE figuras (id INTEGER, b BLOB SUB_TYPE BINARY)");
        c_.execute("INSERT INTO figuras (id, b) VALUES (1, :b)", {{"b", value}});
        c_.execute("UPDATE figuras SET b = :b WHERE id = :id", {{"b", value}, {"id", 1}});
        const db::RowSet r = c_.query("SELECT b, OCTET_LENGTH(b) FROM figuras");
        QCOMPARE(r.isNull(0, 0), value.isNull());
        QCOMPARE(r.bytes(0, 0), value.toByteArray());
        QCOMPARE(r.value(0, 1).isValid(), !value.isNull());
        if (!value.isNull())
            QCOMPARE(r.integer(0, 1), value.toByteArray().size());
    }

    void win1252Accents() {
        const QString accents = QStringLiteral("á ç ã É õ ü Ñ € “aspas” – fim");
        c_.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', :n)", {{"n", accents}});
        QCOMPARE(c_.query("SELECT nome FROM obras").text(0, 0), accents);
        // Searching with an accent finds it too: the parameter is converted the same way.
        QCOMPARE(c_.query("SELECT id FROM obras WHERE nome LIKE :k", {{"k", "%ç ã É%"}}).rowCount(),
                 1);
    }

    void textOutsideWin1252IsRefused() {
        const QString error = errorOf([&] {
            c_.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', :n)",
                       {{"n", QStringLiteral("OBRA 漢字")}});
        });
        QVERIFY2(error.contains("漢") && error.contains("WIN1252"), qPrintable(error));
        QCOMPARE(count("obras"), 0);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::win1252::encode(QStringLiteral("\u0081")));
        QCOMPARE(db::win1252::decode("\x80\xe7", 2), QStringLiteral("€ç"));
    }

    void tooLongTextIsTheDatabasesError() {
        const QString error = errorOf(
            [&] { c_.execute("INSERT INTO clientes (codigo, uf) VALUES ('000001', 'SPX')"); });
        QVERIFY2(error.contains("string right truncation"), qPrintable(error));
        QCOMPARE(count("clientes"), 0);
    }

    // Whatever its size, a text too long for its column is refused and nothing is stored; the
    // layer never cuts one (a length of 64 KiB or more once wrapped around to a short text).
    void tooLongTextsAreRefused_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("one over the column") << 1001;
        QTest::newRow("over the largest text parameter") << 32766;
        QTest::newRow("64 KiB and two") << 65538;
    }
    void tooLongTextsAreRefused() {
        QFETCH(int, length);
        const QString error = errorOf([&] {
            c_.execute("INSERT INTO clientes (codigo, obs) VALUES ('000001', :o)",
                       {{"o", QString(length, u'x')}});
        });
        QVERIFY2(!error.isEmpty(), "stored without an error");
        QCOMPARE(count("clientes"), 0);
    }

    void transactions() {
        {
            db::Transaction t(c_);
            c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'A')");
            QCOMPARE(count("clientes"), 1);  // visible inside
            t.rollback();
        }
        QCOMPARE(count("clientes"), 0);
        {
            db::Transaction t(c_);
            c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'A')");
        }  // left without commit: rolled back
        QCOMPARE(count("clientes"), 0);
        {
            db::Transaction t(c_);
            c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'A')");
            t.commit();
        }
        QCOMPARE(count("clientes"), 1);
        QVERIFY(!c_.inTransaction());

        // A second station reads committed rows at once and waits for none.
        db::Connection other;
        testing::configureEmbedded(other, deploy_->databasePath());
        c_.startTransaction();
        c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000002', 'B')");
        QCOMPARE(other.query("SELECT COUNT(*) FROM clientes").integer(0, 0), 1);
        c_.commit();
        QCOMPARE(other.query("SELECT COUNT(*) FROM clientes").integer(0, 0), 2);
    }

    void uniqueCodeIsEnforced() {
        c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'A')");
        const QString error = errorOf(
            [&] { c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'B')"); });
        QVERIFY2(error.contains("UQ_CLIENTES_CODIGO"), qPrintable(error));
    }

    // A taken code is told apart from other refusals, and a NO WAIT transaction meets another
    // station's uncommitted row at once instead of waiting for its end.
    void takenKeyWithoutWaiting() {
        c_.execute("INSERT INTO clientes (codigo, nome) VALUES ('000001', 'A')");
        db::Connection other;
        testing::configureEmbedded(other, deploy_->databasePath());
        db::Transaction held(other);
        other.execute("INSERT INTO clientes (codigo, nome) VALUES ('000002', 'B')");
        other.execute("UPDATE clientes SET nome = 'A2' WHERE codigo = '000001'");

        struct Case {
            const char* sql;
            bool keyTaken;
        };
        for (const Case& k :
             {Case{"INSERT INTO clientes (codigo, nome) VALUES ('000001', 'X')", true},
              Case{"INSERT INTO clientes (codigo, nome) VALUES ('000002', 'X')", true},
              Case{"UPDATE clientes SET nome = 'X' WHERE codigo = '000001'", false},
              Case{"INSERT INTO clientes (codigo, nome) VALUES ('0000003', 'X')", false}}) {
            QElapsedTimer clock;
            clock.start();
            bool failed = false;
            try {
                db::Transaction t(c_, db::Transaction::Locks::NoWait);
                c_.execute(QString::fromLatin1(k.sql));
                t.commit();
            } catch (const db::DbError& e) {
                failed = true;
                QVERIFY2(e.keyTaken() == k.keyTaken, qPrintable(e.message()));
            }
            QVERIFY2(failed, k.sql);
            QVERIFY2(clock.elapsed() < 2000, k.sql);
        }
        held.rollback();
        QCOMPARE(count("clientes"), 1);
    }

    void connectOnDemandAfterClose() {
        c_.execute("INSERT INTO config (mostrarnovasversoes) VALUES ('S')");
        c_.close();
        QVERIFY(!c_.isOpen());
        QCOMPARE(c_.query("SELECT mostrarnovasversoes FROM config").text(0, 0),
                 QStringLiteral("S"));
        QVERIFY(c_.isOpen());
        c_.close();
        db::Transaction t(c_);  // a transaction opens it too
        QVERIFY(c_.isOpen());
    }

    void parameterReadBackByName() {
        QCOMPARE(c_.param("database"), deploy_->databasePath());
        QCOMPARE(c_.param("DATABASE"), deploy_->databasePath());
        QCOMPARE(c_.param("nothing"), QString());
    }

    void openFailureCarriesTheDatabasesText() {
        testing::configureEmbedded(c_, deploy_->file("missing/Tarvenil.fdb"));
        const QString error = errorOf([&] { c_.open(); });
        QVERIFY2(error.startsWith("I/O error during \"open\" operation"), qPrintable(error));
        QVERIFY(!c_.isOpen());
    }

    // Another attachment kills ours, as a server shutdown or a cut cable would: an error, no crash,
    // and the next statement reconnects.
    void lostConnectionIsAnError() {
        c_.startTransaction();
        const qint64 mine = c_.query("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").integer(0, 0);
        db::Connection admin;
        testing::configureEmbedded(admin, deploy_->databasePath());
        admin.execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id", {{"id", mine}});
        bool lost = false;
        try {
            c_.query("SELECT * FROM cabec");
        } catch (const db::DbError& e) {
            lost = e.connectionLost();
        }
        QVERIFY(lost);
        QVERIFY(!c_.isOpen());
        QVERIFY(!c_.inTransaction());
        QCOMPARE(c_.query("SELECT * FROM cabec").rowCount(), 1);
    }

    // The server's ids of the statements this connection holds prepared with `sql` (as the
    // server keeps it: each parameter a "?").
    QList<qint64> preparedAs(const QString& sql) {
        const db::RowSet r = c_.query(
            "SELECT MON$STATEMENT_ID, MON$SQL_TEXT FROM MON$STATEMENTS "
            "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        QList<qint64> ids;
        for (int i = 0; i < r.rowCount(); ++i)
            if (r.text(i, 1) == sql)
                ids << r.integer(i, 0);
        return ids;
    }

    // A statement is prepared once per attachment: the same text runs again with new values
    // (in its own transactions and in an explicit one) on the statement prepared the first time.
    void preparedStatementsAreReused() {
        const QString insert = "INSERT INTO clientes (codigo, nome) VALUES (:codigo, :nome)";
        const QString byCode = "SELECT nome FROM clientes WHERE codigo = :codigo";
        c_.execute(insert, {{"codigo", "000001"}, {"nome", "A"}});
        QCOMPARE(c_.query(byCode, {{"codigo", "000001"}}).text(0, 0), QStringLiteral("A"));
        const QList<qint64> kept = preparedAs("SELECT nome FROM clientes WHERE codigo = ?") +
                                   preparedAs("INSERT INTO clientes (codigo, nome) VALUES (?, ?)");
        QCOMPARE(kept.size(), 2);
        {
            db::Transaction t(c_);
            for (const char* name : {"B", "C"}) {
                const QString code = QString("00000") + char(name[0] - 'A' + '1');
                c_.execute(insert, {{"codigo", code}, {"nome", name}});
                QCOMPARE(c_.query(byCode, {{"codigo", code}}).text(0, 0), QString(name));
            }
            t.commit();
        }
        QCOMPARE(c_.query(byCode, {{"codigo", "000009"}}).rowCount(), 0);
        QCOMPARE(preparedAs("SELECT nome FROM clientes WHERE codigo = ?") +
                     preparedAs("INSERT INTO clientes (codigo, nome) VALUES (?, ?)"),
                 kept);
        QCOMPARE(count("clientes"), 3);
    }

    // Our own DDL goes through although statements on its table are kept, and what was kept
    // is prepared anew against the new columns. Closing the connection lets them go; the next
    // attachment prepares its own.
    void preparedStatementsAfterDdlAndReconnect() {
        const QString all = "SELECT * FROM cabec";
        const QString insert = "INSERT INTO config (mostrarnovasversoes) VALUES (:s)";
        const int columns = c_.query(all).columnCount();
        c_.execute(insert, {{"s", "S"}});
        c_.execute("ALTER TABLE cabec ADD extra INTEGER");
        const db::RowSet r = c_.query(all);
        QCOMPARE(r.columnCount(), columns + 1);
        QCOMPARE(r.column(columns).name, QStringLiteral("EXTRA"));
        c_.execute("DROP TABLE config");
        QVERIFY(!errorOf([&] { c_.execute(insert, {{"s", "N"}}); }).isEmpty());

        c_.close();
        QCOMPARE(c_.query(all).rowCount(), 1);
        QCOMPARE(preparedAs(all).size(), 1);
    }

    // A station that keeps statements on the ledger's tables does not hold up another station
    // upgrading the schema under them (new columns, indexes and foreign keys on those tables):
    // every step is made at once, and the kept statements go on reading.
    void keptStatementsLetAnotherStationUpgrade() {
        db::Connection other;
        testing::configureEmbedded(other, deploy_->databasePath());
        testing::removeNewObjects(other);
        other.close();
        c_.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', 'CASA')");
        const QString obra = "SELECT id, nome FROM obras WHERE codigo = :codigo";
        const QString lancamentos = "SELECT COUNT(*) FROM materiaisobras WHERE idobra = :id";
        const qint64 id = c_.query(obra, {{"codigo", "000001"}}).integer(0, 0);
        QCOMPARE(c_.query(lancamentos, {{"id", id}}).integer(0, 0), 0);
        c_.execute("INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
                   "('1', 'AREIA', 'M3', 1, 'A')");

        QCOMPARE(db::atualizaEsquema(other).size(), 21);
        QCOMPARE(db::atualizaEsquema(other), QStringList());
        other.execute("INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) "
                      "SELECT :id, CURRENT_DATE, id, 1, 1, '' FROM materiais",
                      {{"id", id}});
        other.execute("UPDATE obras SET nome = 'CASA NOVA'");
        QCOMPARE(c_.query(obra, {{"codigo", "000001"}}).text(0, 1), QStringLiteral("CASA NOVA"));
        QCOMPARE(c_.query(lancamentos, {{"id", id}}).integer(0, 0), 1);
    }

    // A statement that fails, at its preparation, its values or its rows, leaves the kept ones
    // working; the failed one runs again when asked.
    void failingStatementsLeaveTheCacheSound() {
        const QString insert = "INSERT INTO clientes (codigo, nome) VALUES (:codigo, :nome)";
        const QString rows = "SELECT 10 / (3 - i) AS q FROM (SELECT 1 AS i FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE)";
        c_.execute(insert, {{"codigo", "000001"}, {"nome", "A"}});
        struct Case {
            const char* what;
            std::function<void()> run;
        };
        const Case cases[] = {
            {"taken key", [&] { c_.execute(insert, {{"codigo", "000001"}, {"nome", "B"}}); }},
            {"missing value", [&] { c_.execute(insert, {{"codigo", "000002"}}); }},
            {"bad value", [&] { c_.execute(insert, {{"codigo", "0000002"}, {"nome", "B"}}); }},
            {"syntax", [&] { c_.execute("INSERT INTO clientes VALUE (1)"); }},
            {"rows from execute", [&] { c_.execute("SELECT 1 FROM RDB$DATABASE"); }},
            {"fails while fetching", [&] { c_.query(rows); }},
        };
        for (const Case& k : cases) {
            QVERIFY2(!errorOf(k.run).isEmpty(), k.what);
            QVERIFY2(errorOf(k.run) != QString(), k.what);  // and again, the same way
        }
        int n = 2;
        for (bool explicitTransaction : {false, true}) {
            std::optional<db::Transaction> t;
            if (explicitTransaction)
                t.emplace(c_);
            for (const Case& k : cases)
                QVERIFY2(!errorOf(k.run).isEmpty(), k.what);
            const QString code = QString::number(n++).rightJustified(6, '0');
            c_.execute(insert, {{"codigo", code}, {"nome", "C"}});
            QCOMPARE(c_.query("SELECT nome FROM clientes WHERE codigo = :c", {{"c", code}}).text(0, 0),
                     QStringLiteral("C"));
            if (t)
                t->commit();
        }
        QCOMPARE(count("clientes"), 3);
    }

    // Thousands of rows span many storage blocks; a refreshed list and an older copy of the rows
    // each keep their own values.
    void manyRows() {
        const QString sql = QStringLiteral(
            "EXECUTE BLOCK (n INTEGER = :n) RETURNS (i INTEGER, t VARCHAR(300), v NUMERIC(15,2)) "
            "AS "
            "BEGIN i = 0; WHILE (i < n) DO BEGIN i = i + 1; t = LPAD(i, 300, '*'); v = i * 0.01; "
            "SUSPEND; END END");
        db::DataSet cds(c_);
        cds.open(sql, {{"n", 5000}});
        const db::RowSet before = cds.rows();
        QCOMPARE(cds.rowCount(), 5000);
        c_.execute("INSERT INTO config (mostrarnovasversoes) VALUES ('N')");
        cds.refresh();
        for (int r : {0, 216, 217, 4999}) {
            QCOMPARE(cds.value(r, "I").toLongLong(), r + 1);
            QCOMPARE(cds.text(r, 1), QString::number(r + 1).rightJustified(300, '*'));
            QCOMPARE(before.number(r, 2), (r + 1) / 100.0);
        }
    }

    void dataSetListFilterAndRefresh() {
        for (int i = 1; i <= 5; ++i)
            c_.execute("INSERT INTO clientes (codigo, nome, ai) VALUES (:c, :n, :ai)",
                       {{"c", QString::number(i).rightJustified(6, '0')},
                        {"n", QString("CLIENTE %1").arg(i)},
                        {"ai", i % 2 ? "A" : "I"}});
        db::DataSet cds(c_);
        QSignalSpy resets(&cds, &db::DataSet::reset);
        cds.open(
            "SELECT id, codigo, nome, ai FROM clientes WHERE nome STARTING WITH :k ORDER BY codigo",
            {{"k", "CLIENTE"}});
        QCOMPARE(cds.rowCount(), 5);
        QCOMPARE(cds.currentRow(), 0);
        QCOMPARE(cds.field("codigo").asString(), QStringLiteral("000001"));

        QVERIFY(cds.locatePrefix("nome", "CLIENTE 4"));
        QCOMPARE(cds.field("CODIGO").asString(), QStringLiteral("000004"));
        QVERIFY(!cds.locatePrefix("nome", "cliente 2"));  // case counts
        QVERIFY(!cds.locatePrefix("nome", "FORNECEDOR"));
        QCOMPARE(cds.currentRow(), 3);  // no match: the current row stays
        QVERIFY(cds.locatePrefix("nome", "cliente 2", Qt::CaseInsensitive));
        QCOMPARE(cds.currentRow(), 1);

        cds.setFilter(
            [](const db::RowSet& r, int row) { return r.text(row, r.columnIndex("AI")) == "A"; });
        QCOMPARE(cds.rowCount(), 3);
        cds.setCurrentRow(2);
        QCOMPARE(cds.field("codigo").asString(), QStringLiteral("000005"));

        c_.execute("INSERT INTO clientes (codigo, nome, ai) VALUES ('000007', 'CLIENTE 7', 'A')");
        c_.execute("INSERT INTO clientes (codigo, nome, ai) VALUES ('000008', 'OUTRO', 'A')");
        cds.refresh();  // same statement, same parameter, filter kept
        QCOMPARE(cds.rowCount(), 4);

        db::DataSetModel model(cds, {{"codigo", "Código"}, {"nome", "Nome"}});
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Código"));
        QCOMPARE(model.index(3, 1).data().toString(), QStringLiteral("CLIENTE 7"));
        cds.clearFilter();
        QCOMPARE(model.rowCount(), 6);
        QVERIFY(resets.size() >= 4);
        QVERIFY_THROWS_EXCEPTION(db::DbError, cds.field("nada"));
    }

    // Rows are kept at the length their texts have, not the declared one: every value of every
    // kind comes back as stored, whatever its neighbours hold. Texts from empty to longer than a
    // block of rows, accents, NULL in every column (more than eight of them), CHAR with its
    // blanks, a blob among them, over thousands of rows; an empty result keeps its columns.
    void rowsKeptAtTheLengthTheyHave() {
        const int n = 3000;
        const db::RowSet r = c_.query(
            "EXECUTE BLOCK (n INTEGER = :n) RETURNS (i INTEGER, t VARCHAR(8000), e VARCHAR(10), "
            "c CHAR(5), v NUMERIC(15,2), d DATE, s SMALLINT, b BLOB SUB_TYPE TEXT, "
            "x VARCHAR(20), z INTEGER, w VARCHAR(5)) AS "
            "BEGIN i = 0; WHILE (i < n) DO BEGIN i = i + 1; "
            "t = 'T' || i; IF (MOD(i, 500) = 0) THEN t = LPAD('', 7000 + i / 5, 'x'); "
            "IF (MOD(i, 11) = 0) THEN t = ''; IF (MOD(i, 7) = 0) THEN t = NULL; "
            "e = ''; IF (MOD(i, 4) = 0) THEN e = NULL; IF (MOD(i, 3) = 0) THEN e = 'ação'; "
            "c = 'ab'; "
            "v = IIF(MOD(i, 5) = 0, NULL, i * 0.01); d = DATEADD(i DAY TO DATE '2020-01-01'); "
            "s = IIF(MOD(i, 2) = 0, NULL, -i); b = IIF(MOD(i, 13) = 0, NULL, 'nota ' || i); "
            "x = IIF(MOD(i, 3) = 1, NULL, 'x' || i); z = IIF(i = n, 7, NULL); w = 'fim'; "
            "SUSPEND; END END",
            {{"n", n}});
        QCOMPARE(r.rowCount(), n);
        QCOMPARE(r.columnCount(), 11);
        for (int row = 0; row < n; ++row) {
            const int i = row + 1;
            const auto expect = [&](int col, const QVariant& v) {
                QCOMPARE(r.isNull(row, col), !v.isValid());
                QCOMPARE(r.value(row, col), v);
            };
            expect(0, qlonglong(i));
            expect(1, i % 7 == 0     ? QVariant()
                      : i % 11 == 0  ? QString()
                      : i % 500 == 0 ? QString(7000 + i / 5, u'x')
                                     : QVariant("T" + QString::number(i)));
            expect(2, i % 3 == 0 ? QVariant(QStringLiteral("ação"))
                      : i % 4 == 0 ? QVariant()
                                   : QString());
            expect(3, QStringLiteral("ab   "));
            expect(4, i % 5 == 0 ? QVariant() : QVariant::fromValue(db::Numeric{i, -2}));
            expect(5, QDate(2020, 1, 1).addDays(i));
            expect(6, i % 2 == 0 ? QVariant() : QVariant(qlonglong(-i)));
            expect(7, i % 13 == 0 ? QVariant() : QVariant("nota " + QString::number(i)));
            expect(8, i % 3 == 1 ? QVariant() : QVariant("x" + QString::number(i)));
            expect(9, i == n ? QVariant(qlonglong(7)) : QVariant());
            expect(10, QStringLiteral("fim"));
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("row %1").arg(i)));
        }

        // A first row longer than a block of rows.
        QCOMPARE(c_.query("SELECT CAST(LPAD('', 9000, 'y') AS VARCHAR(9000)) FROM rdb$database")
                     .text(0, 0),
                 QString(9000, u'y'));

        const db::RowSet none = c_.query("SELECT codigo, nome FROM obras WHERE id < 0");
        QCOMPARE(none.rowCount(), 0);
        QCOMPARE(none.columnIndex("NOME"), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, none.value(0, 1));
    }
};

TARVENIL_TEST_MAIN(TestDb)
#include "tst_db.moc"
