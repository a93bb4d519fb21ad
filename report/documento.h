#pragma once

#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "db/numeric.h"

class QPagedPaintDevice;
class QPainter;

// A small band report: a page size and margins, bands of objects placed in millimetres, and
// data sources whose rows print one band each. The pager lays the bands out on pages first
// (headers repeated on each new page while their rows continue, a band never split), so the
// number of pages is known before a page is painted; then any page can be turned into its
// items, the one description that painting, PDF and every other export read. The pager is
// documento.cpp, the painter pintura.cpp, the prepared report's file relatoriopreparado.cpp.
namespace relatorio {

struct Fonte {
    QString familia = QStringLiteral("Tahoma");
    double pontos = 8;
    bool negrito = false;
    QFont qfont() const;
    friend bool operator==(const Fonte&, const Fonte&) = default;
};

// What a printed text stands for, beside the text itself: an amount of money, a quantity or a
// date, which exporters write as that value (a number with its format, a date) and never by
// reading the printed text back. Anything else is a text and stays one.
struct Valor {
    enum class Tipo { Texto, Dinheiro, Quantidade, Data };
    Tipo tipo = Tipo::Texto;
    db::Numeric numero;  // Dinheiro and Quantidade
    QDate data;          // Data
    // Printed before the figure in the same text ("Valor total de materiais: " before
    // "R$ 1.234,56"); the figure itself is formatted as its kind prints.
    QString rotulo;

    static Valor dinheiro(const db::Numeric& v, const QString& rotulo = {}) {
        return {Tipo::Dinheiro, v, {}, rotulo};
    }
    static Valor quantidade(const db::Numeric& v) { return {Tipo::Quantidade, v, {}, {}}; }
    static Valor emData(const QDate& d) { return {Tipo::Data, {}, d, {}}; }
    friend bool operator==(const Valor&, const Valor&) = default;
};

struct Objeto {
    enum class Tipo { Texto, Linha, Figura };
    QString nome;
    Tipo tipo = Tipo::Texto;
    QRectF mm;  // left, top from the band's left margin and top; a line's height is 0
    // Fixed text, with [CAMPO] taken from the band's row and [PAGE#], [TOTALPAGES#], [DATE]
    // and [TIME] from the run.
    QString texto;
    Fonte fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool quebra = false;  // wrapped inside its rectangle; otherwise one line, cut at its edge
    bool centradoNaPagina = false;  // its left is set so that it sits in the page's middle
    bool literal = false;  // printed as it stands: no [CAMPO] in it (texts the program fills)
    QImage figura;         // a picture, scaled into its rectangle keeping its proportions
    Valor valor;           // what a literal text stands for
};

struct Banda {
    enum class Tipo { CabecalhoDePagina, Cabecalho, Dados, Sumario };
    QString nome;
    Tipo tipo = Tipo::Dados;
    double altura = 0;  // mm
    QList<Objeto> objetos;
    int fonte = -1;  // Cabecalho and Dados: the data source they belong to
};

// The rows of a data source: how many, a field's text as it prints and, for an object that
// prints one field alone ("[VALOR]"), what that text stands for (optional: texts otherwise).
struct FonteDeDados {
    QString nome;
    std::function<int()> linhas;
    std::function<QString(int linha, const QString& campo)> campo;
    std::function<Valor(int linha, const QString& campo)> valor = {};
};

// What a page shows: texts, lines and pictures at their place on the paper, in millimetres from the
// paper's top left corner.
struct Item {
    Objeto::Tipo tipo = Objeto::Tipo::Texto;
    QString nome;
    QRectF mm;
    QString texto;
    Fonte fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool quebra = false;
    QImage figura;
    Valor valor;
    // Where the picture prints: as large as fits its rectangle, centred across it, at its top.
    QRectF areaDaFigura() const;
    friend bool operator==(const Item&, const Item&) = default;
};

// A picture as PNG in base64, as prepared reports and HTML pages carry it.
QString figuraEmBase64(const QImage& figura);

class Documento {
  public:
    QString titulo = QStringLiteral("Relatório");  // names its files and the PDF's title
    QSizeF papel{215.9, 304.8};
    QMarginsF margens{10, 10, 10, 10};
    QList<Banda> bandas;  // in printing order: page header, then header + data pairs, summary
    std::vector<FonteDeDados> fontes;
    QString data, hora;  // of the run: [DATE], [TIME]

    // Replaces the text of the objects named `nome`, printed as it stands (brackets and all),
    // with what it stands for; false when the template has none.
    bool defineTexto(const QString& nome, const QString& texto, const Valor& valor = {});
    // Puts a picture in the picture objects named `nome`; false when the template has none.
    bool defineFigura(const QString& nome, const QImage& figura);

    // Lays the bands out on pages. Call again after the data or the bands change.
    void pagina();
    int numeroDePaginas() const {
        return preparadas_.empty() ? int(paginas_.size()) : int(preparadas_.size());
    }
    QList<Item> itens(int pagina) const;
    // Paints a page on a device whose logical resolution is its real one (a PDF writer, a
    // printer, an image with its dots per metre set): millimetres and points come out true.
    void pintaPagina(int pagina, QPainter& painter) const;
    // Pages `de` to `ate` (from 0) on a paged device (a PDF writer, a printer), one sheet each.
    // `depois` is told the number of pages done after each; returning false stops there.
    // False when stopped.
    bool pintaPaginas(QPagedPaintDevice& device, int de, int ate,
                      const std::function<bool(int feitas)>& depois = {}) const;

    // Where the bands of a page start (tests and exporters): band index, row, top in mm.
    struct Colocada {
        int banda;
        int linha;  // -1 outside data bands
        double topo;
    };
    const std::vector<Colocada>& colocadas(int pagina) const { return paginas_.at(pagina); }

    // A prepared report: its pages saved with every text resolved, in the program's own file
    // format (JSON, described in the README), and read back exactly as they were.
    bool salva(const QString& caminho, QString* erro = nullptr) const;
    static std::optional<Documento> abre(const QString& caminho, QString* erro = nullptr);

  private:
    std::vector<QList<Item>> preparadas_;  // the pages of an opened prepared report
    QString resolve(const QString& texto, int fonte, int linha, int pagina) const;
    // What an object that prints one field alone stands for.
    Valor valorDoCampo(const QString& texto, int fonte, int linha) const;
    std::vector<std::vector<Colocada>> paginas_;
};

}  // namespace relatorio
