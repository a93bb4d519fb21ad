// Message kinds and captions, the default error box and the silent abort.
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "db/dberror.h"
#include "support/fixture.h"
#include "ui/application.h"
#include "ui/dialogmessages.h"
#include "ui/messages.h"
#include "ui/silentabort.h"

using ui::MessageKind;

namespace {

// Throws from inside an event handler, as a screen's handler would.
class Thrower : public QObject {
  public:
    // Run by event() for each QEvent::User sent to this object; each test sets it just before
    // sending, so one Thrower serves both the abort case and the error case.
    std::function<void()> action;
    // Calls the action only for QEvent::User and then hands every event, that one included, to
    // QObject::event, so anything thrown comes out of a normal event handler.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            action();
        return QObject::event(e);
    }
};

}  // namespace

class TestMessages : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before each test slot: it empties the recorded messages and undoes the Portuguese
    // dialogs, which other tests turn on, so the captions test first sees the English captions.
    void init() {
        testing::messages().clear();
        ui::restoreStandardDialogs();
    }

    // Qt's own dialogs (the file dialogs above all) speak Portuguese too.
    void qtDialogsInPortuguese() {
        QVERIFY(ui::installQtTranslations());
        QFileDialog d(nullptr, "x");
        // Without this option the platform dialog could be used, and the buttons and labels
        // searched for below would not exist as child widgets.
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptSave);
        QStringList texts;
        for (auto* b : d.findChildren<QPushButton*>())
            texts << b->text();
        for (auto* l : d.findChildren<QLabel*>())
            texts << l->text();
        // The expected list holds the buttons first and then the labels, matching the order of the
        // two loops above.
        QCOMPARE(texts, QStringList({"&Salvar", "Cancelar",
                                     "Procurar em:", "&Nome do arquivo:", "Arquivos do tipo:"}));
    }

    void captionsBeforeAndAfterTraduzDialogos() {
        auto& m = testing::messages();
        auto showAll = [] {
            ui::informacao("i");
            ui::aviso("w");
            ui::erro("e");
            ui::confirma("c");
            ui::mensagem("p");
        };
        showAll();
        ui::TraduzDialogos();
        showAll();
        QStringList captions;
        for (const auto& s : m.shown)
            captions << s.caption;
        // Each showAll call records five messages, so the first five captions come before
        // TraduzDialogos and the last five come after it.
        QCOMPARE(captions,
                 QStringList({"Information", "Warning", "Error", "Confirm", "Tarvenil",
                              "Informação", "Informação", "Erro", "Confirme", "Tarvenil"}));
        QCOMPARE(ui::yesText(), QStringLiteral("Sim"));
        QCOMPARE(ui::noText(), QStringLiteral("Não"));
    }

    void confirmationAnsweredNo() {
        // The recorder uses up the answers in order: the first confirma gets false and the second
        // gets true.
        testing::messages().answers = {false, true};
        QVERIFY(!ui::confirma("Excluir?"));
        QVERIFY(ui::confirma("Excluir?"));
    }

    // The event loop swallows the silent abort and shows any other error in the default box.
    void uncaughtErrorsInHandlers() {
        auto& m = testing::messages();
        Thrower t;
        t.action = [] { ui::Abort(); };
        QEvent abort(QEvent::User);
        // sendEvent delivers the event at once, through the application object, so no event loop
        // has to run for the handler's exception to be dealt with.
        QCoreApplication::sendEvent(&t, &abort);
        QVERIFY(m.shown.isEmpty());

        t.action = [] { throw db::DbError("lock conflict on no wait transaction"); };
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&t, &e);
        QCOMPARE(m.shown.size(), 1);
        QCOMPARE(m.last().kind, MessageKind::DefaultError);
        QCOMPARE(m.last().caption, QStringLiteral("Tarvenil"));
        QCOMPARE(m.last().text, QStringLiteral("lock conflict on no wait transaction"));
    }

    // The real dialogs: Portuguese buttons, and "Não" answers no.
    void realConfirmationDialog() {
        ui::DialogMessages real;
        // installMessageService returns the service it replaces. It is put back before any check,
        // so a failed check cannot leave the real dialogs in place for later tests.
        ui::MessageService* recorder = ui::installMessageService(&real);
        ui::TraduzDialogos();
        QStringList buttons;
        QString caption;
        // A zero timer fires only after confirma has opened its modal box and is running that
        // box's event loop, so the box is then the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            QPushButton* no = nullptr;
            for (auto* b : box->findChildren<QPushButton*>()) {
                buttons << b->text();
                if (b->text() == "Não")
                    no = b;
            }
            QVERIFY(no);
            no->click();
        });
        const bool answer = ui::confirma("Deseja continuar?");
        ui::installMessageService(recorder);
        QVERIFY(!answer);
        QCOMPARE(caption, QStringLiteral("Confirme"));
        // The buttons are sorted so the check does not depend on the order in which the child
        // widgets are found.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Não", "Sim"}));
    }

    // A failure's house message with the database's reason behind "Mostrar detalhes...".
    void realBoxWithDetails() {
        ui::DialogMessages real;
        ui::MessageService* recorder = ui::installMessageService(&real);
        ui::TraduzDialogos();
        QString text, details;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            details = box->detailedText();
            box->accept();
        });
        ui::informacao("Não foi possível fazer o backup.",
                       "Não foi possível gravar /x.gbk:\rNo space left on device");
        ui::installMessageService(recorder);
        QCOMPARE(text, QStringLiteral("Não foi possível fazer o backup."));
        // The carriage return in the details argument is expected back as a newline in the box's
        // detailed text.
        QCOMPARE(details, QStringLiteral("Não foi possível gravar /x.gbk:\nNo space left on device"));
    }

    void waitBox() {
        {
            // The box stays visible only while this object is in scope. The caption is still the
            // English one, because init has undone the translation.
            ui::WaitBox wait("Aguarde...");
            QVERIFY(testing::messages().waitVisible);
            QCOMPARE(testing::messages().last().caption, QStringLiteral("Information"));
        }
        QVERIFY(!testing::messages().waitVisible);
    }
};

TARVENIL_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
