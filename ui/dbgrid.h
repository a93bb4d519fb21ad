#pragma once

#include <QColor>
#include <QTableView>
#include <optional>

#include "db/datasetmodel.h"

namespace ui {

// The background of a list's row, in every grid of the program: every second row on the button
// face; none for the others.
std::optional<QColor> fundoDaLinha(int row);

// The grid of the lists and lookups: shows a DataSet, follows and sets its current row, selects
// whole rows, paints every second row on the button face and writes inactive records in red
// (also when selected). Column titles do not sort.
//
// No column is ever narrower than its title and its widest text (ColumnSpec::widest), so no
// title is cut and no figure elided; the last column takes the room the others leave, and the
// grid scrolls sideways when they need more than it has. The current row is painted in the
// selection colour while the grid has the focus, and in a pale tint of it otherwise; the
// keyboard moves it from wherever the focus came in.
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

    // The narrowest the column may be: its title and its widest text whole.
    int minimumColumnWidth(int column) const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    void followDataSet();
    void fitColumns();
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;
    // The column the current index should sit in: its own when visible, else the first visible.
    int currentColumn() const;

    db::DataSet* data_ = nullptr;
    db::DataSetModel* model_ = nullptr;
    bool fitting_ = false;
};

}  // namespace ui
