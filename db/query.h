#pragma once

#include <QString>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/namedsql.h"

namespace db {

// A working query of a data module: its SQL text is replaced for each statement, its parameters
// are bound by name, and a SELECT keeps its rows (with the first one current) until the next
// statement or close(). `sqlqVersao.setSql("SELECT versao FROM versao"); sqlqVersao.open();`
class Query {
  public:
    explicit Query(Connection& connection) : connection_(connection) {}

    void setSql(const QString& sql) {
        sql_ = sql;
        params_.clear();
        rows_ = RowSet();
    }
    void setParam(const QString& name, const QVariant& value) {
        for (auto& p : params_)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                p.second = value;
                return;
            }
        params_.emplace_back(name, value);
    }

    // Binds the values whose names the statement uses; the others are left out.
    void setParamsUsed(const Params& values) {
        for (const auto& [name, value] : paramsUsedBy(sql_, values))
            setParam(name, value);
    }

    void open() { rows_ = connection_.query(sql_, params_); }
    qint64 execSql() { return connection_.execute(sql_, params_); }
    void close() { rows_ = RowSet(); }

    bool isEmpty() const { return rows_.isEmpty(); }
    int rowCount() const { return rows_.rowCount(); }
    // A field of the first row.
    Field field(const QString& name) const { return Field(rows_, 0, rows_.requireColumn(name)); }
    const RowSet& rows() const { return rows_; }
    Connection& connection() const { return connection_; }

  private:
    Connection& connection_;
    QString sql_;
    Params params_;
    RowSet rows_;
};

}  // namespace db
