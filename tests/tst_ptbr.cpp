// Brazilian Portuguese number, money, percentage and date texts; the pure helpers the screens use.
#include <QTest>

#include "app/inifile.h"
#include "db/database.h"
#include "db/namedsql.h"
#include "db/numeric.h"
#include "registers/common/codigo.h"
#include "support/fixture.h"
#include "ui/ptbr.h"

class TestPtBr : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each row gives the text as typed in Brazilian form, the kind ("n" number, "c" currency, "p"
    // percentage), the decimals, and the exact text expected. Row "999,995" at 2 decimals, for
    // example, rounds up to 1000,00: the carry reaches the integer part and adds a thousands dot,
    // giving 1.000,00.
    void formats_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number, 3 decimals") << "1234,5"
                                            << "n" << 3 << "1.234,500";
        QTest::newRow("number, 0 decimals") << "1234"
                                            << "n" << 0 << "1.234";
        QTest::newRow("number, millions") << "1234567,891"
                                          << "n" << 2 << "1.234.567,89";
        // The third decimal of 0,125 is exactly half a cent, so the row expects rounding away from
        // zero (0,13), not rounding to even (0,12). The negative row below mirrors this as -0,13.
        QTest::newRow("half rounds away from zero") << "0,125"
                                                    << "n" << 2 << "0,13";
        QTest::newRow("negative half away from zero") << "-0,125"
                                                      << "n" << 2 << "-0,13";
        QTest::newRow("rounds into the integer") << "999,995"
                                                 << "n" << 2 << "1.000,00";
        // -0,001 rounds to zero at two decimals, and the expected text carries no minus sign.
        QTest::newRow("negative zero drops the sign") << "-0,001"
                                                      << "n" << 2 << "0,00";
        QTest::newRow("leading zeros") << "007,5"
                                       << "n" << 1 << "7,5";
        QTest::newRow("comma only fraction") << ",5"
                                             << "n" << 2 << "0,50";
        // The row expects only 14 significant digits to survive. 1234567890123,456 becomes
        // 1234567890123,5, which is then shown with two decimals as ,50.
        QTest::newRow("precision 14 digits") << "1234567890123,456"
                                             << "n" << 2 << "1.234.567.890.123,50";
        QTest::newRow("currency") << "1234,567"
                                  << "c" << 2 << "R$ 1.234,57";
        QTest::newRow("currency zero") << "0,00"
                                       << "c" << 2 << "R$ 0,00";
        // For a negative amount the minus sign goes before "R$", not between the symbol and the
        // digits.
        QTest::newRow("currency negative") << "-12,5"
                                           << "c" << 2 << "-R$ 12,50";
        QTest::newRow("percentage") << "12,5"
                                    << "p" << 1 << "12,5%";
        // At zero decimals 99,5 rounds to 100, and the percent sign follows the digits with no
        // blank.
        QTest::newRow("percentage, 0 decimals") << "99,5"
                                                << "p" << 0 << "100%";
    }
    // Any kind other than "c" or "p" falls through to formatNumber. The last check makes sure the
    // blank after "R$" is an ordinary space.
    void formats() {
        QFETCH(QString, typed);
        QFETCH(QString, kind);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        const auto value = ptbr::parseDecimal(typed);
        // This fails the row before the optional is dereferenced, so a text that parseDecimal
        // refuses cannot crash the comparison.
        QVERIFY(value);
        const QString out = kind == "c"   ? ptbr::formatCurrency(*value, decimals)
                            : kind == "p" ? ptbr::formatPercent(*value, decimals)
                                          : ptbr::formatNumber(*value, decimals);
        QCOMPARE(out, shown);
        QVERIFY2(!out.contains(QChar(0x00A0)), "a plain blank, never a non-breaking space");
    }

    // parseDecimal takes no thousands dots, currency sign or letters. Blank text, a lone minus and
    // a lone comma give no value. "1.234" is refused here even though parseAmount accepts it.
    void notNumbers() {
        for (const char* text : {"", "   ", "1.234", "1,2,3", "abc", "12a", "R$ 1,00", "-", ","})
            QVERIFY2(!ptbr::parseDecimal(QString::fromUtf8(text)), text);
    }

    // Amounts as people write and paste them; what could mean two values is not one.
    void amounts() {
        // The read column encodes what parseAmount gives: sign, integer digits, a comma, then
        // fraction digits. For example, "1.234" reads as "+1234," (a grouped thousand, empty
        // fraction), while "1.5" and "12.34" are refused because their dot could be a decimal
        // point. A null read means the text must be refused.
        const struct {
            const char* text;
            const char* read;  // sign, integer and fraction digits; null: not an amount
        } cases[] = {
            {"1.234.567,89", "+1234567,89"},
            {"R$ 1.234,5", "+1234,5"},
            {"-R$ 150,00", "-150,00"},
            {"R$ -150,00", "-150,00"},
            {"12,5%", "+12,5"},
            {"1234,5", "+1234,5"},
            {"1.234", "+1234,"},
            {"1,234,567", "+1234567,"},
            {"1,234,567,89", "+1234567,89"},
            {" 007 ", "+7,"},
            {",5", "+,5"},
            {"1.5", nullptr},
            {"12.34", nullptr},
            {"1.234,5,6", nullptr},
            {"1,23.4", nullptr},
            {"1,2,3", nullptr},
            {"abc", nullptr},
            {"R$", nullptr},
            {"", nullptr},
            {"1 234", nullptr},
        };
        // Each result is rebuilt into the same sign-integer-comma-fraction form. A refused text
        // becomes a null QString and is compared against a null QString.
        for (const auto& c : cases) {
            const auto d = ptbr::parseAmount(QString::fromUtf8(c.text));
            const QString got =
                d ? QString(d->negative ? u'-' : u'+') + d->integer + u',' + d->fraction
                  : QString();
            QCOMPARE(got, c.read ? QString::fromUtf8(c.read) : QString());
        }
    }

    // The "-" in the zero column stands for an empty optional; zeroTexts maps the empty result to
    // "-" with value_or. With currency set, these rows expect 0,00 whatever the decimals (3 or 0)
    // and even with percent set. Decimals above 4 give no text.
    void zeroTexts_data() {
        QTest::addColumn<bool>("currency");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("zero");  // "-" for none
        QTest::newRow("currency") << true << false << 3 << "0,00";
        QTest::newRow("currency and percent") << true << true << 0 << "0,00";
        QTest::newRow("0") << false << false << 0 << "0";
        QTest::newRow("1") << false << false << 1 << "0,0";
        QTest::newRow("2") << false << false << 2 << "0,00";
        QTest::newRow("3") << false << false << 3 << "0,000";
        QTest::newRow("4") << false << false << 4 << "0,0000";
        QTest::newRow("% 0") << false << true << 0 << "0%";
        QTest::newRow("% 1") << false << true << 1 << "0,0%";
        QTest::newRow("% 2") << false << true << 2 << "0,00%";
        QTest::newRow("% 3") << false << true << 3 << "0,000%";
        QTest::newRow("% 4") << false << true << 4 << "0,0000%";
        QTest::newRow("above 4") << false << false << 5 << "-";
        QTest::newRow("% above 4") << false << true << 6 << "-";
    }
    void zeroTexts() {
        QFETCH(bool, currency);
        QFETCH(bool, percent);
        QFETCH(int, decimals);
        QFETCH(QString, zero);
        const auto got = ptbr::zeroText(currency, percent, decimals);
        QCOMPARE(got.value_or(QStringLiteral("-")), zero);
    }

    // parseDate accepts one- or two-digit day and month but only a four-digit year. It checks the
    // calendar, so 29/02 is accepted in 2024 and refused in 2023. Other separators and trailing
    // characters are refused. formatDate pads day and month back to two digits.
    void dates() {
        QCOMPARE(ptbr::parseDate("15/01/2024"), QDate(2024, 1, 15));
        QCOMPARE(ptbr::parseDate("5/1/2024"), QDate(2024, 1, 5));
        QCOMPARE(ptbr::parseDate("29/02/2024"), QDate(2024, 2, 29));
        for (const char* bad : {"31/02/2024", "29/02/2023", "00/01/2024", "15/13/2024", "15/01/24",
                                "15-01-2024", "", "15/01/2024x"})
            QVERIFY2(!ptbr::parseDate(QString::fromUtf8(bad)), bad);
        QCOMPARE(ptbr::formatDate(QDate(2024, 1, 5)), QStringLiteral("05/01/2024"));
    }

    // Judging by these rows, SomenteNumeros keeps only digits, commas and minus signs: "R$
    // 1.234,56" loses the symbol, the blank and the dot. It does not validate, so "1,2,3-4" comes
    // back unchanged.
    void somenteNumeros_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("currency") << "R$ -12,50"
                                  << "-12,50";
        QTest::newRow("thousands") << "R$ 1.234,56"
                                   << "1234,56";
        QTest::newRow("percent") << "12%"
                                 << "12";
        QTest::newRow("nothing left") << "R$ abc %"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no validation") << "1,2,3-4"
                                       << "1,2,3-4";
    }
    void somenteNumeros() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SomenteNumeros(in), out);
    }

    void toDouble() {
        QCOMPARE(ptbr::toDouble(SomenteNumeros("R$ 1.234,56")).value(), 1234.56);
        QCOMPARE(ptbr::toDouble("-0,5").value(), -0.5);
        QVERIFY(!ptbr::toDouble(SomenteNumeros("1,2,3")));
    }

    // A Numeric is value × 10^scale, so {123450, -2} is 1234.50. scaledTo(2) returns the integer
    // count of hundredths, rounding half away from zero: 12.345 becomes 1235 and -12.345 becomes
    // -1235. A coarser scale is multiplied up, so 7 becomes 700.
    void numericScaling() {
        QCOMPARE((db::Numeric{123450, -2}.toString()), QStringLiteral("1234.50"));
        QCOMPARE((db::Numeric{-5, -3}.toString()), QStringLiteral("-0.005"));
        QCOMPARE((db::Numeric{12345, -3}.scaledTo(2)), 1235);  // 12.345 -> 12.35
        QCOMPARE((db::Numeric{-12345, -3}.scaledTo(2)), -1235);
        QCOMPARE((db::Numeric{7, 0}.scaledTo(2)), 700);
    }

    // Stored values to screen texts and typed texts to stored values, digit for digit.
    void exactValues_data() {
        // Each row gives the typed text, the decimals, the integer expected at scale -decimals,
        // and the plain and currency texts. For example, "2,345" at 2 decimals stores 235, and
        // "-0,005" stores -1, shown as -0,01.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("money");
        QTest::newRow("quantity") << "1.234,5" << 3 << qint64(1234500) << "1.234,500"
                                  << "R$ 1.234,500";
        QTest::newRow("tenth") << "0,1" << 3 << qint64(100) << "0,100"
                               << "R$ 0,100";
        QTest::newRow("money") << "R$ 1.234.567,89" << 2 << qint64(123456789) << "1.234.567,89"
                               << "R$ 1.234.567,89";
        // Fifteen digits, 999999999999999, still fits well inside qint64.
        QTest::newRow("15 digits")
            << "9.999.999.999.999,99" << 2 << qint64(999999999999999) << "9.999.999.999.999,99"
            << "R$ 9.999.999.999.999,99";
        QTest::newRow("rounded half up") << "2,345" << 2 << qint64(235) << "2,35"
                                         << "R$ 2,35";
        QTest::newRow("negative") << "-0,005" << 2 << qint64(-1) << "-0,01"
                                  << "-R$ 0,01";
    }
    void exactValues() {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(qint64, stored);
        QFETCH(QString, number);
        QFETCH(QString, money);
        // The chain here is SomenteNumeros, then parseDecimal, then toNumeric. Every typed text in
        // the rows must parse after cleaning, because the optional is dereferenced without a
        // check.
        const auto value = ptbr::toNumeric(*ptbr::parseDecimal(SomenteNumeros(typed)), decimals);
        QVERIFY(value);
        QCOMPARE(value->value, stored);
        QCOMPARE(value->scale, -decimals);
        QCOMPARE(ptbr::formatNumber(*value, decimals), number);
        QCOMPARE(ptbr::formatCurrency(*value, decimals), money);
        // toNumeric gives no value when the stored integer would not fit. 17 digits at 3 decimals
        // needs about 1.2 × 10^19, above INT64_MAX (about 9.22 × 10^18).
        QVERIFY(!ptbr::toNumeric(*ptbr::parseDecimal("12345678901234567"), 3));
    }

    // Line totals of 0,333 x R$ 1,00 summed: exactly 0,999, shown as R$ 1,00; and a sum where
    // doubles lose the cent that the stored values keep.
    void exactSums() {
        // Each product is 333 × 10^-3 times 100 × 10^-2, which is 33300 × 10^-5 = 0,333. Three of
        // them make 99900 × 10^-5, and at two decimals that shows as R$ 1,00.
        db::Numeric total{0, -5};
        for (int i = 0; i < 3; ++i)
            total += db::Numeric{333, -3} * db::Numeric{100, -2};
        QCOMPARE(total, (db::Numeric{99900, -5}));
        QCOMPARE(ptbr::formatCurrency(total), QStringLiteral("R$ 1,00"));

        // 0,500 x R$ 2,01 is exactly 1,005, which rounds to R$ 1,01; as a double it is
        // 1,00499999..., which rounds to R$ 1,00.
        const db::Numeric line = db::Numeric{500, -3} * db::Numeric{201, -2};
        // 500 × 201 = 100500 at scale -5, which is exactly 1,00500. The half cent rounds up to R$
        // 1,01.
        QCOMPARE(ptbr::formatCurrency(db::Numeric{0, -5} + line), QStringLiteral("R$ 1,01"));
        QCOMPARE(QString::number(0.0 + line.toDouble(), 'f', 2), QStringLiteral("1.00"));
        // Adding 1 to INT64_MAX must throw std::overflow_error rather than wrap around to a
        // negative value.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 (db::Numeric{INT64_MAX, 0} + db::Numeric{1, 0}));
        // compare goes by value, not by representation, so 0,01 at scale -2 equals 0,010 at scale
        // -3.
        QVERIFY((db::Numeric{1, -2}.compare(db::Numeric{10, -3})) == 0);
    }

    void namedParameters() {
        const auto n = db::NamedSql::parse(
            "SELECT ':nao' AS \"a:b\", x FROM t -- :comentario\n"
            "WHERE a=:codigo AND b = :Id /* :outro */ AND c=:codigo");
        QCOMPARE(n.positions, QStringList({"codigo", "Id", "codigo"}));
        QCOMPARE(n.positional, QStringLiteral("SELECT ':nao' AS \"a:b\", x FROM t -- :comentario\n"
                                              "WHERE a=? AND b = ? /* :outro */ AND c=?"));
        // The doubled quote stays inside the string literal, so :x is still quoted text and not a
        // parameter.
        QCOMPARE(db::NamedSql::parse("SELECT 'it''s :x' FROM t").positions, QStringList());
    }

    void scriptSplitting() {
        // The comment line is not a statement even though it contains a semicolon, and the ';'
        // inside the quoted value does not split. Each statement comes back without its trailing
        // semicolon.
        const QStringList s = db::splitScript(
            "-- note; not a statement\nCREATE TABLE a (x CHAR(1));\n\nINSERT INTO a VALUES "
            "(';');\n");
        QCOMPARE(s.size(), 2);
        QCOMPARE(s.at(1), QStringLiteral("INSERT INTO a VALUES (';')"));
        // The schema script is expected to create exactly ten tables.
        QCOMPARE(db::schemaStatements().filter("CREATE TABLE").size(), 10);
    }

    void registerCodes() {
        using registros::RegraCodigo;
        // SeisDigitos left-pads with zeros to six characters and drops surplus leading zeros
        // ("0000007" becomes "000007"). Material trims the text and right-aligns it in fifteen
        // characters: 12 blanks plus "ABC".
        QCOMPARE(registros::formaDoCodigo(RegraCodigo::SeisDigitos, "12"),
                 QStringLiteral("000012"));
        QCOMPARE(registros::formaDoCodigo(RegraCodigo::SeisDigitos, "0000007"),
                 QStringLiteral("000007"));
        QCOMPARE(registros::formaDoCodigo(RegraCodigo::Material, " ABC "),
                 QString(12, ' ') + "ABC");
        QCOMPARE(registros::formaDoCodigo(RegraCodigo::Material, "123456789012345"),
                 QStringLiteral("123456789012345"));
        // filtroDeCodigo pads an empty text to "000000" and does not cut seven digits. For
        // Material, "12" becomes 13 blanks plus "12", fifteen characters in all.
        QCOMPARE(registros::filtroDeCodigo(RegraCodigo::SeisDigitos, ""), QStringLiteral("000000"));
        QCOMPARE(registros::filtroDeCodigo(RegraCodigo::SeisDigitos, "1234567"),
                 QStringLiteral("1234567"));
        QCOMPARE(registros::filtroDeCodigo(RegraCodigo::Material, "12"), QString(13, ' ') + "12");
        // proximoCodigo treats an empty text as zero and keeps the six-digit padding. After 999999
        // it gives seven digits rather than wrapping.
        QCOMPARE(registros::proximoCodigo(""), QStringLiteral("000001"));
        QCOMPARE(registros::proximoCodigo("000041"), QStringLiteral("000042"));
        QCOMPARE(registros::proximoCodigo("999999"),
                 QStringLiteral("1000000"));  // too long to store
    }

    void iniFiles() {
        testing::TempDeployment d;
        const app::IniFile ini(d.file("Config.INI"));
        // A missing file returns the default given.
        QCOMPARE(ini.readString("PASTA", "PATH", "x"), QStringLiteral("x"));  // no file
        QVERIFY(ini.writeString("PASTA", "PATH", "192.168.0.2:c:\\tarvenil"));
        QVERIFY(ini.writeString("OUTRA", "K", "v"));
        // Section and key match without regard to case. The rewrite keeps the first spelling
        // ("[PASTA]", "PATH") and the section's position, and replaces only the value.
        QVERIFY(ini.writeString("pasta", "path", "c:\\novo"));  // same key, other case
        QCOMPARE(ini.readString("Pasta", "Path"), QStringLiteral("c:\\novo"));
        QCOMPARE(ini.readString("OUTRA", "K"), QStringLiteral("v"));
        QFile f(ini.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is written with CRLF line ends, and the colon and backslashes in values are
        // stored literally.
        QCOMPARE(f.readAll(), QByteArray("[PASTA]\r\nPATH=c:\\novo\r\n[OUTRA]\r\nK=v\r\n"));
    }
};

TARVENIL_TEST_MAIN(TestPtBr)
#include "tst_ptbr.moc"
