/*
 * Shows the findings of a check on graduates as a two-level tree, one line per graduate with the
 * findings beneath, and lets the user go back, go on or open a card. setMode decides which buttons
 * and controls are visible for each of the three modes. setFindings takes its button text and
 * summary from the current mode and document, so the mode, the document list and the document have
 * to be set before it. The form itself neither prints nor edits: it answers through the dialog
 * result and the signals documentChosen and cardRequested. Tree items carry row numbers and field
 * keys as item data, which is how a double click finds its way back to a card.
 */
#include "app/TPrintCheckForm.h"

#include "print_check/FindingGroups.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data, kept in column 0. Graduate lines set only RowRole, so their KeyRole reads as an empty
// string and their ListRowRole as 0.
enum Role { RowRole = Qt::UserRole, KeyRole, ListRowRole };

// Puts the number before the Russian noun form that agrees with it; expects n not to be negative.
QString countOf(int n, const QString &one, const QString &few, const QString &many)
{
    // The last two digits are tested first because 11 to 14 break the last-digit rule: 21 takes
    // `one`, 3 takes `few`, but 11 and 112 take `many`.
    const int tens = n % 100, units = n % 10;
    const QString &word = (tens >= 11 && tens <= 14) ? many : units == 1 ? one : (units >= 2 && units <= 4) ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(word);
}

// Works out a row's height for the width its text really has, so that a long finding
// wraps onto further lines instead of being cut off at the column's edge.
class WrappingDelegate : public QStyledItemDelegate {
public:
    // The tree is also the parent, because a view does not take ownership of its delegate.
    explicit WrappingDelegate(QTreeWidget *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        int width = m_tree->header()->sectionSize(index.column());
        // A graduate's line is drawn across both columns, so measuring it by column 0 alone would
        // make it too tall.
        if (index.column() == 0 && m_tree->isFirstColumnSpanned(index.row(), index.parent()))
            width = m_tree->viewport()->width();
        // Each ancestor costs one indentation: with a column of 260 and an indentation of 20, a
        // finding has 240 left for its text.
        if (index.column() == 0)
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                width -= m_tree->indentation();
        // The floor of 40 keeps the width positive in a very narrow column. The height of 1 is a
        // placeholder; the base class works out the real one from the wrapped text.
        o.rect = QRect(0, 0, std::max(width, 40), 1);
        return QStyledItemDelegate::sizeHint(o, index);
    }

private:
    QTreeWidget *m_tree;
};

} // namespace

TPrintCheckForm::TPrintCheckForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintCheckForm"));
    setWindowTitle(QStringLiteral("Проверка перед печатью"));
    resize(860, 480);

    auto *layout = new QVBoxLayout(this);
    auto *documentRow = new QHBoxLayout;
    m_documentLabel = new QLabel(QStringLiteral("Документ:"), this);
    m_documents = new QComboBox(this);
    m_documents->setObjectName(QStringLiteral("DocumentBox"));
    m_documentLabel->setBuddy(m_documents);
    documentRow->addWidget(m_documentLabel);
    documentRow->addWidget(m_documents, 1);
    layout->addLayout(documentRow);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("FindingsTree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Выпускник и поле"), QStringLiteral("Что не так")});
    // The delegate's width matters only with wrapping on, since otherwise text is measured as a
    // single line.
    m_tree->setWordWrap(true);
    m_tree->setTextElideMode(Qt::ElideNone);
    // With uniform heights the view would measure one row and use its height for the rest, cutting
    // off wrapped findings.
    m_tree->setUniformRowHeights(false);
    m_tree->setAlternatingRowColors(true);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(0, 260);
    m_tree->setItemDelegate(new WrappingDelegate(m_tree));
    // Row heights follow the columns' widths.
    connect(m_tree->header(), &QHeaderView::sectionResized, m_tree, [this] { m_tree->doItemsLayout(); });
    layout->addWidget(m_tree, 1);

    auto *hint = new QLabel(QStringLiteral("Двойной щелчок по замечанию открывает карточку выпускника."), this);
    hint->setEnabled(false);
    layout->addWidget(hint);

    auto *buttons = new QDialogButtonBox(this);
    // Shares the reject role with the close button, so the caller gets the same dialog result from
    // both; only the print button accepts.
    m_fix = buttons->addButton(QStringLiteral("Исправить"), QDialogButtonBox::RejectRole);
    m_fix->setObjectName(QStringLiteral("FixButton"));
    m_printAnyway = buttons->addButton(QStringLiteral("Печатать всё равно"), QDialogButtonBox::AcceptRole);
    m_printAnyway->setObjectName(QStringLiteral("PrintAnywayButton"));
    m_close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { openFinding(item); });
    // `activated` fires only on the user's own choice, so filling the list or calling setDocument
    // does not emit documentChosen.
    connect(m_documents, &QComboBox::activated, this, [this] { emit documentChosen(document()); });
    setMode(Mode::BeforePrinting);
}

// Replaces the list. The number travels as item data, so document() does not depend on the order
// or wording of the names.
void TPrintCheckForm::setDocuments(const QList<std::pair<int, QString>> &documents)
{
    m_documents->clear();
    for (const auto &[number, name] : documents)
        m_documents->addItem(name, number);
}

// Resets the button text and the default button, both of which setFindings may change for an
// export, so it belongs before that call.
void TPrintCheckForm::setMode(Mode mode)
{
    m_mode = mode;
    // True for both printing and export, where the user must decide whether to go on; on demand
    // there is only a result to close.
    const bool before = mode != Mode::OnDemand;
    m_printAnyway->setText(mode == Mode::BeforeExport ? QStringLiteral("Записать всё равно")
                                                      : QStringLiteral("Печатать всё равно"));
    m_documentLabel->setVisible(!before);
    m_documents->setVisible(!before);
    m_fix->setVisible(before);
    m_printAnyway->setVisible(before);
    m_close->setVisible(!before);
    // A slip of the Enter key must not send spoiled blanks to the printer.
    (before ? m_fix : m_close)->setDefault(true);
}

void TPrintCheckForm::setDocument(int number)
{
    // findData gives -1 for a number not in the list, and the current choice then stays.
    const int index = m_documents->findData(number);
    if (index >= 0)
        m_documents->setCurrentIndex(index);
}

int TPrintCheckForm::document() const
{
    // With an empty list the data is invalid and the result is 0.
    return m_documents->currentData().toInt();
}

// Can be called again while the window is open; `checkedCount` goes only into the summary.
void TPrintCheckForm::setFindings(const PrintFindings &findings, int checkedCount)
{
    m_tree->clear();
    const QList<FindingGroup> groups = FindingGroups::group(findings);
    int errors = 0;
    QStyle *style = QApplication::style();
    const QIcon errorIcon = style->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const FindingGroup &g : groups) {
        errors += g.errors;
        auto *top = new QTreeWidgetItem(m_tree);
        // Only non-zero counts are listed. Row 4 with two errors and one warning ends in "(2
        // ошибки, 1 предупреждение)" and is numbered 5, as rows count from 0.
        QStringList counts;
        if (g.errors > 0)
            counts << countOf(g.errors, QStringLiteral("ошибка"), QStringLiteral("ошибки"), QStringLiteral("ошибок"));
        if (g.warnings() > 0)
            counts << countOf(g.warnings(), QStringLiteral("предупреждение"), QStringLiteral("предупреждения"),
                              QStringLiteral("предупреждений"));
        // The graduate's line spans both columns, so a long name is read whole.
        top->setText(0, QStringLiteral("%1. %2 (%3)")
                            .arg(g.row + 1)
                            .arg(g.graduate.isEmpty() ? QStringLiteral("без ФИО") : g.graduate,
                                 counts.join(QStringLiteral(", "))));
        top->setIcon(0, g.errors > 0 ? errorIcon : warningIcon);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        top->setData(0, RowRole, g.row);
        // Takes effect only because the item is already in the tree, having been constructed with
        // it as parent.
        top->setFirstColumnSpanned(true);
        for (const PrintFinding &f : g.findings) {
            auto *item = new QTreeWidgetItem(top);
            item->setIcon(0, f.isError() ? errorIcon : warningIcon);
            item->setText(0, f.field);
            item->setText(1, f.text);
            item->setToolTip(1, f.text);
            item->setData(0, RowRole, f.row);
            item->setData(0, KeyRole, f.fieldKey);
            item->setData(0, ListRowRole, f.listRow);
        }
    }
    // Newly built items start collapsed, which would hide the findings.
    m_tree->expandAll();
    // Warnings do not stop an export: its button then simply writes the file.
    if (m_mode == Mode::BeforeExport) {
        // The text is set in both cases because a refill can move from errors to none, or back.
        m_printAnyway->setText(errors > 0 ? QStringLiteral("Записать всё равно") : QStringLiteral("Записать"));
        (errors > 0 ? m_fix : m_printAnyway)->setDefault(true);
    }
    // Relies on the groups covering each finding once: 7 findings with 3 errors leave 4 warnings.
    const int warnings = int(findings.size()) - errors;
    QString checked = QStringLiteral("Проверено выпускников: %1.").arg(checkedCount);
    // The choice of document is hidden before printing; the summary names it instead.
    if (m_mode == Mode::BeforePrinting && !m_documents->currentText().isEmpty())
        checked = QStringLiteral("Документ: «%1». ").arg(m_documents->currentText()) + checked;
    if (findings.isEmpty())
        m_summary->setText(checked + QStringLiteral(" Замечаний нет."));
    else
        m_summary->setText(QStringLiteral("%1 Ошибок: %2, предупреждений: %3.%4")
                               .arg(checked)
                               .arg(errors)
                               .arg(warnings)
                               .arg(errors > 0 && m_mode == Mode::BeforePrinting
                                        ? QStringLiteral(" Бланки с ошибками будут испорчены.")
                                        : errors > 0 && m_mode == Mode::BeforeExport
                                        ? QStringLiteral(" ФИС ФРДО не примет записи с ошибками.")
                                        : QString()));
}

void TPrintCheckForm::openFinding(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The item is not touched once the signal is out, because a slot that refills the tree through
    // setFindings deletes it.
    const int row = item->data(0, RowRole).toInt();
    // The window stays open over the list; the card opens above it and, once saved,
    // the findings are shown afresh.
    emit cardRequested(row, item->data(0, KeyRole).toString(), item->data(0, ListRowRole).toInt());
}
