#include "report/documento.h"

#include <QBuffer>
#include <QFontDatabase>

// The pager: a template's bands laid out on pages, and each page turned into its items.
namespace relatorio {

namespace {
// Tahoma comes from Wine's fonts in Debian (fonts-wine), which fontconfig does not list: the
// report adds it itself. Only the regular face: Wine's tahomabd.ttf has the bold face's wider
// advances but the regular face's thin strokes, so it printed as spaced-out regular text. Bold
// Tahoma is DejaVu Sans Condensed Bold (fonts-dejavu-extra), a real bold face of the same
// humanist design whose widths are within 2 % of Tahoma Bold's, which the templates were laid out
// for. Without it, Qt makes the bold from the regular face. Arial and Courier New are
// Liberation's metric twins through fontconfig.
const QString kNegritoDaTahoma = QStringLiteral("DejaVu Sans Condensed");

bool registraFontes() {
    static const bool negrito = [] {
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        return QFontDatabase::hasFamily(kNegritoDaTahoma);
    }();
    return negrito;
}
}  // namespace

QFont Fonte::qfont() const {
    const bool negritoDaTahoma = registraFontes();
    QFont f(negrito && negritoDaTahoma && familia == u"Tahoma" ? kNegritoDaTahoma : familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    // Advances as close to the paper's on every device as the font engine allows: no kerning,
    // no hinting (it widens letters on a screen); and no shaping, so that a PDF's text holds the
    // letters typed ("fi", never the ligature's one character).
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

bool Documento::defineTexto(const QString& nome, const QString& texto, const Valor& valor) {
    bool achou = false;
    for (Banda& b : bandas)
        for (Objeto& o : b.objetos)
            if (o.nome == nome) {
                o.texto = texto;
                o.valor = valor;
                o.literal = true;
                achou = true;
            }
    return achou;
}

bool Documento::defineFigura(const QString& nome, const QImage& figura) {
    bool achou = false;
    for (Banda& b : bandas)
        for (Objeto& o : b.objetos)
            if (o.nome == nome && o.tipo == Objeto::Tipo::Figura) {
                o.figura = figura;
                achou = true;
            }
    return achou;
}

QString figuraEmBase64(const QImage& figura) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    figura.save(&b, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QRectF Item::areaDaFigura() const {
    if (figura.isNull() || figura.width() == 0 || figura.height() == 0)
        return {};
    QSizeF s = QSizeF(figura.size()).scaled(mm.size(), Qt::KeepAspectRatio);
    return QRectF(mm.left() + (mm.width() - s.width()) / 2, mm.top(), s.width(), s.height());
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
    qsizetype abre = texto.indexOf(u'[');
    if (abre < 0)
        return texto;
    QString out;
    qsizetype desde = 0;
    while (abre >= 0) {
        const qsizetype fecha = texto.indexOf(u']', abre);
        if (fecha < 0)
            break;
        out += QStringView(texto).mid(desde, abre - desde);
        const QStringView nome = QStringView(texto).mid(abre + 1, fecha - abre - 1);
        if (nome == u"PAGE#")
            out += QString::number(pagina + 1);
        else if (nome == u"TOTALPAGES#")
            out += QString::number(numeroDePaginas());
        else if (nome == u"DATE")
            out += data;
        else if (nome == u"TIME")
            out += hora;
        else if (fonte >= 0 && linha >= 0)
            out += fontes.at(size_t(fonte)).campo(linha, nome.toString());
        desde = fecha + 1;
        abre = texto.indexOf(u'[', desde);
    }
    out += QStringView(texto).mid(desde);
    return out;
}

Valor Documento::valorDoCampo(const QString& texto, int fonte, int linha) const {
    if (fonte < 0 || linha < 0 || !texto.startsWith(u'[') || !texto.endsWith(u']') ||
        texto.indexOf(u'[', 1) >= 0)
        return {};
    const FonteDeDados& f = fontes.at(size_t(fonte));
    return f.valor ? f.valor(linha, texto.mid(1, texto.size() - 2)) : Valor{};
}

QList<Item> Documento::itens(int pagina) const {
    if (!preparadas_.empty())
        return preparadas_.at(size_t(pagina));
    QList<Item> out;
    const double largura = papel.width() - margens.left() - margens.right();
    for (const Colocada& c : paginas_.at(size_t(pagina))) {
        const Banda& banda = bandas.at(c.banda);
        for (const Objeto& o : banda.objetos) {
            // A picture not given (no logo, no chart) is nothing on the page.
            if (o.tipo == Objeto::Tipo::Figura && o.figura.isNull())
                continue;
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
            if (o.tipo == Objeto::Tipo::Texto) {
                i.texto = o.literal ? o.texto : resolve(o.texto, banda.fonte, c.linha, pagina);
                i.valor = o.literal ? o.valor : valorDoCampo(o.texto, banda.fonte, c.linha);
            } else if (o.tipo == Objeto::Tipo::Figura)
                i.figura = o.figura;
            out << i;
        }
    }
    return out;
}

}  // namespace relatorio
