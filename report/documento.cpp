#include "report/documento.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <mutex>

#include "ui/arquivos.h"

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
            }
            else if (o.tipo == Objeto::Tipo::Figura)
                i.figura = o.figura;
            out << i;
        }
    }
    return out;
}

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

namespace {
const QString kFormato = QStringLiteral("tarvenil-relatorio");

QString alinhamentoDe(Qt::Alignment a) {
    return a & Qt::AlignRight     ? QStringLiteral("d")
           : a & Qt::AlignHCenter ? QStringLiteral("c")
                                  : QStringLiteral("e");
}
Qt::Alignment alinhamento(const QString& a) {
    return a == u"d" ? Qt::AlignRight : a == u"c" ? Qt::AlignHCenter : Qt::AlignLeft;
}
QJsonArray retangulo(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// What a text stands for, in a prepared report: ["d", "1234.50", "label"] money,
// ["q", "2.500"] a quantity, ["t", "2024-03-01"] a date; nothing for a plain text.
QJsonValue valorEmJson(const Valor& v) {
    switch (v.tipo) {
        case Valor::Tipo::Texto:
            return QJsonValue::Undefined;
        case Valor::Tipo::Dinheiro:
            return QJsonArray{QStringLiteral("d"), v.numero.toString(), v.rotulo};
        case Valor::Tipo::Quantidade:
            return QJsonArray{QStringLiteral("q"), v.numero.toString()};
        case Valor::Tipo::Data:
            return QJsonArray{QStringLiteral("t"), v.data.toString(Qt::ISODate)};
    }
    return QJsonValue::Undefined;
}

// "-1234.50" back to {-123450, -2}; none when it is not such a number.
std::optional<db::Numeric> numeroDe(const QString& texto) {
    static const QRegularExpression kNumero(QStringLiteral("^-?\\d{1,18}(\\.\\d{1,9})?$"));
    if (!kNumero.match(texto).hasMatch())
        return std::nullopt;
    const qsizetype ponto = texto.indexOf(u'.');
    const int casas = ponto < 0 ? 0 : int(texto.size() - ponto - 1);
    bool ok = false;
    const qint64 v = QString(texto).remove(u'.').toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return db::Numeric{v, -casas};
}

// None when the item's value is not one the program writes.
std::optional<Valor> valorDeJson(const QJsonValue& json) {
    if (json.isUndefined())
        return Valor{};
    const QJsonArray a = json.toArray();
    const QString tipo = a.at(0).toString();
    if (tipo == u"t") {
        const QDate d = QDate::fromString(a.at(1).toString(), Qt::ISODate);
        return d.isValid() ? std::optional<Valor>(Valor::emData(d)) : std::nullopt;
    }
    const auto n = numeroDe(a.at(1).toString());
    if (!n)
        return std::nullopt;
    if (tipo == u"d")
        return Valor::dinheiro(*n, a.at(2).toString());
    if (tipo == u"q")
        return Valor::quantidade(*n);
    return std::nullopt;
}

}  // namespace

bool Documento::salva(const QString& caminho, QString* erro) const {
    QJsonArray paginas;
    for (int p = 0; p < numeroDePaginas(); ++p) {
        QJsonArray itensDaPagina;
        for (const Item& i : itens(p)) {
            QJsonObject o{{"n", i.nome}, {"r", retangulo(i.mm)}};
            if (i.tipo == Objeto::Tipo::Linha) {
                o["l"] = true;
            } else if (i.tipo == Objeto::Tipo::Figura) {
                o["png"] = figuraEmBase64(i.figura);
            } else {
                o["t"] = i.texto;
                o["f"] = QJsonArray{i.fonte.familia, i.fonte.pontos, i.fonte.negrito};
                o["a"] = alinhamentoDe(i.alinhamento);
                if (i.quebra)
                    o["q"] = true;
                if (const QJsonValue v = valorEmJson(i.valor); !v.isUndefined())
                    o["v"] = v;
            }
            itensDaPagina.append(o);
        }
        paginas.append(itensDaPagina);
    }
    const QJsonObject raiz{
        {"formato", kFormato},
        {"versao", 1},
        {"titulo", titulo},
        {"papel", QJsonArray{papel.width(), papel.height()}},
        {"margens", QJsonArray{margens.left(), margens.top(), margens.right(), margens.bottom()}},
        {"paginas", paginas}};
    ui::ArquivoPrivado f(caminho);
    if (!f.abre() || f.arquivo().write(QJsonDocument(raiz).toJson(QJsonDocument::Compact)) < 0 ||
        !f.confirma()) {
        if (erro)
            *erro = f.erro().isEmpty() ? f.arquivo().errorString() : f.erro();
        return false;
    }
    return true;
}

namespace {
// A prepared report's sheet and what lies on it, as the program could have made them: a paper
// of a real size (from 1 cm to 1 m a side: a preview, a printer and an image of it can be made),
// margins inside it, and items of a real size on or near the paper (templates place some a
// little outside the margins, none beyond the paper's own size).
bool plausivel(const QSizeF& papel, const QMarginsF& margens,
               const std::vector<QList<Item>>& paginas) {
    const auto entre = [](double v, double de, double ate) {
        return std::isfinite(v) && v >= de && v <= ate;
    };
    const double w = papel.width(), h = papel.height();
    if (!entre(w, 10, 1000) || !entre(h, 10, 1000) || !entre(margens.left(), 0, w) ||
        !entre(margens.right(), 0, w - margens.left()) || !entre(margens.top(), 0, h) ||
        !entre(margens.bottom(), 0, h - margens.top()))
        return false;
    for (const QList<Item>& pagina : paginas)
        for (const Item& i : pagina) {
            const QRectF& r = i.mm;
            if (!entre(r.width(), 0, 2 * w) || !entre(r.height(), 0, 2 * h) ||
                !entre(r.left(), -w, 2 * w - r.width()) || !entre(r.top(), -h, 2 * h - r.height()))
                return false;
            if (i.tipo == Objeto::Tipo::Texto && !i.texto.isEmpty() &&
                !entre(i.fonte.pontos, 1, 200))
                return false;
        }
    return true;
}
}  // namespace

std::optional<Documento> Documento::abre(const QString& caminho, QString* erro) {
    const auto falha = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return std::nullopt;
    };
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return falha(f.errorString());
    QJsonParseError pe;
    const QJsonDocument json = QJsonDocument::fromJson(f.readAll(), &pe);
    const QJsonObject raiz = json.object();
    if (pe.error != QJsonParseError::NoError || raiz.value("formato").toString() != kFormato ||
        raiz.value("versao").toInt() != 1)
        return falha(QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
    const auto numeros = [](const QJsonValue& v) {
        QList<double> out;
        for (const QJsonValue& x : v.toArray())
            out << x.toDouble();
        return out;
    };
    Documento d;
    const QList<double> papel = numeros(raiz.value("papel"));
    const QList<double> margens = numeros(raiz.value("margens"));
    if (papel.size() != 2 || margens.size() != 4)
        return falha(QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
    d.titulo = raiz.value("titulo").toString(d.titulo);
    d.papel = QSizeF(papel[0], papel[1]);
    d.margens = QMarginsF(margens[0], margens[1], margens[2], margens[3]);
    for (const QJsonValue& pagina : raiz.value("paginas").toArray()) {
        QList<Item> itens;
        for (const QJsonValue& v : pagina.toArray()) {
            const QJsonObject o = v.toObject();
            const QList<double> r = numeros(o.value("r"));
            if (r.size() != 4)
                return falha(
                    QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
            Item i;
            i.nome = o.value("n").toString();
            i.mm = QRectF(r[0], r[1], r[2], r[3]);
            if (o.value("l").toBool()) {
                i.tipo = Objeto::Tipo::Linha;
            } else if (o.contains("png")) {
                i.tipo = Objeto::Tipo::Figura;
                if (!i.figura.loadFromData(
                        QByteArray::fromBase64(o.value("png").toString().toLatin1()), "PNG"))
                    return falha(
                        QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
            } else {
                const QJsonArray fonte = o.value("f").toArray();
                i.texto = o.value("t").toString();
                i.fonte =
                    Fonte{fonte.at(0).toString(), fonte.at(1).toDouble(), fonte.at(2).toBool()};
                i.alinhamento = alinhamento(o.value("a").toString());
                i.quebra = o.value("q").toBool();
                const auto valor = valorDeJson(o.value("v"));
                if (!valor)
                    return falha(
                        QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
                i.valor = *valor;
            }
            itens << i;
        }
        d.preparadas_.push_back(itens);
    }
    if (d.preparadas_.empty() || !plausivel(d.papel, d.margens, d.preparadas_))
        return falha(QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
    return d;
}

}  // namespace relatorio
