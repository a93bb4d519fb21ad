#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

#ifdef TARVENIL_PACKAGED
constexpr bool kPackaged = true;
#else
constexpr bool kPackaged = false;
#endif

// `tarvenil --create-database [--single]`: a new, empty database in the deployment folder,
// made first when it is missing.
int createDatabase(const app::Deployment& deployment, bool single) {
    QTextStream err(stderr);
    app::createPrivateFolder(deployment.folder());  // the settings file is written there first
    const app::Settings settings = app::Settings::load(deployment.settingsFile());
    try {
        app::createDeployment(deployment, settings.databaseUser, settings.databasePassword, single);
    } catch (const db::DbError& e) {
        err << "Não foi possível criar o banco de dados: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Banco de dados criado em "
                        << deployment.file(QStringLiteral("Tarvenil.fdb")) << Qt::endl;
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
        return createDatabase(app::Deployment::fromArguments(core.arguments(), kPackaged),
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

    const app::Deployment deployment =
        app::Deployment::fromArguments(application.arguments(), kPackaged);
    // The packaged build's very first start: the user's own folder, an empty database and
    // the single-user marker, as the installer of a single station made them.
    if (kPackaged && !QFileInfo::exists(deployment.folder())) {
        try {
            const app::Settings defaults;
            app::createDeployment(deployment, defaults.databaseUser, defaults.databasePassword,
                                  true);
        } catch (const std::exception&) {
            ui::reportUncaught(std::current_exception());
            return 1;
        }
    }
    app::Programa programa(deployment, app::Settings::load(deployment.settingsFile()));
    return programa.run();
}
