#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <optional>

#include "report/documento.h"

// The painter: a page's items on any device, each text fitted into its box.
namespace relatorio {

namespace {

// A text that must print whole or not at all: a figure (an amount, a quantity or a date,
// labelled or not, a code, a page number) or a single word. It is made smaller as far as it
// takes, never cut.
bool inteiro(const Item& i, const QString& texto) {
    static const QRegularExpression figura(QStringLiteral("^(R\\$)?[\\s\\d.,:;/()%+\\-]*$"));
    static const QRegularExpression espaco(QStringLiteral("\\s"));
    if (i.valor.tipo != Valor::Tipo::Texto)
        return true;
    const QString t = texto.trimmed();
    return !t.contains(espaco) || figura.match(t).hasMatch();
}

// The text as it shows: the spaces on the far side of its alignment take no room (a material
// code is right-aligned in 15 characters), and a line break is a space on one line.
QString visivel(const Item& i) {
    QString t = i.texto;
    for (QChar& c : t)
        if (c == u'\n' || c == u'\r')
            c = i.quebra ? QChar(QChar::LineSeparator) : QChar(u' ');
    qsizetype de = 0, ate = t.size();
    if (i.alinhamento & (Qt::AlignRight | Qt::AlignHCenter))
        while (de < ate && t.at(de).isSpace())
            ++de;
    if (!(i.alinhamento & Qt::AlignRight))
        while (ate > de && t.at(ate - 1).isSpace())
            --ate;
    return de == 0 && ate == t.size() ? t : t.mid(de, ate - de);
}

QFont reduzida(const Fonte& fonte, double escala) {
    QFont f = fonte.qfont();
    f.setPointSizeF(fonte.pontos * escala);
    return f;
}

// The lines of `texto` at `largura`, broken between words (inside a word only when the word
// alone is wider than the line): where each starts, how long it is, its top and its height.
struct Linha {
    qsizetype inicio, tamanho;
    double topo, altura;
};
std::vector<Linha> emLinhas(const QString& texto, const QFont& fonte, QPaintDevice* d,
                            double largura) {
    QTextLayout layout(texto, fonte, d);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    std::vector<Linha> linhas;
    double y = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(largura);
        linhas.push_back({l.textStart(), l.textLength(), y, l.height()});
        y += l.height();
    }
    layout.endLayout();
    return linhas;
}

// How a text goes into its box: at its size if it fits, else smaller down to 70 % of it, on
// one line or, where the box has room for more, wrapped. What still does not fit then is a
// figure or a single word, made as small as it takes, or a text that loses its end to an
// ellipsis (whole lines of a wrapped one). Never cut across a line: the accents above capitals
// rise beyond the font's ascent, and a box one line high has no room for them.
struct Encaixe {
    QFont fonte;
    QStringList linhas;  // one each, from the box's top, `altura` apart
    double altura = 0;
};

Encaixe encaixa(const Item& i, const QFont& fonte, const QFontMetricsF& medidas, QPaintDevice* d,
                double largura, double altura, double folga) {
    constexpr double kMenor = 0.7;
    const QString texto = visivel(i);
    if (largura <= 0)
        return {fonte, {}, 0};
    // Wrapped at a size, when every line fits the box.
    const auto quebrada = [&](double escala) -> std::optional<Encaixe> {
        const QFont f = reduzida(i.fonte, escala);
        const std::vector<Linha> linhas = emLinhas(texto, f, d, largura);
        if (linhas.empty() || linhas.back().topo + linhas.back().altura > altura + folga)
            return std::nullopt;
        const QFontMetricsF m(f, d);
        Encaixe e{f, {}, linhas.front().altura};
        for (const Linha& l : linhas) {
            e.linhas << texto.mid(l.inicio, l.tamanho).trimmed();
            if (m.horizontalAdvance(e.linhas.back()) > largura)
                return std::nullopt;
        }
        return e;
    };
    // As the template has it.
    if (i.quebra) {
        if (auto e = quebrada(1.0))
            return *e;
    } else if (medidas.horizontalAdvance(texto) <= largura) {
        return {fonte, {texto}, medidas.height()};
    }
    // On one line, smaller. Widths follow the size (no hinting): one step, a few more for
    // rounding.
    double escala = largura / medidas.horizontalAdvance(texto);
    for (int k = 0; k < 8 && escala < 1; ++k) {
        const QFont f = reduzida(i.fonte, escala);
        const QFontMetricsF m(f, d);
        if (m.horizontalAdvance(texto) <= largura) {
            if (escala >= kMenor || inteiro(i, texto))
                return {f, {texto}, m.height()};
            break;
        }
        escala *= std::min(0.995, largura / m.horizontalAdvance(texto));
    }
    // Wrapped, smaller, where the box has room for more than one line.
    for (double e = 0.95; e >= kMenor - 1e-9; e -= 0.05)
        if (auto r = quebrada(e); r && r->linhas.size() > 1)
            return *r;
    // At 70 %: the lines that fit whole, the last one ending in an ellipsis.
    const QFont f = reduzida(i.fonte, kMenor);
    const QFontMetricsF m(f, d);
    const std::vector<Linha> linhas = i.quebra
                                          ? emLinhas(texto, f, d, largura)
                                          : std::vector<Linha>{{0, texto.size(), 0, m.height()}};
    Encaixe e{f, {}, m.height()};
    for (size_t k = 0; k < linhas.size(); ++k) {
        const Linha& l = linhas[k];
        const bool ultima =
            k + 1 == linhas.size() || linhas[k + 1].topo + linhas[k + 1].altura > altura + folga;
        if (!ultima) {
            e.linhas << texto.mid(l.inicio, l.tamanho).trimmed();
            continue;
        }
        e.linhas << m.elidedText(texto.mid(l.inicio).trimmed(), Qt::ElideRight, largura);
        break;
    }
    return e;
}

}  // namespace

void Documento::pintaPagina(int pagina, QPainter& p) const {
    QPaintDevice* d = p.device();
    const double sx = d->logicalDpiX() / 25.4;
    const double sy = d->logicalDpiY() / 25.4;
    const auto emPixels = [&](const QRectF& mm) {
        return QRectF(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
    };
    p.save();
    p.setPen(QPen(Qt::black, 0.2 * sx));
    std::optional<Fonte> fonteAtual;
    QFont fonte;
    std::optional<QFontMetricsF> medidas;
    for (const Item& i : itens(pagina)) {
        const QRectF r = emPixels(i.mm);
        if (i.tipo == Objeto::Tipo::Linha) {
            p.drawLine(r.topLeft(), r.topRight());
            continue;
        }
        if (i.tipo == Objeto::Tipo::Figura) {
            if (const QRectF a = i.areaDaFigura(); !a.isEmpty())
                p.drawImage(emPixels(a), i.figura);
            continue;
        }
        if (i.texto.isEmpty())
            continue;
        if (fonteAtual != i.fonte) {
            fonteAtual = i.fonte;
            fonte = i.fonte.qfont();
            medidas.emplace(fonte, d);
        }
        // A text keeps half a millimetre from the sides of its box, as report engines do, and
        // may reach half a millimetre below it.
        const QRectF caixa = r.adjusted(0.5 * sx, 0, -0.5 * sx, 0);
        const Encaixe e = encaixa(i, fonte, *medidas, d, caixa.width(), r.height(), 0.5 * sy);
        p.setFont(e.fonte);
        // Bold Tahoma is another face, taller above its baseline: it sits on Tahoma's, as the
        // regular texts beside it do.
        double acima = 0;
        if (e.fonte.family() != i.fonte.familia)
            acima = QFontMetricsF(e.fonte, d).ascent() -
                    QFontMetricsF(Fonte{i.fonte.familia, e.fonte.pointSizeF(), false}.qfont(), d)
                        .ascent();
        const int flags = int(i.alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                          Qt::TextSingleLine | Qt::TextDontClip;
        for (int k = 0; k < e.linhas.size(); ++k)
            p.drawText(
                QRectF(caixa.left(), caixa.top() - acima + k * e.altura, caixa.width(), e.altura),
                flags, e.linhas.at(k));
    }
    p.restore();
}

bool Documento::pintaPaginas(QPagedPaintDevice& device, int de, int ate,
                             const std::function<bool(int)>& depois) const {
    QPainter p(&device);
    for (int i = de; i <= ate; ++i) {
        if (i > de)
            device.newPage();
        pintaPagina(i, p);
        if (depois && !depois(i - de + 1))
            return false;
    }
    return true;
}

}  // namespace relatorio
