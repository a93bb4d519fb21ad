#pragma once

#include <QList>
#include <QString>

#include "db/datasetmodel.h"

namespace registros {

// The rows a list shows, as a Brazilian spreadsheet opens them: UTF-8 with a byte-order mark,
// ";" between fields, a title row, numbers with "," for decimals and no thousands points, dates
// as dd/mm/yyyy, texts without their padding; fields with ";", quotes or line breaks quoted.
// Written whole or not at all. False (with `erro`) when it cannot be written.
bool exportaCsv(const db::DataSet& lista, const QList<db::DataSetModel::ColumnSpec>& colunas,
                const QString& caminho, QString* erro = nullptr);

}  // namespace registros
