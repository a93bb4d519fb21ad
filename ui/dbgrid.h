#pragma once

#include <QTableView>

#include "db/datasetmodel.h"

namespace ui {

// The grid of the lists and lookups: shows a DataSet, follows and sets its current row, selects
// whole rows, paints every second row on the button face and writes inactive records in red
// (also when selected). Column titles do not sort.
class TDBGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // `activeField` names the field holding "A"/"I"; empty when the rows have none.
    void setDataSet(db::DataSet& data, QList<db::DataSetModel::ColumnSpec> columns,
                    const QString& activeField = QStringLiteral("AI"));
    db::DataSetModel* dataModel() const { return model_; }

    // The texts the grid shows in a row, column by column (for tests and exports).
    QStringList rowTexts(int row) const;
    bool isRowRed(int row) const;

  private:
    void followDataSet();

    db::DataSet* data_ = nullptr;
    db::DataSetModel* model_ = nullptr;
};

}  // namespace ui
