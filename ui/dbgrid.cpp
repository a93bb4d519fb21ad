#include "ui/dbgrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Red stays red on the selection's background too. Without the focus the current row keeps a
// pale tint of the selection colour, so the full colour marks the grid that has the focus.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->state & QStyle::State_Selected) && option->widget &&
            !option->widget->hasFocus()) {
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                const QColor base = option->palette.color(group, QPalette::Base);
                const QColor mark = option->palette.color(group, QPalette::Highlight);
                option->palette.setColor(
                    group, QPalette::Highlight,
                    QColor((mark.red() + 3 * base.red()) / 4, (mark.green() + 3 * base.green()) / 4,
                           (mark.blue() + 3 * base.blue()) / 4));
                option->palette.setColor(group, QPalette::HighlightedText,
                                         option->palette.color(group, QPalette::Text));
            }
        }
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

std::optional<QColor> fundoDaLinha(int row) {
    if (row % 2 == 1)
        return QApplication::palette().color(QPalette::Button);  // clBtnFace
    return std::nullopt;
}

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    setAlternatingRowColors(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(14);  // the row indicator column
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // The last column is fitted here (fitColumns), never below its own minimum.
    horizontalHeader()->setStretchLastSection(false);
    QFont header = horizontalHeader()->font();
    header.setBold(true);
    horizontalHeader()->setFont(header);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { fitColumns(); });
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
    model_->setRowBackground(fundoDaLinha);
    setModel(model_);
    const QFontMetrics cells(font());
    for (int c = 0; c < model_->columnCount(); ++c) {
        const auto& coluna = model_->columnSpec(c);
        // A column that names its widest text gets just the room for it (or its title). The
        // registers keep their texts in capitals, wider than the average character; a short
        // column (a code, a unit) shows its widest possible text whole.
        const QChar sample = coluna.chars <= 15 ? u'W' : u'N';
        setColumnWidth(c, coluna.widest.isEmpty()
                              ? std::max(minimumColumnWidth(c),
                                         cells.horizontalAdvance(sample) * coluna.chars + 12)
                              : minimumColumnWidth(c));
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

int TDBGrid::minimumColumnWidth(int column) const {
    if (!model_ || column < 0 || column >= model_->columnCount())
        return 0;
    const auto& coluna = model_->columnSpec(column);
    // The title as the header lays it out, in the header's (bold) font and margins.
    QStyleOptionHeader header;
    header.initFrom(horizontalHeader());
    header.fontMetrics = QFontMetrics(horizontalHeader()->font());
    header.text = coluna.title;
    header.section = column;
    int width = coluna.title.isEmpty() ? 0
                                       : style()
                                             ->sizeFromContents(QStyle::CT_HeaderSection, &header,
                                                                QSize(), horizontalHeader())
                                             .width();
    // The widest text as a cell lays it out (text margins), plus the grid line.
    if (!coluna.widest.isEmpty()) {
        QStyleOptionViewItem cell;
        initViewItemOption(&cell);
        cell.text = coluna.widest;
        cell.features |= QStyleOptionViewItem::HasDisplay;
        cell.displayAlignment = coluna.alignment;
        width = std::max(
            width,
            style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), this).width() +
                (showGrid() ? 1 : 0));
    }
    return width;
}

void TDBGrid::fitColumns() {
    if (fitting_ || !model_)
        return;
    fitting_ = true;
    const int last = lastVisibleColumn();
    int used = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c) || c == last)
            continue;
        if (columnWidth(c) < minimumColumnWidth(c))
            setColumnWidth(c, minimumColumnWidth(c));
        used += columnWidth(c);
    }
    if (last >= 0)
        setColumnWidth(last, std::max(minimumColumnWidth(last), viewport()->width() - used));
    fitting_ = false;
}

void TDBGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    fitColumns();
}

int TDBGrid::firstVisibleColumn() const {
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return h->logicalIndex(v);
    return -1;
}

int TDBGrid::lastVisibleColumn() const {
    const QHeaderView* h = horizontalHeader();
    for (int v = h->count() - 1; v >= 0; --v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return h->logicalIndex(v);
    return -1;
}

int TDBGrid::currentColumn() const {
    const QModelIndex current = currentIndex();
    if (current.isValid() && !isColumnHidden(current.column()))
        return current.column();
    return std::max(0, firstVisibleColumn());
}

void TDBGrid::focusInEvent(QFocusEvent* e) {
    // However the focus comes (Tab, a click, a screen that gives it), the current index lies on
    // a visible cell of the current row, the first row when there is none, so the arrows move
    // it and the row shows.
    if (model_ && model_->rowCount() > 0) {
        const QModelIndex current = currentIndex();
        const int row = current.isValid() ? current.row() : std::max(0, data_->currentRow());
        const int column = currentColumn();
        if (row != current.row() || column != current.column())
            selectionModel()->setCurrentIndex(
                model_->index(row, column),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QTableView::focusInEvent(e);
}

QModelIndex TDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Moving from a hidden column (the key that the screens hide) would go nowhere.
    const QModelIndex current = currentIndex();
    if (model_ && current.isValid() && current.column() != currentColumn())
        selectionModel()->setCurrentIndex(model_->index(current.row(), currentColumn()),
                                          QItemSelectionModel::NoUpdate);
    return QTableView::moveCursor(action, modifiers);
}

void TDBGrid::followDataSet() {
    const int row = data_->currentRow();
    if (row < 0)
        return;
    const int column = currentColumn();
    if (currentIndex().row() != row || currentIndex().column() != column) {
        const QModelIndex index = model_->index(row, column);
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
