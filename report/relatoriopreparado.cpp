#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

#include "report/documento.h"
#include "ui/arquivos.h"

// The file format of a prepared report: its pages with every text resolved, as JSON.
namespace relatorio {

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

// A picture of a prepared report (a logo, a chart) as the program makes them: a PNG of a few
// megabytes at most, of a size a page can show. Its size is read from the PNG's header before
// a pixel is decoded, so a forged one takes no memory.
constexpr qsizetype kMaiorFigura = 16 * 1024 * 1024;  // bytes of PNG
constexpr int kMaiorLadoDaFigura = 10000;             // pixels
bool figuraDeJson(const QJsonValue& json, QImage* figura) {
    const QString base64 = json.toString();
    if (base64.size() > kMaiorFigura / 3 * 4 + 4)
        return false;
    QByteArray png = QByteArray::fromBase64(base64.toLatin1());
    QBuffer b(&png);
    b.open(QIODevice::ReadOnly);
    QImageReader leitor(&b, "PNG");
    const QSize s = leitor.size();
    if (!s.isValid() || s.isEmpty() || s.width() > kMaiorLadoDaFigura ||
        s.height() > kMaiorLadoDaFigura)
        return false;
    *figura = leitor.read();
    return !figura->isNull();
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
                if (!figuraDeJson(o.value("png"), &i.figura))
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
