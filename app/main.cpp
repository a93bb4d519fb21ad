#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>

#include "app/deployment.h"
#include "app/enginelocks.h"
#include "app/preparaservidor.h"
#include "app/programa.h"
#include "app/settings.h"
#include "report/documento.h"
#include "report/tfpreview.h"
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
    app::useOwnEngineLockFolder();
    app::createPrivateFolder(deployment.folder());  // the settings file is written there first
    const app::Settings settings = app::Settings::load(deployment.settingsFile());
    try {
        app::createDeployment(deployment, settings.databaseUser, settings.databasePassword, single);
    } catch (const std::exception& e) {
        err << "Não foi possível criar o banco de dados: " << QString::fromUtf8(e.what())
            << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Banco de dados criado em " << deployment.databaseFile() << Qt::endl;
    return 0;
}

bool hasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], flag) == 0)
            return true;
    return false;
}

// The file named on the command line, if any: the desktop opens prepared reports this way.
QString fileArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--deploy-dir"))
            ++i;
        else if (!arguments.at(i).startsWith(u'-'))
            return arguments.at(i);
    }
    return {};
}

// A prepared report needs no database: it is shown in a preview of its own, which prints and
// exports it, while the program itself may be running or not.
int showPreparedReport(const QString& path) {
    ui::TraduzDialogos();
    QString erro;
    const auto documento = relatorio::Documento::abre(path, &erro);
    if (!documento) {
        ui::aviso(QStringLiteral("Não consegui abrir o relatório %1.\rMensagem de erro:  %2")
                      .arg(QFileInfo(path).fileName(), erro));
        return 1;
    }
    relatorio::TfPreview preview;
    preview.mostra(*documento);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (hasFlag(argc, argv, "--prepare-server")) {
        QCoreApplication core(argc, argv);
        QTextStream out(stdout), err(stderr);
        QString erro;
        const auto preparo = app::PreparaServidor::fromArguments(core.arguments(), &erro);
        if (!erro.isEmpty()) {
            err << erro
                << "\nUso: tarvenil --prepare-server SERVIDOR:PASTA [--user NOME] "
                   "[--change-password]"
                << Qt::endl;
            return 2;
        }
        return preparo.run(app::perguntaSenha, out, err);
    }
    if (hasFlag(argc, argv, "--create-database")) {
        QCoreApplication core(argc, argv);
        return createDatabase(app::Deployment::fromArguments(core.arguments(), kPackaged),
                              hasFlag(argc, argv, "--single"));
    }

    ui::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvenil"));
    // The desktop entry's name ties the windows to the menu's entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.tarvenil.Tarvenil"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    ui::installQtTranslations();
    ui::useIconTheme();
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("tarvenil"), QIcon(QStringLiteral(":/tarvenil.svg"))));
    ui::DialogMessages dialogs;
    const QString messagesFile = qEnvironmentVariable("TARVENIL_MESSAGES_FILE");
    ui::LogMessages logged(messagesFile);
    ui::installMessageService(messagesFile.isEmpty() ? static_cast<ui::MessageService*>(&dialogs)
                                                     : &logged);

    if (const QString file = fileArgument(application.arguments()); !file.isEmpty())
        return showPreparedReport(file);

    const app::Deployment deployment =
        app::Deployment::fromArguments(application.arguments(), kPackaged);
    const bool firstStart = kPackaged && deployment.needsFirstStart();
    if (firstStart || deployment.hasSingle())
        app::useOwnEngineLockFolder();
    // The packaged build's first start: the user's own folder, an empty database and the
    // single-user marker, as the installer of a single station made them. A start that failed
    // half-way left no database, so it comes back here.
    if (firstStart) {
        try {
            const app::Settings defaults;
            app::createDeployment(deployment, defaults.databaseUser, defaults.databasePassword,
                                  true);
        } catch (const std::exception& e) {
            ui::TraduzDialogos();  // the program ends after this message
            ui::erro(QStringLiteral("Não foi possível preparar a pasta do programa %1 na primeira "
                                    "execução.\rMensagem de erro:  %2")
                         .arg(deployment.folder(), QString::fromUtf8(e.what())));
            return 1;
        }
    }
    app::Programa programa(deployment, app::Settings::load(deployment.settingsFile()));
    return programa.run();
}
