#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "app/deployment.h"
#include "app/programa.h"
#include "app/settings.h"
#include "db/database.h"
#include "db/dberror.h"
#include "ui/application.h"
#include "ui/dialogmessages.h"
#include "ui/icons.h"
#include "ui/logmessages.h"
#include "ui/messages.h"

namespace {

// `tarvenil --create-database [--single]`: a new, empty database in the deployment folder.
int createDatabase(const app::Deployment& deployment, bool single) {
    QTextStream err(stderr);
    const app::Settings settings = app::Settings::load(deployment.settingsFile());
    const QString path = deployment.file(QStringLiteral("Tarvenil.fdb"));
    try {
        db::createDatabase(deployment.singleUserClientLibrary(), path, settings.databaseUser,
                           settings.databasePassword);
    } catch (const db::DbError& e) {
        err << "Não foi possível criar o banco de dados: " << e.message() << Qt::endl;
        return 1;
    }
    if (single) {
        QFile marker(deployment.singleMarker());
        if (!marker.open(QIODevice::WriteOnly)) {
            err << "Não foi possível criar " << deployment.singleMarker() << Qt::endl;
            return 1;
        }
    }
    QTextStream(stdout) << "Banco de dados criado em " << path << Qt::endl;
    return 0;
}

bool hasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], flag) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (hasFlag(argc, argv, "--create-database")) {
        QCoreApplication core(argc, argv);
        return createDatabase(app::Deployment::fromArguments(core.arguments()),
                              hasFlag(argc, argv, "--single"));
    }

    ui::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvenil"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    ui::installQtTranslations();
    ui::useIconTheme();
    ui::DialogMessages dialogs;
    const QString messagesFile = qEnvironmentVariable("TARVENIL_MESSAGES_FILE");
    ui::LogMessages logged(messagesFile);
    ui::installMessageService(messagesFile.isEmpty() ? static_cast<ui::MessageService*>(&dialogs)
                                                     : &logged);

    const app::Deployment deployment = app::Deployment::fromArguments(application.arguments());
    app::Programa programa(deployment, app::Settings::load(deployment.settingsFile()));
    return programa.run();
}
