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
        return true;
    }
}

bool installQtTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void reportUncaught(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const db::DbError& e) {
        defaultErrorBox(e.message());
    } catch (const std::exception& e) {
        defaultErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        defaultErrorBox(QStringLiteral("Erro desconhecido."));
    }
}

}  // namespace ui
