// The formatted edit field and the focus-colour controls, driven by real key and focus events.
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include "support/fixture.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/ptbr.h"

using ui::TEditK;

namespace {

// Each test builds its own Form: a shown, active window holding one widget of each kind in a
// vertical layout, with the field under test second so a test can Tab into it and out of it.
struct Form {
    QWidget window;
    // With the focus elsewhere at first, the field under test is entered only when a test moves
    // the focus to it, so its entering work (stripping, selecting) is what the test observes.
    QLineEdit* start = new QLineEdit;  // takes the focus when the window opens
    TEditK* ed = new TEditK;
    // The field after ed in the Tab order: leaving ed with Tab needs a target, and
    // zeroTextThenLeaveAgain checks that the focus lands here once ed lets it go.
    TEditK* next = new TEditK;
    // The button, combo box and note come next in the Tab order; the focus-colour, key and paste
    // tests use them.
    ui::TBitBtnK* button = new ui::TBitBtnK("Gravar");
    ui::TComboBoxK* combo = new ui::TComboBoxK;
    ui::TMemoK* memo = new ui::TMemoK;

    // The widgets are created without a parent and adopted by the window as the layout takes them,
    // so the Tab order the tests walk (start, ed, next, button, combo, memo) follows the loop
    // below; the window owns and deletes them.
    Form() {
        auto* l = new QVBoxLayout(&window);
        // Each pointer is cast to QWidget* so that the braced list has a single element type for
        // the range loop.
        for (QWidget* w : {static_cast<QWidget*>(start), static_cast<QWidget*>(ed),
                           static_cast<QWidget*>(next), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(combo), static_cast<QWidget*>(memo)})
            l->addWidget(w);
        combo->addItems({"Ativo", "Inativo"});
        // Focus and key events reach only an active window, so the constructor waits for
        // activation before any test types; start holding the focus confirms ed has not been
        // entered yet.
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(start->hasFocus());
    }

    // "n2" number with 2 decimals, "c2" currency, "p1" percentage, "d" date, "d-" date not
    // required, "u" upper case, "#" digits only; "c2/15" a number for a NUMERIC(15,2), "c2?" a
    // number that may stay empty.
    void configure(QString setup) {
        // The trailing "?" is read before it is chopped: "c2/15?" makes the field optional and the
        // rest is parsed as "c2/15".
        ed->setOpcional(setup.endsWith(u'?'));
        if (setup.endsWith(u'?'))
            setup.chop(1);
        // The part after "/" is the column's digit count, 15 for "c2/15"; with no slash the
        // section is empty and toInt gives 0, which every other setup passes.
        ed->setDigitos(setup.section(u'/', 1).toInt());
        setup = setup.section(u'/', 0, 0);
        // Only the first letter chooses the kind; each flag below is set or cleared on every call,
        // so a later configure keeps nothing of the defaults or an earlier setup.
        const QChar kind = setup.at(0);
        ed->setNumero(kind == 'n' || kind == 'c' || kind == 'p');
        ed->setMoeda(kind == 'c');
        ed->setPorcentagem(kind == 'p');
        ed->setData(kind == 'd');
        // True for every setup except "d-", non-date ones included.
        ed->setDataRequerida(setup != "d-");
        ed->setCharCase(kind == 'u' ? TEditK::CharCase::Upper : TEditK::CharCase::Normal);
        ed->setNumbersOnly(kind == '#');
        // Decimals come from the digits after the letter: "n3" gives 3, "c2" gives 2, and a bare
        // "n" gives 0 because mid(1) is empty.
        if (ed->Numero())
            ed->setCasaDecimal(setup.mid(1).toInt());
    }

    // "<" stands for the Left arrow, "~" for Backspace.
    void type(const QString& keys) {
        // Keys go one at a time, so each character is a separate key event that the field can
        // filter, convert or refuse, as a person typing would send them.
        for (QChar c : keys) {
            if (c == '<') {
                QTest::keyClick(ed, Qt::Key_Left);
            } else if (c == '~') {
                QTest::keyClick(ed, Qt::Key_Backspace);
            } else if (c.unicode() > 127) {  // QTest only maps ASCII to keys
                QTest::sendKeyEvent(QTest::Press, ed, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, ed, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            } else {
                QTest::keyClicks(ed, QString(c));
            }
        }
    }
};

// The text a required date field is expected to show after a bad exit, in the field's own date
// format; editK puts it wherever a row says "{hoje}".
QString today() {
    return ptbr::formatDate(QDate::currentDate());
}

}  // namespace

class TestInputControls : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The recorded messages are cleared before each test and each data row, so the counts compared
    // below are that row's own.
    void init() { testing::messages().clear(); }

    // Each row gives the setup (see Form::configure), the text the program sets before the focus
    // arrives, the keys typed, the text just before Tab, the text after Tab, whether the field
    // kept the focus, and how many messages it showed.
    void editK_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("initial");  // set by the program before entering
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("whileIn");  // text before leaving
        QTest::addColumn<QString>("afterExit");
        QTest::addColumn<bool>("keepsFocus");
        QTest::addColumn<int>("messages");

        // An empty number field leaves its zero text "0,00" on the first Tab but keeps the focus,
        // with no message; zeroTextThenLeaveAgain shows the second Tab letting it go.
        QTest::newRow("empty 2 decimals -> zero text") << "n2"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "0,00" << true << 0;
        QTest::newRow("currency zero text gets R$") << "c2"
                                                    << "0,00"
                                                    << ""
                                                    << "0,00"
                                                    << "R$ 0,00" << false << 0;
        // Entering strips the symbol and the group dots, so "R$ 1.234,57" is edited as "1234,57"
        // and formatted back on leaving.
        QTest::newRow("entering currency strips") << "c2"
                                                  << "R$ 1.234,57"
                                                  << ""
                                                  << "1234,57"
                                                  << "R$ 1.234,57" << false << 0;
        // Three decimals typed into a two-decimal currency field: 1234,567 rounds up to R$
        // 1.234,57 on leaving.
        QTest::newRow("currency rounds") << "c2"
                                         << ""
                                         << "1234,567"
                                         << "1234,567"
                                         << "R$ 1.234,57" << false << 0;
        // The typed point is stored as a comma, and three decimals pad 1234,5 to 1.234,500.
        QTest::newRow("point becomes comma") << "n3"
                                             << ""
                                             << "1234.5"
                                             << "1234,5"
                                             << "1.234,500" << false << 0;
        // With no decimals both the point and the comma are dropped, so "12.,34" is typed as 1234
        // and leaves as 1.234.
        QTest::newRow("0 decimals takes no separator") << "n0"
                                                       << ""
                                                       << "12.,34"
                                                       << "1234"
                                                       << "1.234" << false << 0;
        QTest::newRow("percentage") << "p1"
                                    << ""
                                    << "12,5"
                                    << "12,5"
                                    << "12,5%" << false << 0;
        // What a number field cannot take is refused with a word, never changed into another
        // value: the field falls back to its zero text and keeps the focus.
        QTest::newRow("typed minus refused on leaving") << "n2"
                                                        << ""
                                                        << "-5"
                                                        << "-5"
                                                        << "0,00" << true << 1;
        QTest::newRow("program's minus refused on leaving") << "n2"
                                                            << "-12,50"
                                                            << ""
                                                            << "-12,50"
                                                            << "0,00" << true << 1;
        QTest::newRow("two commas -> zero text") << "n2"
                                                 << ""
                                                 << "1,2,3"
                                                 << "1,2,3"
                                                 << "0,00" << true << 1;
        // The zero text is "0,0%"; taking the focus back enters the field, which strips the sign.
        QTest::newRow("percent zero text") << "p1"
                                           << ""
                                           << ",,,"
                                           << ",,,"
                                           << "0,0" << true << 1;
        QTest::newRow("5 decimals has no zero text") << "n5"
                                                     << ""
                                                     << "1,2,3"
                                                     << "1,2,3"
                                                     << "1,2,3" << true << 1;
        // With a digit count set, typed points still become commas, so "1.234.567,89" reads
        // "1,234,567,89" while in and leaves as R$ 1.234.567,89; in the next row, 1,234,567, with
        // three digits after its last comma, leaves as R$ 1.234.567,00.
        QTest::newRow("grouped as written") << "c2/15"
                                            << ""
                                            << "1.234.567,89"
                                            << "1,234,567,89"
                                            << "R$ 1.234.567,89" << false << 0;
        QTest::newRow("grouped without decimals") << "c2/15"
                                                  << ""
                                                  << "1.234.567"
                                                  << "1,234,567"
                                                  << "R$ 1.234.567,00" << false << 0;
        // Thirteen integer digits and two decimals, the fifteen a NUMERIC(15,2) holds, leave whole
        // and unrounded.
        QTest::newRow("every digit the column holds") << "c2/15"
                                                      << ""
                                                      << "9999999999999,99"
                                                      << "9999999999999,99"
                                                      << "R$ 9.999.999.999.999,99" << false << 0;
        QTest::newRow("fifteen digits not rounded") << "c2/15"
                                                    << ""
                                                    << "1234567890123,45"
                                                    << "1234567890123,45"
                                                    << "R$ 1.234.567.890.123,45" << false << 0;
        // Fourteen integer digits exceed NUMERIC(15,2): refused with a message, back to the zero
        // text, focus kept.
        QTest::newRow("beyond the column") << "c2/15"
                                           << ""
                                           << "99999999999999,99"
                                           << "99999999999999,99"
                                           << "0,00" << true << 1;
        // 9999999999999,999 rounds to 10000000000000,00, fourteen integer digits, so it is refused
        // although only thirteen were typed.
        QTest::newRow("rounding past the column") << "c2/15"
                                                  << ""
                                                  << "9999999999999,999"
                                                  << "9999999999999,999"
                                                  << "0,00" << true << 1;
        // NUMERIC(5,2) holds at most 999,99, so 1000 is refused; the message check in editK
        // accepts one that names 999,99%.
        QTest::newRow("percent beyond NUMERIC(5,2)") << "p2/5"
                                                     << ""
                                                     << "1000"
                                                     << "1000"
                                                     << "0,00" << true << 1;
        QTest::newRow("optional stays empty") << "c2/15?"
                                              << ""
                                              << ""
                                              << ""
                                              << "" << false << 0;
        // Entering strips "R$ 10,00" to "10,00" and selects all of it, so one Backspace empties
        // the field, and an optional field may be left empty.
        QTest::newRow("optional emptied") << "c2/15?"
                                          << "R$ 10,00"
                                          << "~"
                                          << ""
                                          << "" << false << 0;
        // Eight typed digits get their slashes while typing; in the next row a slash typed by hand
        // is dropped, not doubled.
        QTest::newRow("date slashes on key-down") << "d"
                                                  << ""
                                                  << "15012024"
                                                  << "15/01/2024"
                                                  << "15/01/2024" << false << 0;
        QTest::newRow("typed slash dropped") << "d"
                                             << ""
                                             << "15/01/2024"
                                             << "15/01/2024"
                                             << "15/01/2024" << false << 0;
        // The letters are dropped, leaving the incomplete "15/0"; on leaving, the field shows
        // today's date, keeps the focus and shows the date message.
        QTest::newRow("letters dropped in dates") << "d"
                                                  << ""
                                                  << "1a5b0"
                                                  << "15/0"
                                                  << "{hoje}" << true << 1;
        // The Left arrow after "15" puts in the slash that "15" alone did not have yet.
        QTest::newRow("arrow key adds slash") << "d"
                                              << ""
                                              << "15<"
                                              << "15/"
                                              << "{hoje}" << true << 1;
        QTest::newRow("optional date left empty") << "d-"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "" << false << 0;
        QTest::newRow("required date left empty") << "d"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "{hoje}" << true << 1;
        QTest::newRow("impossible date on exit") << "d"
                                                 << ""
                                                 << "31022024"
                                                 << "31/02/2024"
                                                 << "{hoje}" << true << 1;
        // The ninth digit follows the complete, impossible 31/02/2024; the row expects "1" alone
        // in the field and two messages in all, one of them for leaving with "1".
        QTest::newRow("impossible date while typing") << "d"
                                                      << ""
                                                      << "310220241"
                                                      << "1"
                                                      << "{hoje}" << true << 2;
        // Accented letters reach the field through the non-ASCII branch of Form::type and are
        // upper-cased like the rest.
        QTest::newRow("upper case") << "u"
                                    << ""
                                    << "obra ção"
                                    << "OBRA ÇÃO"
                                    << "OBRA ÇÃO" << false << 0;
        QTest::newRow("digits only") << "#"
                                     << ""
                                     << "a1b2"
                                     << "12"
                                     << "12" << false << 0;
    }
    // Every row goes through the same steps: configure, set the program's text, enter with the Tab
    // reason, type, then Tab out and compare text, focus and messages.
    void editK() {
        QFETCH(QString, setup);
        QFETCH(QString, initial);
        QFETCH(QString, keys);
        QFETCH(QString, whileIn);
        QFETCH(QString, afterExit);
        QFETCH(bool, keepsFocus);
        QFETCH(int, messages);
        afterExit.replace("{hoje}", today());

        Form f;
        f.configure(setup);
        f.ed->setText(initial);
        // The Tab reason makes the field act as entered from the keyboard; it must then select its
        // whole text, checked next, so typed keys replace the initial text rather than add to it.
        f.ed->setFocus(Qt::TabFocusReason);
        QVERIFY(f.ed->hasFocus());
        QCOMPARE(f.ed->selectedText(), f.ed->text());
        f.type(keys);
        QCOMPARE(f.ed->text(), whileIn);
        // The key goes to the field itself; whether the focus moves on is the field's own choice,
        // compared through keepsFocus.
        QTest::keyClick(f.ed, Qt::Key_Tab);
        QCOMPARE(f.ed->text(), afterExit);
        QCOMPARE(f.ed->hasFocus(), keepsFocus);
        QCOMPARE(testing::messages().shown.size(), messages);
        // Every message must be an information box; a date field must give its one fixed date
        // message, and a number field's text must contain one of the phrases or limits below.
        for (const auto& m : testing::messages().shown) {
            QCOMPARE(m.kind, ui::MessageKind::Information);
            if (f.ed->Data())
                QCOMPARE(m.text, TEditK::invalidDateMessage());
            else  // says why, and what the field takes
                QVERIFY2(m.text.contains(u"negativos") || m.text.contains(u"1.234,56") ||
                             m.text.contains(u"R$ 9.999.999.999.999,99") ||
                             m.text.contains(u"999,99%"),
                         qPrintable(m.text));
        }
    }

    // The limit stops typing and pasting only: a text the program sets, or formats on leaving,
    // is never cut, and an over-long text can still be shortened.
    void typingLimit() {
        Form f;
        f.ed->setMaxLength(5);
        f.ed->setFocus(Qt::TabFocusReason);
        // Seven keys against a limit of 5 keep only the first five.
        f.type("1234567");
        QCOMPARE(f.ed->text(), QStringLiteral("12345"));
        // Set by the program, eight characters stay past the limit of 5, and with the cursor at
        // the end one Backspace still shortens them to seven.
        f.ed->setText("abcdefgh");
        QCOMPARE(f.ed->text(), QStringLiteral("abcdefgh"));
        f.ed->setCursorPosition(8);
        QTest::keyClick(f.ed, Qt::Key_Backspace);
        QCOMPARE(f.ed->text(), QStringLiteral("abcdefg"));

        f.configure("c2");
        f.ed->setMaxLength(18);
        f.ed->clear();
        f.type("1234567890,12");
        QTest::keyClick(f.ed, Qt::Key_Tab);
        QCOMPARE(f.ed->text(), QStringLiteral("R$ 1.234.567.890,12"));
        // Entering again strips it back to the 13 typed characters.
        f.ed->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.ed->text(), QStringLiteral("1234567890,12"));
    }

    // Pasted or dropped text follows the typing rules: one line, the field's case, and as much
    // as fits, with a word when the end was left out.
    void pastedText_data() {
        // Each row gives the setup, the limit, the text with "|" marking the cursor, the clipboard
        // text, the resulting text, and how many messages.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");  // "|" is the cursor
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("messages");
        QTest::newRow("fits") << "u" << 10 << "AB|"
                              << "cd"
                              << "ABCD" << 0;
        // "\r\n", the tab and the final "\n" each become one blank; the last one stays at the end.
        QTest::newRow("lines and tabs become blanks") << "u" << 0 << "|"
                                                      << "rua a\r\nnº 5\tfundos\n"
                                                      << "RUA A Nº 5 FUNDOS " << 0;
        // A limit of 5 with "12" in the field leaves room for 3, so "abcd" is cut to "abc" and one
        // message is counted.
        QTest::newRow("cut at the limit, said") << "n" << 5 << "12|"
                                                << "abcd"
                                                << "12abc" << 1;
        // Room for 4 between "A" and "Z": "bcde" goes in at the cursor and "Z" stays after it.
        QTest::newRow("cut in the middle") << "n" << 6 << "A|Z"
                                           << "bcdefgh"
                                           << "AbcdeZ" << 1;
        // No room at all: nothing is inserted and no message is counted.
        QTest::newRow("a full field takes nothing") << "n" << 3 << "ABC|"
                                                    << "d"
                                                    << "ABC" << 0;
        // 10000 characters are cut to the 80 that fit, upper-cased, with one message.
        QTest::newRow("10k into an 80-character note")
            << "u" << 80 << "|" << QString(10000, u'x') << QString(80, u'X') << 1;
    }
    void pastedText() {
        QFETCH(QString, setup);
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, messages);
        Form f;
        f.configure(setup);
        f.ed->setMaxLength(limit);
        f.ed->setFocus(Qt::TabFocusReason);
        // The text goes in without the marker, and the cursor goes where the marker stood, index 2
        // for "12|".
        f.ed->setText(QString(before).remove(u'|'));
        f.ed->setCursorPosition(int(before.indexOf(u'|')));
        QGuiApplication::clipboard()->setText(pasted);
        // The standard paste shortcut makes the field take the clipboard text as a user's paste
        // would.
        QTest::keySequence(f.ed, QKeySequence::Paste);
        QCOMPARE(f.ed->text(), after);
        QCoreApplication::processEvents();  // the word about the cut comes after the paste
        QCOMPARE(testing::messages().shown.size(), messages);
        // The message must begin with the pasted length; only the 10000-character row reaches 1000
        // or more, and its count is expected grouped as "10.000", the others as plain numbers such
        // as 4 or 7.
        if (messages)
            QVERIFY2(testing::messages().last().text.startsWith(
                         QStringLiteral("O texto colado tem %1 caracteres")
                             .arg(pasted.size() >= 1000 ? QStringLiteral("10.000")
                                                        : QString::number(pasted.size()))),
                     qPrintable(testing::messages().last().text));
    }

    // The same rules in a note of several lines kept on one.
    void pastedNote() {
        // "linha 1\n\tlinha 2" becomes "LINHA 1  LINHA 2", the newline and the tab each a blank,
        // and the limit of 10 keeps "LINHA 1  L", with one message.
        Form f;
        f.memo->setMaxLength(10);
        f.memo->setUpperCase(true);
        f.memo->setWantReturns(false);
        f.memo->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText("linha 1\n\tlinha 2");
        QTest::keySequence(f.memo, QKeySequence::Paste);
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("LINHA 1  L"));
        QCoreApplication::processEvents();
        QCOMPARE(testing::messages().shown.size(), 1);
    }

    // Leaving a zero-text field again keeps the text (and adds the symbol to money).
    void zeroTextThenLeaveAgain() {
        // The first Tab turns the empty field into its zero text and keeps the focus; the second
        // Tab finds that text already there, adds the symbol and lets the focus go to next.
        Form f;
        f.configure("c2");
        f.ed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.ed, Qt::Key_Tab);
        QCOMPARE(f.ed->text(), QStringLiteral("0,00"));
        QVERIFY(f.ed->hasFocus());
        QTest::keyClick(f.ed, Qt::Key_Tab);
        QCOMPARE(f.ed->text(), QStringLiteral("R$ 0,00"));
        QVERIFY(f.next->hasFocus());
    }

    // The screen's handlers run after the field's own work: the key handler sees the character
    // as filtered, the exit handler the formatted text, also after the focus was put back.
    void screenHandlersRunAfterTheField() {
        // The expected log traces the order: on entering the handler already sees the stripped
        // "10,00"; the typed point reaches the key handler as ","; "a" is seen as a key down, then
        // as a null character, dropped by the number field; on leaving the text is already "R$
        // 1,50".
        Form f;
        f.configure("c2");
        QStringList log;
        connect(f.ed, &TEditK::entered, [&] { log << "enter:" + f.ed->text(); });
        connect(f.ed, &TEditK::exited, [&] {
            log << QString("exit:%1:%2").arg(f.ed->text(), f.ed->hasFocus() ? "focus" : "away");
        });
        f.ed->onKeyPress = [&](QChar& c) {
            log << QString("key:") + (c.isNull() ? QString("#0") : QString(c));
        };
        f.ed->onKeyDown = [&](int key) {
            if (key == Qt::Key_A)
                log << "down:A";
        };
        f.ed->setText("R$ 10,00");
        f.ed->setFocus(Qt::TabFocusReason);
        f.ed->selectAll();
        QTest::keyClicks(f.ed, "1.5a");
        QTest::keyClick(f.ed, Qt::Key_Tab);
        // Set while next has the focus, "1,2,3" is entered unchanged by Backtab; Tab refuses it,
        // the field falls back to "0,00", takes the focus again (a second "enter") and only then
        // reports its exit, still focused.
        f.ed->setText("1,2,3");
        QTest::keyClick(f.next, Qt::Key_Backtab);
        QTest::keyClick(f.ed, Qt::Key_Tab);
        QCOMPARE(log, QStringList({"enter:10,00", "key:1", "key:,", "key:5", "down:A", "key:#0",
                                   "exit:R$ 1,50:away", "enter:1,2,3", "enter:0,00",
                                   "exit:0,00:focus"}));
    }

    // A screen's key-press handler may change or drop the character.
    void screenKeyHandlerChangesTheCharacter() {
        // A null character drops the key and a changed one is inserted in its place: "axyb" gives
        // "azb".
        Form f;
        f.ed->onKeyPress = [](QChar& c) {
            if (c == 'x')
                c = QChar();
            else if (c == 'y')
                c = 'z';
        };
        f.ed->setFocus();
        QTest::keyClicks(f.ed, "axyb");
        QCOMPARE(f.ed->text(), QStringLiteral("azb"));
    }

    // A message box takes the focus from a button; the screen's code moves the focus on
    // meanwhile: once the box is gone the button is not left coloured.
    void buttonColourAfterAMessageBox() {
        // The button shows clInfoBk while focused; the focus moves to ed while the box holds the
        // activation, and once the window is active again ed must have the focus and the button
        // must be back to clWindow.
        Form f;
        f.button->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui::background(f.button), ui::clInfoBk());
        QMessageBox box(QMessageBox::Information, "Informação", "texto");
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        f.ed->setFocus();
        box.close();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QCOMPARE(QApplication::focusWidget(), f.ed);
        QCOMPARE(ui::background(f.button), ui::clWindow());
    }

    // Enter presses the focused button, as Space does.
    void enterPressesTheButton() {
        // Return and the keypad's Enter each count as one click, two in all.
        Form f;
        int clicks = 0;
        QObject::connect(f.button, &QPushButton::clicked, [&] { ++clicks; });
        f.button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.button, Qt::Key_Return);
        QTest::keyClick(f.button, Qt::Key_Enter);
        QCOMPARE(clicks, 2);
    }

    // Edit fields take clCream, the button and the combo box clInfoBk, the note the colour given
    // by setCorFoco; each goes back to clWindow when the focus leaves, the note's by a
    // programmatic Backtab to ed.
    void focusColours() {
        Form f;
        f.memo->setCorFoco(QColor(Qt::yellow));
        f.ed->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui::background(f.ed), ui::clCream());
        QTest::keyClick(f.ed, Qt::Key_Tab);
        QCOMPARE(ui::background(f.ed), ui::clWindow());
        QCOMPARE(ui::background(f.next), ui::clCream());
        QTest::keyClick(f.next, Qt::Key_Tab);
        QCOMPARE(ui::background(f.button), ui::clInfoBk());
        QTest::keyClick(f.button, Qt::Key_Tab);
        QCOMPARE(ui::background(f.button), ui::clWindow());
        QCOMPARE(ui::background(f.combo), ui::clInfoBk());
        QTest::keyClick(f.combo, Qt::Key_Tab);
        QCOMPARE(ui::background(f.combo), ui::clWindow());
        QCOMPARE(ui::background(f.memo), QColor(Qt::yellow));
        f.ed->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(ui::background(f.memo), ui::clWindow());
        // If the two colours were equal, the button and combo checks above would pass whether or
        // not those controls had the focus.
        QVERIFY(ui::clInfoBk() != ui::clWindow());
    }

    // Return inserts nothing, as the note wants no returns, so " dois" follows "OBS UM" directly
    // and the limit of 8 keeps "OBS UM D".
    void memoNotes() {
        Form f;
        f.memo->setUpperCase(true);
        f.memo->setWantReturns(false);
        f.memo->setMaxLength(8);
        f.memo->setFocus();
        QTest::keyClicks(f.memo, "obs um");
        QTest::keyClick(f.memo, Qt::Key_Return);
        QTest::keyClicks(f.memo, " dois");
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("OBS UM D"));
    }

    // Bare controls that are never shown, checked as created: size, fonts, focus colour and the
    // required-date default, which Form::configure sets again in every setup.
    void looksOnCreation() {
        TEditK ed;
        QCOMPARE(ed.height(), 25);
        QCOMPARE(ed.font().family(), QStringLiteral("Courier New"));
        QCOMPARE(ed.font().pixelSize(), 13);
        QCOMPARE(ed.CorFoco(), QColor(255, 251, 240));
        QVERIFY(ed.DataRequerida());
        ui::TBitBtnK b;
        QCOMPARE(b.font().pointSize(), 8);
        QVERIFY(b.font().bold());
        ui::TLabelK l;
        QCOMPARE(l.font().family(), QStringLiteral("Arial"));
        QCOMPARE(l.font().pointSize(), 9);
    }
};

TARVENIL_TEST_MAIN(TestInputControls)
#include "tst_inputcontrols.moc"
