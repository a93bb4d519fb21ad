/*
 * Builds the main window: menu, tool bar and status bar. Every command starts disabled and becomes
 * usable once setComando gives it an action. gatilhos_ holds each command's menu item and button,
 * and comandos_ holds its action; executa runs the action from either trigger. The first
 * non-spontaneous showing runs FormShow, which takes the single-instance lock, checks the program
 * version against the one stored through dmConfig, writes the default setting when none exists,
 * and may start the update check. dmConfig must be set before the window is shown.
 */
#include "app/fprincipal.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>

#include "app/settings.h"
#include "app/singleinstance.h"
#include "db/dberror.h"
#include "ui/desktop.h"
#include "ui/gravacao.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "utilities/tdmconfig.h"

namespace app {

namespace {

// The release date of a version text: its last eight characters, DDMMYYYY.
QDate dataDaVersao(const QString& versao) {
    // Only the tail of the version text is read. For example '…15032024' gives day 15, month 03
    // and year 2024. A text shorter than eight characters gives a shorter d, which the size check
    // rejects.
    const QString d = versao.right(8);
    bool okDay = false, okMonth = false, okYear = false;
    // The date is built before the checks. A failed toInt gives 0 and impossible parts such as
    // 31/02 give an invalid QDate, so isValid catches both.
    const QDate date(d.mid(4, 4).toInt(&okYear), d.mid(2, 2).toInt(&okMonth),
                     d.left(2).toInt(&okDay));
    // Any failure throws rather than returning a null date, so gravaVersao never compares an
    // invalid date. The exception propagates out of FormShow.
    if (d.size() != 8 || !okDay || !okMonth || !okYear || !date.isValid())
        throw std::runtime_error(
            QStringLiteral("'%1' não termina com uma data de versão válida (DDMMAAAA).")
                .arg(versao)
                .toStdString());
    return date;
}

}  // namespace

TfPrincipal::TfPrincipal(const Settings& settings, SingleInstance& lock, QWidget* parent)
    : QMainWindow(parent), settings_(settings), lock_(lock) {
    setObjectName(QStringLiteral("TfPrincipal"));
    // FormCreate runs first, so the Brazilian default locale is in place for every QLocale made
    // afterwards.
    FormCreate();
    setWindowTitle(QApplication::applicationName());
    criaMenu();
    criaBarraDeFerramentas();

    StatusBar1Panel = new QLabel(this);
    StatusBar1Panel->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1Panel->setMinimumWidth(430);  // and wider when the texts need it
    StatusBar1Panel->setText(settings.companyName + QStringLiteral(" - ") + settings.webSite +
                             QStringLiteral(" - Telefone: ") + settings.supportPhone +
                             QStringLiteral("  "));
    statusBar()->addWidget(StatusBar1Panel);
    statusBar()->setSizeGripEnabled(false);

    auto* fundo = new QWidget(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->setAutoFillBackground(true);
    setCentralWidget(fundo);

    // The default end leaves the event loop with code 0. The program may replace it with its own
    // function before the window is shown.
    terminate = [] { QCoreApplication::exit(0); };
}

void TfPrincipal::FormCreate() {
    // dd/mm/yyyy, comma for decimals, point for thousands, "R$": Brazilian Portuguese throughout.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::TraduzDialogos();
}

QString TfPrincipal::mensagemSistemaAberto() {
    return QStringLiteral(
        "O sistema já está aberto, acesse o sistema já aberto na barra de tarefas.");
}

void TfPrincipal::criaMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* cadastros = MainMenu1->addMenu(QStringLiteral("&Cadastros"));
    Clientes1 = cadastros->addAction(QStringLiteral("Clientes"));
    PrestadoresdeServios1 = cadastros->addAction(QStringLiteral("Prestadores de Serviços"));
    Servios1 = cadastros->addAction(QStringLiteral("Serviços"));
    Materiais1 = cadastros->addAction(QStringLiteral("Materiais"));
    Obras1 = cadastros->addAction(QStringLiteral("Obras"));
    LanamentosdeObras1 = MainMenu1->addAction(QStringLiteral("&Lançamentos de Obras"));
    // Reports over every work; one work's own reports stay on its entries screen.
    QMenu* relatorios = MainMenu1->addMenu(QStringLiteral("&Relatórios"));
    ResumodasObras1 = relatorios->addAction(QStringLiteral("Resumo das Obras"));
    QMenu* utilitarios = MainMenu1->addMenu(QStringLiteral("&Utilitários"));
    Backups1 = utilitarios->addAction(QStringLiteral("Backup"));
    RestauraodeBackup1 = utilitarios->addAction(QStringLiteral("Restauração de Backup"));
    ConfiguraodoCabealhodosRelatrios1 =
        utilitarios->addAction(QStringLiteral("Configuração do Cabeçalho dos Relatórios"));
    AtualizaodoSistema1 = utilitarios->addAction(QStringLiteral("Atualização do Sistema"));
    QMenu* ajuda = MainMenu1->addMenu(QStringLiteral("A&juda"));
    Suporte1 = ajuda->addAction(QStringLiteral("Suporte"));
    Sugestes1 = ajuda->addAction(QStringLiteral("Sugestões"));
    Fechar1 = MainMenu1->addAction(QStringLiteral("&Sair do Sistema"));

    // Each action pointer is paired with the name of its member, and the object names are set in
    // one pass once all actions exist.
    const std::pair<QAction*, const char*> names[] = {
        {Clientes1, "Clientes1"},
        {PrestadoresdeServios1, "PrestadoresdeServios1"},
        {Servios1, "Servios1"},
        {Materiais1, "Materiais1"},
        {Obras1, "Obras1"},
        {LanamentosdeObras1, "LanamentosdeObras1"},
        {ResumodasObras1, "ResumodasObras1"},
        {Backups1, "Backups1"},
        {RestauraodeBackup1, "RestauraodeBackup1"},
        {ConfiguraodoCabealhodosRelatrios1, "ConfiguraodoCabealhodosRelatrios1"},
        {AtualizaodoSistema1, "AtualizaodoSistema1"},
        {Suporte1, "Suporte1"},
        {Sugestes1, "Sugestes1"},
        {Fechar1, "Fechar1"},
    };
    for (const auto& [a, name] : names)
        a->setObjectName(QString::fromLatin1(name));

    // Only help and exit are wired here. The command items are wired by liga from
    // criaBarraDeFerramentas, because a command can join its menu item with a tool button that
    // does not exist yet.
    connect(Suporte1, &QAction::triggered, this, [this] { btnSuporteClick(); });
    connect(Sugestes1, &QAction::triggered, this, [this] { btnSugestoesClick(); });
    connect(Fechar1, &QAction::triggered, this, [this] { Fechar1Click(); });
}

QToolButton* TfPrincipal::botao(const QString& objectName, const QString& caption,
                                const QIcon& icon) {
    // Each button gets a fixed 120×50 size, a 32-pixel icon with its caption beneath, and
    // auto-raise, so it shows as flat until the pointer is over it.
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(120, 50);
    b->setAutoRaise(true);
    // Tahoma where it is installed, else its closest metric relative here.
    QFont f;
    f.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPixelSize(10);
    f.setBold(true);
    b->setFont(f);
    ToolBar1->addWidget(b);
    // An 8-pixel empty widget after each button keeps the buttons apart in the tool bar.
    auto* gap = new QWidget(ToolBar1);
    gap->setFixedWidth(8);
    ToolBar1->addWidget(gap);
    return b;
}

void TfPrincipal::criaBarraDeFerramentas() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    const auto icon = [](const char* name, const char* text, QColor c) {
        return ui::themeIcon(QString::fromLatin1(name), QString::fromUtf8(text), c);
    };
    ToolButton2 = botao(QStringLiteral("ToolButton2"), QStringLiteral("Obras"),
                        icon("applications-engineering", "O", QColor(0x2a, 0x6f, 0xb0)));
    ToolButton1 = botao(QStringLiteral("ToolButton1"), QStringLiteral("Materiais"),
                        icon("package-x-generic", "M", QColor(0xb0, 0x6f, 0x2a)));
    ToolButton5 = botao(QStringLiteral("ToolButton5"), QStringLiteral("Serviços"),
                        icon("tools", "S", QColor(0x4a, 0x8a, 0x3a)));
    ToolButton6 = botao(QStringLiteral("ToolButton6"), QStringLiteral("Lançamentos de Obras"),
                        icon("financial-list", "L", QColor(0x6a, 0x4a, 0x9a)));
    btnSugestoes = botao(QStringLiteral("btnSugestoes"), QStringLiteral("Sugestões"),
                         icon("mail-message-new", "S", QColor(0xc0, 0x9a, 0x20)));
    btnSuporte = botao(QStringLiteral("btnSuporte"), QStringLiteral("Suporte"),
                       icon("system-help", "?", QColor(0x20, 0x8a, 0x9a)));
    ToolButton13 = botao(QStringLiteral("ToolButton13"), QStringLiteral("Sair do Sistema"),
                         icon("application-exit", "X", QColor(0xb0, 0x30, 0x30)));

    // The help and exit buttons call the same handlers as their menu items, so both triggers
    // behave alike.
    connect(btnSugestoes, &QToolButton::clicked, this, [this] { btnSugestoesClick(); });
    connect(btnSuporte, &QToolButton::clicked, this, [this] { btnSuporteClick(); });
    connect(ToolButton13, &QToolButton::clicked, this, [this] { Fechar1Click(); });

    // Clients, providers, the summary and the utility items have no tool button (nullptr). Each
    // command stays disabled until setComando gives it an action.
    liga(Clientes1, nullptr, Comando::Clientes);
    liga(PrestadoresdeServios1, nullptr, Comando::Prestadores);
    liga(Servios1, ToolButton5, Comando::Servicos);
    liga(Materiais1, ToolButton1, Comando::Materiais);
    liga(Obras1, ToolButton2, Comando::Obras);
    liga(LanamentosdeObras1, ToolButton6, Comando::Lancamentos);
    liga(ResumodasObras1, nullptr, Comando::ResumoObras);
    liga(Backups1, nullptr, Comando::Backup);
    liga(RestauraodeBackup1, nullptr, Comando::Restauracao);
    liga(ConfiguraodoCabealhodosRelatrios1, nullptr, Comando::Cabecalho);
    liga(AtualizaodoSistema1, nullptr, Comando::Atualizacao);
}

// Both triggers call executa and start disabled. gatilhos_ is a multimap, so one command can hold
// both its menu item and its button.
void TfPrincipal::liga(QAction* action, QToolButton* button, Comando comando) {
    connect(action, &QAction::triggered, this, [this, comando] { executa(comando); });
    action->setEnabled(false);
    gatilhos_.emplace(comando, action);
    if (button) {
        connect(button, &QToolButton::clicked, this, [this, comando] { executa(comando); });
        button->setEnabled(false);
        gatilhos_.emplace(comando, button);
    }
}

// An empty function disables every trigger of the command and a non-empty one enables them; a
// second call replaces the action. QAction is tested first because it is not a QWidget, and the
// QWidget branch reaches the tool buttons.
void TfPrincipal::setComando(Comando comando, std::function<void()> action) {
    const bool on = bool(action);
    comandos_[comando] = std::move(action);
    for (auto [it, end] = gatilhos_.equal_range(comando); it != end; ++it) {
        if (auto* a = qobject_cast<QAction*>(it->second))
            a->setEnabled(on);
        else if (auto* w = qobject_cast<QWidget*>(it->second))
            w->setEnabled(on);
    }
}

void TfPrincipal::executa(Comando comando) {
    // The screens are modal. A menu bar item keeps its highlight until the pointer leaves it,
    // which a window under a modal screen is never told: the item lets go before the screen
    // opens, as it would when the pointer left.
    QEvent saida(QEvent::Leave);
    QCoreApplication::sendEvent(MainMenu1, &saida);
    // A command whose action is unset or empty does nothing, though its triggers are disabled in
    // that case anyway.
    if (auto it = comandos_.find(comando); it != comandos_.end() && it->second)
        it->second();
}

QUrl TfPrincipal::enderecoPagina(const QString& pagina) const {
    // A trailing slash is added so resolving keeps the site's last path segment. Without it, a
    // site address ending in a folder name would have that name replaced by the page.
    QUrl base(settings_.webSite.endsWith(u'/') ? settings_.webSite : settings_.webSite + u'/');
    QUrl url = base.resolved(QUrl(pagina));
    QUrlQuery query;
    // Versao stays empty until FormShow sets it, so a page opened before the first showing carries
    // an empty versao.
    query.addQueryItem(QStringLiteral("versao"), Versao);
    query.addQueryItem(QStringLiteral("prog"), QStringLiteral("Tarvenil"));
    url.setQuery(query);
    return url;
}

void TfPrincipal::btnSugestoesClick() {
    ui::openUrl(enderecoPagina(QStringLiteral("sugestao.php")));
}
void TfPrincipal::btnSuporteClick() {
    ui::openUrl(enderecoPagina(QStringLiteral("contatoprog.php")));
}
void TfPrincipal::Fechar1Click() {
    close();
}

void TfPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Runs only once, since iniciado_ blocks later showings. A spontaneous show, one that comes
    // from the window system, is never taken as the first.
    if (iniciado_ || e->spontaneous())
        return;
    iniciado_ = true;
    FormShow();
}

void TfPrincipal::FormShow() {
    // The lock is taken before anything reads the database. A second copy informs the user and
    // ends through terminate.
    if (!lock_.acquire()) {
        ui::informacao(mensagemSistemaAberto());
        terminate();
        return;
    }
    Versao = versaoDoPrograma();
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" - Versão:") + Versao);
    // A program older than the database stops here: terminate has already run, and no setting is
    // written.
    if (!gravaVersao())
        return;
    gravaConfiguracoes();
    // The update check needs the setting at 'S' and both hooks set. Thanks to short-circuiting,
    // probe runs only when the rest holds, and verificaAtualizacaoInicio only when probe returns
    // true.
    if (MostrarNovasVersoes == u"S" && verificaAtualizacaoInicio && probe && probe())
        verificaAtualizacaoInicio();
}

bool TfPrincipal::gravaVersao() {
    static const QString falha = QStringLiteral(
        "Não foi possível gravar o número da versão do sistema no banco de dados, tente novamente, "
        "caso o problema persista entre em contato com o suporte técnico.");
    // With no stored version, the program's version is simply written. Whatever tenta reports
    // about the write, the session goes on.
    const std::optional<QString> gravada = dmConfig->versao();
    if (!gravada) {
        ui::tenta(falha, [&] { dmConfig->defineVersao(Versao); });
        return true;
    }
    if (*gravada == Versao)
        return true;

    // Versions are compared by their release dates, not by their texts. A database stamped by a
    // later release refuses this program, while an earlier stamp is overwritten. For example,
    // stored '…01032024' against this '…15022024' refuses. Different texts with equal dates fall
    // through and are rewritten.
    if (dataDaVersao(*gravada) > dataDaVersao(Versao)) {
        ui::informacao(
            QStringLiteral(
                "Você está tentando acessar o sistema com uma versão menor que a versão do "
                "seu banco de dados, você precisa da versão ") +
            *gravada + QStringLiteral(" instalada para utilizar o sistema, em nosso site ") +
            settings_.oldVersionsPage +
            QStringLiteral(
                " temos todas as versões já lançadas do sistema disponíveis para download."));
        terminate();
        return false;
    }
    // The success message shows only when tenta reports that the write worked; the session
    // continues either way.
    if (ui::tenta(falha, [&] { dmConfig->defineVersao(Versao); }))
        ui::informacao(QStringLiteral("Versao atualizada com sucesso."));
    return true;
}

void TfPrincipal::gravaConfiguracoes() {
    // A stored value is kept as it is, whatever it holds. Only when none is stored is 'S' written.
    if (const auto valor = dmConfig->mostrarNovasVersoes()) {
        MostrarNovasVersoes = *valor;
        return;
    }
    ui::tenta(QStringLiteral("Não foi possível gerar as configurações padrões do sistema, tente "
                             "novamente, caso o problema persista entre em contato com o suporte "
                             "técnico."),
              [&] { dmConfig->defineMostrarNovasVersoes(QStringLiteral("S")); });
    // Set to 'S' even when the write failed, so this session still offers the update check.
    MostrarNovasVersoes = QStringLiteral("S");
}

}  // namespace app
