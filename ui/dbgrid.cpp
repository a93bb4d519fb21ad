#include "ui/dbgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Red stays red on the selection's background too.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.isValid()) {
            const QColor c =
                fg.canConvert<QColor>() ? fg.value<QColor>() : fg.value<QBrush>().color();
            option->palette.setColor(QPalette::HighlightedText, c);
            option->palette.setColor(QPalette::Text, c);
        }
    }
};

}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    setAlternatingRowColors(false);
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(14);  // the row indicator column
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    QFont header = horizontalHeader()->font();
    header.setBold(true);
    horizontalHeader()->setFont(header);
}

void TDBGrid::setDataSet(db::DataSet& data, QList<db::DataSetModel::ColumnSpec> columns,
                         const QString& activeField) {
    data_ = &data;
    model_ = new db::DataSetModel(data, std::move(columns), this);
    model_->setRowColour([activeField](const db::DataSet& ds, int row) -> std::optional<QColor> {
        if (activeField.isEmpty())
            return std::nullopt;
        const int col = ds.columnIndex(activeField);
        if (col >= 0 && ds.text(row, col) == u"I")
            return QColor(Qt::red);
        return std::nullopt;
    });
    model_->setRowBackground([](int row) -> std::optional<QColor> {
        if (row % 2 == 1)
            return QApplication::palette().color(QPalette::Button);  // clBtnFace
        return std::nullopt;
    });
    setModel(model_);
    const QFontMetrics cells(font());
    const QFontMetrics titles(horizontalHeader()->font());
    for (int c = 0; c < model_->columnCount(); ++c) {
        const auto& coluna = model_->columnSpec(c);
        // The registers keep their texts in capitals, wider than the average character; a short
        // column (a code, a unit) shows its widest possible text whole.
        const QChar sample = coluna.chars <= 15 ? u'W' : u'N';
        setColumnWidth(c, std::max(titles.horizontalAdvance(coluna.title) + 16,
                                   cells.horizontalAdvance(sample) * coluna.chars + 12));
    }

    connect(&data, &db::DataSet::reset, this, [this] { followDataSet(); });
    connect(&data, &db::DataSet::currentRowChanged, this, [this] { followDataSet(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    data_->setCurrentRow(current.row());
            });
    followDataSet();
}

void TDBGrid::followDataSet() {
    const int row = data_->currentRow();
    if (row < 0)
        return;
    if (currentIndex().row() != row) {
        const QModelIndex index = model_->index(row, 0);
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
}

QStringList TDBGrid::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < model_->columnCount(); ++c)
        out << model_->index(row, c).data().toString();
    return out;
}

bool TDBGrid::isRowRed(int row) const {
    const QVariant fg = model_->index(row, 0).data(Qt::ForegroundRole);
    return fg.isValid() && fg.value<QColor>() == QColor(Qt::red);
}

}  // namespace ui
