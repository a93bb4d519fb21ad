#include "report/csv.h"

#include <QDate>
#include <QSet>

#include "db/numeric.h"
#include "ui/arquivos.h"
#include "ui/ptbr.h"

namespace relatorio {

namespace {

// The words a spreadsheet reads inside a number, a date or a time: the months in Portuguese and
// in English, whole or in three letters; AM and PM (and A, P); the exponent's E; the R of R$.
bool palavraDeNumero(const QString& palavra) {
    static const QSet<QString> palavras = {
        "JAN",      "FEV",     "FEB",      "MAR",      "ABR",       "APR",      "MAI",
        "MAY",      "JUN",     "JUL",      "AGO",      "AUG",       "SET",      "SEP",
        "OUT",      "OCT",     "NOV",      "DEZ",      "DEC",       "JANEIRO",  "FEVEREIRO",
        "MARÇO",    "MARCO",   "ABRIL",    "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
        "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO", "JANUARY",   "FEBRUARY", "MARCH",
        "APRIL",    "JUNE",    "JULY",     "AUGUST",   "SEPTEMBER", "OCTOBER",  "NOVEMBER",
        "DECEMBER", "AM",      "PM",       "A",        "P",         "E",        "R"};
    return palavras.contains(palavra.toUpper());
}

// A text that a spreadsheet would turn into a number, a date, a time, a fraction, a
// percentage, an amount or a truth value: digits among signs, separators and the words above
// ("000002", "1/2", "(11) 3333-4444", "12E3", "MAR/24", "R$ 10"), or a truth value alone.
// Its formula ="..." cannot carry anything else: none of these holds a quote.
bool pareceNumero(const QString& s) {
    static const QSet<QString> logicos = {"VERDADEIRO", "FALSO", "TRUE", "FALSE"};
    if (logicos.contains(s.toUpper()))
        return true;
    // A formula's text holds 255 characters at most; a longer one is no number anyway.
    if (s.isEmpty() || s.size() > 255)
        return false;
    static const QString sinais = QStringLiteral(" .,/:-+()%$€");
    bool digito = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            digito = true;
            ++i;
        } else if (c.isLetter()) {
            qsizetype fim = i;
            while (fim < s.size() && s.at(fim).isLetter())
                ++fim;
            if (!palavraDeNumero(s.mid(i, fim - i)))
                return false;
            i = fim;
        } else if (sinais.contains(c)) {
            ++i;
        } else {
            return false;
        }
    }
    return digito;
}

// A text that a spreadsheet would run as a formula: one that starts with =, +, - or @ (or their
// full-width forms, which some read as the same), a tab or a line break.
bool pareceFormula(const QString& s) {
    static const QString inicios = QStringLiteral("=+-@\t\r\n\uFF1D\uFF0B\uFF0D\uFF20");
    return !s.isEmpty() && inicios.contains(s.front());
}

QString entreAspas(const QString& s) {
    return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString texto(const QString& bruto) {
    const QString s = bruto.trimmed();
    if (pareceNumero(s))
        return entreAspas(QStringLiteral("=\"") + s + u'"');
    if (pareceFormula(s))
        return entreAspas(u'\'' + s);
    if (s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
        return entreAspas(s);
    return s;
}

}  // namespace

QString campoCsv(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<db::Numeric>())
        return v.value<db::Numeric>().toString().replace(u'.', u',');
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return v.toString();
        case QMetaType::QDate:
            return ptbr::formatDate(v.toDate());
        default:
            return texto(v.toString());
    }
}

bool escreveCsv(const QStringList& titulos, const QList<QVariantList>& linhas,
                const QString& caminho, QString* erro) {
    ui::ArquivoPrivado f(caminho);
    if (!f.abre()) {
        if (erro)
            *erro = f.erro();
        return false;
    }
    QStringList linha;
    for (const QString& t : titulos)
        linha << texto(t);
    QByteArray saida = "\xEF\xBB\xBF" + linha.join(u';').toUtf8() + "\r\n";
    for (const QVariantList& celulas : linhas) {
        linha.clear();
        for (const QVariant& c : celulas)
            linha << campoCsv(c);
        saida += linha.join(u';').toUtf8() + "\r\n";
    }
    if (f.arquivo().write(saida) != saida.size() || !f.confirma()) {
        if (erro)
            *erro = f.erro();
        return false;
    }
    return true;
}

}  // namespace relatorio
