/*
 * Times callables in milliseconds, runs two sides in alternating pairs, and reduces the times and
 * per-pair ratios to medians and ranges. Relatorio records each of these figures, prints one line
 * for it as it comes, and prints them all again in a summary table. Alongside sit readers of the
 * process's processor time and of its memory lines in /proc, and a call that hands free heap
 * memory back to the system. Pintura watches paint events through an event filter: it is armed
 * before the operation and then waited on, and the wait removes the filters. MostraEFecha uses one
 * Pintura for each dialog it shows.
 */
#include "bench/medida.h"

#include <malloc.h>
#include <sys/resource.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace medida {

// Wall-clock time of one call of f, the timer's nanoseconds divided by 1e6: 2,500,000 ns gives
// 2.5.
double ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

Comparacao compara(int pares, const std::function<void()>& a, const std::function<void()>& b) {
    Comparacao c;
    for (int i = 0; i < pares; ++i) {
        double ta, tb;
        // The order flips every pair, so whatever the first run of a pair leaves behind favours A
        // in even pairs and B in odd ones, rather than always the same side.
        if (i % 2 == 0) {
            ta = ms(a);
            tb = ms(b);
        } else {
            tb = ms(b);
            ta = ms(a);
        }
        c.a.push_back(ta);
        c.b.push_back(tb);
        // Ratio within the pair, B over A: ta = 4, tb = 5 gives 1.25.
        c.razoes.push_back(tb / ta);
    }
    return c;
}

// Taken by value, so the sort leaves the caller's vector as it was. An empty vector gives 0, an
// odd size the middle value, and an even size the mean of the two middle values: {3, 1, 2, 4}
// sorts to 1 2 3 4 and gives 2.5.
double mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Relatorio::razao(const QString& nome, const QString& bare, const Comparacao& c, double alvo) {
    // Smallest and largest of the pair ratios, printed as the range beside their median.
    const auto [lo, hi] = std::minmax_element(c.razoes.begin(), c.razoes.end());
    Linha l;
    l.nome = nome;
    l.razao = true;
    // The program is side B and the bare fetch side A, so a ratio of 1.2 means the program took
    // 20% longer.
    l.programa = mediana(c.b);
    l.bare = mediana(c.a);
    // This is the median of the pair ratios, not the ratio of the medians. Pairs (10, 12), (20,
    // 22) and (30, 36) give ratios 1.2, 1.1 and 1.2, so the median is 1.2, while the medians 20
    // and 22 would give 1.1.
    l.valor = mediana(c.razoes);
    l.minimo = *lo;
    l.maximo = *hi;
    l.alvo = alvo;
    out_ << QStringLiteral(
                "%1: %2 ms against %3 ms (%4); ratio pair by pair: median %5, range %6 - %7 "
                "(target <= %8) %9\n")
                .arg(nome)
                .arg(l.programa, 0, 'f', 1)
                .arg(l.bare, 0, 'f', 1)
                .arg(bare)
                .arg(l.valor, 0, 'f', 3)
                .arg(l.minimo, 0, 'f', 3)
                .arg(l.maximo, 0, 'f', 3)
                .arg(alvo, 0, 'f', 2)
                .arg(l.valor <= alvo ? "ok" : "OVER")
         << Qt::flush;
    linhas_.push_back(l);
}

void Relatorio::figura(const QString& nome, double valor, const QString& unidade, double alvo,
                       const QString& nota) {
    Linha l;
    l.nome = nome;
    l.unidade = unidade;
    l.valor = valor;
    l.alvo = alvo;
    // The unit "x" prints the value with 3 decimals and the target with 2; other units use 1 and
    // 0. The note is added after "; " only when one is given.
    out_ << QStringLiteral("%1: %2 %3 (target <= %4 %3) %5%6\n")
                .arg(nome)
                .arg(valor, 0, 'f', unidade == u'x' ? 3 : 1)
                .arg(unidade)
                .arg(alvo, 0, 'f', unidade == u'x' ? 2 : 0)
                .arg(valor <= alvo ? "ok" : "OVER",
                     nota.isEmpty() ? QString() : QStringLiteral("; ") + nota)
         << Qt::flush;
    linhas_.push_back(l);
}

void Relatorio::nota(const QString& texto) {
    out_ << "  " << texto << '\n' << Qt::flush;
}

// Ratio lines show both times and the range. Figure lines put their value in a width of 10, then
// 25 spaces so the target column lines up. Names are cut and padded to 58 characters.
void Relatorio::tabela() {
    out_ << '\n'
         << QStringLiteral("summary").leftJustified(58)
         << "   program        bare  ratio  range         target\n";
    for (const Linha& l : linhas_) {
        const QString nome = l.nome.left(58).leftJustified(58);
        const QString ok = l.valor <= l.alvo ? QStringLiteral("ok") : QStringLiteral("OVER");
        if (l.razao)
            out_ << QStringLiteral("%1 %2 ms %3 ms %4  %5 - %6  <= %7  %8\n")
                        .arg(nome)
                        .arg(l.programa, 8, 'f', 1)
                        .arg(l.bare, 8, 'f', 1)
                        .arg(l.valor, 5, 'f', 2)
                        .arg(l.minimo, 4, 'f', 2)
                        .arg(l.maximo, 4, 'f', 2)
                        .arg(l.alvo, 4, 'f', 2)
                        .arg(ok);
        else
            out_ << QStringLiteral("%1 %2 %3 %4<= %5 %3  %6\n")
                        .arg(nome)
                        .arg(l.valor, 10, 'f', l.unidade == u'x' ? 3 : 1)
                        .arg(l.unidade.leftJustified(2))
                        .arg(QString(25, u' '))
                        .arg(l.alvo, 0, 'f', l.unidade == u'x' ? 2 : 0)
                        .arg(ok);
    }
    // Same test as the ok/OVER word: a value equal to its target is not over.
    out_ << QStringLiteral("%1 of %2 figures over their target\n")
                .arg(acimaDoAlvo())
                .arg(linhas_.size())
         << Qt::flush;
}

int Relatorio::acimaDoAlvo() const {
    return int(std::count_if(linhas_.begin(), linhas_.end(),
                             [](const Linha& l) { return l.valor > l.alvo; }));
}

// User plus system time of the whole process. Seconds and microseconds are summed apart, then
// joined: 1 s 600000 µs user with 0 s 500000 µs system gives 2.1.
double cpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// campo must carry its colon ("VmRSS:"), so that the rest of the line trims to "1234 kB" and its
// first word parses. The kB are divided by 1024 to give MB. The result is -1 when the file cannot
// be opened or no line starts with campo.
double mb(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(campo))
            return line.mid(qstrlen(campo)).trimmed().split(' ').first().toLong() / 1024.0;
    return -1;
}

// Writing "5" to clear_refs resets the kernel's peak resident size (VmHWM) to the current one. A
// failed open is ignored.
void zeraPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void devolveMemoria() {
    // Asks glibc's allocator to return its free heap memory to the system, keeping no padding.
    malloc_trim(0);
}

// First takes the filters off the widgets of any earlier arming and empties both sets, so a paint
// seen before this call cannot count. A widget listed twice is expected once.
void Pintura::arma(std::initializer_list<QWidget*> widgets) {
    for (QObject* o : std::as_const(esperados_))
        o->removeEventFilter(this);
    esperados_.clear();
    pintados_.clear();
    for (QWidget* w : widgets) {
        esperados_.insert(w);
        w->installEventFilter(this);
    }
}

// Runs the event loop until every armed widget has shown a paint, or until the deadline passes.
// Either way the filters come off and the expected set is emptied. The painted set is kept until
// the next arma.
bool Pintura::espera(int limiteMs) {
    const QDeadlineTimer limite(limiteMs);
    QTimer despertador;  // so that the wait below looks at the clock now and then
    despertador.start(20);
    // A paint event is handled within the processEvents call that saw it: once all were
    // seen and the call returned, the widgets are painted and flushed to the display.
    while (pintados_.size() < esperados_.size() && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool todos = pintados_.size() == esperados_.size();
    for (QObject* o : std::as_const(esperados_))
        o->removeEventFilter(this);
    esperados_.clear();
    return todos;
}

bool Pintura::eventFilter(QObject* o, QEvent* e) {
    // Only paints of armed widgets are counted. Returning false lets the widget still handle its
    // paint event.
    if (e->type() == QEvent::Paint && esperados_.contains(o))
        pintados_.insert(o);
    return false;
}

// Arms before show(), so the first paint is caught. It waits on the widget chosen by pintado, or
// on the dialog when pintado is unset. pintou is ANDed, so it stays false after any timed-out
// wait. The result is always Accepted.
int MostraEFecha::exec(QDialog& dialog) {
    Pintura p;
    p.arma({pintado ? pintado(dialog) : &dialog});
    dialog.show();
    pintou = p.espera() && pintou;
    dialog.hide();
    return QDialog::Accepted;
}

}  // namespace medida
