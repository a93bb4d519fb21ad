#pragma once

// How the bench measures: two sides run interleaved (A B, B A, ...), the ratio taken pair by
// pair, its median and range printed beside its target; the resident memory of the process; and
// the wait for a widget to be painted on the display.
#include <QDialog>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTextStream>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ui/modalhost.h"

class QWidget;

namespace medida {

// Pairs per comparison: fewer let one noisy pair decide a median (one run of six put the screen
// below the bare fetch of its own rows).
inline constexpr int kPares = 10;

double ms(const std::function<void()>& f);

struct Comparacao {
    std::vector<double> a, b, razoes;
};
// `pares` pairs run as A B, B A, A B, ...; the ratio B/A is taken within each pair.
Comparacao compara(int pares, const std::function<void()>& a, const std::function<void()>& b);
double mediana(std::vector<double> v);

// The figures printed as they come, one line each with its target, and once more in the
// final table.
class Relatorio {
  public:
    explicit Relatorio(QTextStream& out) : out_(out) {}
    // A comparison: `nome` (program side) against `bare`, ratio target `alvo`.
    void razao(const QString& nome, const QString& bare, const Comparacao& c, double alvo);
    // A single figure with its upper bound (`unidade`: "MB", "x").
    void figura(const QString& nome, double valor, const QString& unidade, double alvo,
                const QString& nota = {});
    // A line that carries no target (what was read, what was found).
    void nota(const QString& texto);
    void tabela();
    int acimaDoAlvo() const;

  private:
    struct Linha {
        QString nome, unidade;
        double programa = 0, bare = 0, valor = 0, minimo = 0, maximo = 0, alvo = 0;
        bool razao = false;
    };
    QTextStream& out_;
    std::vector<Linha> linhas_;
};

// Processor seconds this process has used (every thread: the embedded engine's too).
double cpu();
// VmRSS, VmHWM... of this process in MB.
double mb(const char* campo);
// The next VmHWM reading shows the peak of what follows.
void zeraPico();
// Gives back to the system what the allocator holds free, so that the next reading of VmRSS
// counts what is held.
void devolveMemoria();

// Counts the paint events of widgets: armed before an operation, then waits (running the event
// loop, as the program does between the user's actions) until each widget was painted.
class Pintura : public QObject {
  public:
    void arma(std::initializer_list<QWidget*> widgets);
    // False when some widget was not painted within `limiteMs`.
    bool espera(int limiteMs = 20000);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QSet<QObject*> esperados_, pintados_;
};

// The modal host of the bench: shows a screen, runs the event loop until `pintado` (of the
// screen shown) was painted, and closes it, as a user who waits for it and closes it does.
class MostraEFecha : public ui::ModalHost {
  public:
    std::function<QWidget*(QDialog&)> pintado;
    bool pintou = true;
    int exec(QDialog& dialog) override;
};

}  // namespace medida
