/*
 * Catches whatever an event handler throws at notify(), the one point every Qt event passes
 * through, and hands it to reportUncaught(). reportUncaught() rethrows the stored exception and
 * sorts it by type: silence, the unreachable-server message, or the default error box.
 * runHandler() in the header sends directly called code down the same path.
 */
#include "ui/application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "db/dberror.h"
#include "ui/messages.h"
#include "ui/silentabort.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUncaught(std::current_exception());
        // True marks the event as handled, so the exception ends here instead of unwinding through
        // Qt's loop.
        return true;
    }
}

bool installQtTranslations() {
    // The application owns the translator, so it lives as long as the program; on a failed load it
    // is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

const QString kServidorInacessivel = QStringLiteral(
    "Não consegui me comunicar com o servidor do banco de dados, verifique se o servidor está "
    "ligado e se a rede está conectada e tente novamente, caso o problema persista entre em "
    "contato com o suporte técnico.");

}  // namespace

void reportUncaught(std::exception_ptr error) {
    try {
        // The catch clauses below are tried in order, so the specific types must stay above
        // std::exception and the catch-all.
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const db::DbError& e) {
        if (e.serverUnreachable())  // the engine's text is English and says little to the user
            erro(kServidorInacessivel, e.message());
        else
            defaultErrorBox(e.message());
    } catch (const std::exception& e) {
        // what() is read as UTF-8.
        defaultErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        // Anything thrown that is not a std::exception carries no text to show.
        defaultErrorBox(QStringLiteral("Erro desconhecido."));
    }
}

}  // namespace ui
