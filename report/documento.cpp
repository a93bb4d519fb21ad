#include "report/documento.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <mutex>

namespace relatorio {

namespace {
// Tahoma comes from Wine's fonts in Debian (fonts-wine), which fontconfig does not list: the
// report adds them itself. Arial and Courier New are Liberation's metric twins through
// fontconfig.
void registraFontes() {
    static std::once_flag feito;
    std::call_once(feito, [] {
        for (const char* f :
             {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(f));
    });
}
}  // namespace

QFont Fonte::qfont() const {
    registraFontes();
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setKerning(false);  // the same advance on every device, as the layout assumed
    return f;
}

void Documento::pagina() {
    paginas_.clear();
    const double util = papel.height() - margens.top() - margens.bottom();
    int cabecalhoDePagina = -1;
    for (int i = 0; i < bandas.size(); ++i)
        if (bandas.at(i).tipo == Banda::Tipo::CabecalhoDePagina)
            cabecalhoDePagina = i;

    double y = 0;
    const auto novaPagina = [&] {
        paginas_.emplace_back();
        y = 0;
        if (cabecalhoDePagina >= 0) {
            paginas_.back().push_back({cabecalhoDePagina, -1, 0});
            y = bandas.at(cabecalhoDePagina).altura;
        }
    };
    const auto coloca = [&](int banda, int linha) {
        paginas_.back().push_back({banda, linha, y});
        y += bandas.at(banda).altura;
    };
    novaPagina();

    int cabecalho = -1;  // the heading of the data that follows, repeated on new pages
    for (int b = 0; b < bandas.size(); ++b) {
        const Banda& banda = bandas.at(b);
        switch (banda.tipo) {
            case Banda::Tipo::CabecalhoDePagina:
                break;
            case Banda::Tipo::Cabecalho:
                cabecalho = b;
                // A heading with not even its first row below it starts a new page.
                if (y + banda.altura > util)
                    novaPagina();
                coloca(b, -1);
                break;
            case Banda::Tipo::Dados: {
                const int n = banda.fonte >= 0 ? fontes.at(size_t(banda.fonte)).linhas() : 0;
                for (int r = 0; r < n; ++r) {
                    if (y + banda.altura > util) {
                        novaPagina();
                        if (cabecalho >= 0)
                            coloca(cabecalho, -1);
                    }
                    coloca(b, r);
                }
                cabecalho = -1;
                break;
            }
            case Banda::Tipo::Sumario:
                if (y + banda.altura > util)
                    novaPagina();
                coloca(b, -1);
                break;
        }
    }
}

QString Documento::resolve(const QString& texto, int fonte, int linha, int pagina) const {
    if (!texto.contains(u'['))
        return texto;
    static const QRegularExpression campo(QStringLiteral("\\[([A-Z#]+)\\]"));
    QString out;
    qsizetype last = 0;
    for (auto it = campo.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        out += texto.mid(last, m.capturedStart() - last);
        const QString nome = m.captured(1);
        if (nome == u"PAGE#")
            out += QString::number(pagina + 1);
        else if (nome == u"TOTALPAGES#")
            out += QString::number(numeroDePaginas());
        else if (nome == u"DATE")
            out += data;
        else if (nome == u"TIME")
            out += hora;
        else if (fonte >= 0 && linha >= 0)
            out += fontes.at(size_t(fonte)).campo(linha, nome);
        last = m.capturedEnd();
    }
    return out + texto.mid(last);
}

QList<Item> Documento::itens(int pagina) const {
    QList<Item> out;
    const double largura = papel.width() - margens.left() - margens.right();
    for (const Colocada& c : paginas_.at(size_t(pagina))) {
        const Banda& banda = bandas.at(c.banda);
        for (const Objeto& o : banda.objetos) {
            Item i;
            i.tipo = o.tipo;
            i.nome = o.nome;
            i.fonte = o.fonte;
            i.alinhamento = o.alinhamento;
            i.quebra = o.quebra;
            QRectF r = o.mm;
            if (o.centradoNaPagina)
                r.moveLeft((largura - r.width()) / 2);
            i.mm = r.translated(margens.left(), margens.top() + c.topo);
            if (o.tipo == Objeto::Tipo::Texto)
                i.texto = resolve(o.texto, banda.fonte, c.linha, pagina);
            out << i;
        }
    }
    return out;
}

void Documento::pintaPagina(int pagina, QPainter& p) const {
    const QPaintDevice* d = p.device();
    const double sx = d->logicalDpiX() / 25.4;
    const double sy = d->logicalDpiY() / 25.4;
    const auto emPixels = [&](const QRectF& mm) {
        return QRectF(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
    };
    p.save();
    for (const Item& i : itens(pagina)) {
        const QRectF r = emPixels(i.mm);
        if (i.tipo == Objeto::Tipo::Linha) {
            p.setPen(QPen(Qt::black, 0.2 * sx));
            p.drawLine(r.topLeft(), r.topRight());
            continue;
        }
        if (i.texto.isEmpty())
            continue;
        p.setPen(Qt::black);
        p.setFont(i.fonte.qfont());
        const int flags =
            int(i.alinhamento | Qt::AlignTop) | (i.quebra ? Qt::TextWordWrap : Qt::TextSingleLine);
        p.save();
        p.setClipRect(r);  // a text never runs into its neighbour
        // A text keeps half a millimetre from the sides of its box, as report engines do.
        p.drawText(r.adjusted(0.5 * sx, 0, -0.5 * sx, 0), flags, i.texto);
        p.restore();
    }
    p.restore();
}

}  // namespace relatorio
