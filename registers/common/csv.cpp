/*
 * Writes a data set's rows into one buffer as a semicolon-separated file, titles first. The column
 * list chooses which fields are written and in what order.
 */
#include "registers/common/csv.h"

#include "db/numeric.h"
#include "ui/arquivos.h"
#include "ui/ptbr.h"

namespace registros {

namespace {

QString campo(const QVariant& v) {
    if (!v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<db::Numeric>())
        return v.value<db::Numeric>().toString().replace(u'.', u',');
    if (v.metaType().id() == QMetaType::QDate)
        return ptbr::formatDate(v.toDate());
    return v.toString().trimmed();
}

QString protegido(const QString& s) {
    if (!s.contains(u';') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    // Inner quotes are doubled, so a"b is written as "a""b".
    return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

bool exportaCsv(const db::DataSet& lista, const QList<db::DataSetModel::ColumnSpec>& colunas,
                const QString& caminho, QString* erro) {
    ui::ArquivoPrivado f(caminho);
    if (!f.abre()) {
        if (erro)
            *erro = f.erro();
        return false;
    }
    QStringList linha;
    for (const auto& c : colunas)
        linha << protegido(c.title);
    QByteArray saida = "\xEF\xBB\xBF" + linha.join(u';').toUtf8() + "\r\n";
    std::vector<int> indices;
    for (const auto& c : colunas)
        indices.push_back(lista.columnIndex(c.field));
    for (int r = 0; r < lista.rowCount(); ++r) {
        linha.clear();
        for (int i : indices)
            linha << (i < 0 ? QString() : protegido(campo(lista.value(r, i))));
        saida += linha.join(u';').toUtf8() + "\r\n";
    }
    // A short write is a failure, and so is a failed confirma. In either case erro gets the file's
    // message.
    if (f.arquivo().write(saida) != saida.size() || !f.confirma()) {
        if (erro)
            *erro = f.erro();
        return false;
    }
    return true;
}

}  // namespace registros
