/*
 * Lets the user pick a printer and set how far its output is shifted, with a drawing that follows
 * the numbers. The selected printer's offset is read from the shared PrinterOffsets into two spin
 * boxes; their changes feed the drawing, and only accepting the dialog writes the boxes back,
 * under the printer selected at that moment. PrinterOffsets is held by reference, so it must
 * outlive the dialog. The drawing keeps its own copy of the offset and does not touch the store.
 */
#include "report/ui/PrinterOffsetDialog.h"

#include "report/ui/PrinterOffsets.h"

#include <QComboBox>
#include <QPen>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A landscape document as it is read, with its text where the offset puts it (the
// shift drawn larger than life) over the place it had: right is to the right of the
// document as read, down toward its foot, whichever way the sheet went into the printer.
class OffsetPicture : public QWidget {
public:
    explicit OffsetPicture(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("OffsetPicture"));
        // Fixed because paintEvent works in fixed coordinates: the sheet ends at x 149 and y 108,
        // and the captions beside and below it reach x 191 and y 129.
        setFixedSize(192, 136);
        setToolTip(QObject::tr("Сдвиг показан на документе так, как его читают; на рисунке он увеличен"));
    }
    void setOffset(QPointF offsetMm)
    {
        m_offset = offsetMm;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF sheet(4, 6, 145, 102);        // 290 x 205 mm at half a pixel per millimetre
        p.fillRect(sheet, Qt::white);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawRect(sheet);
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
        p.drawLine(QPointF(sheet.center().x(), sheet.top()), QPointF(sheet.center().x(), sheet.bottom()));
        // A few millimetres would not show: each millimetre is drawn as two pixels, at most 8.
        const auto shown = [](double mm) { return std::clamp(mm * 2, -8.0, 8.0); };
        // 3 mm gives 6 pixels and -1.5 mm gives -3, while 4 mm and more stay at 8, so a large
        // offset shows its direction but not its size.
        const QPointF shift(shown(m_offset.x()), shown(m_offset.y()));
        auto lines = [&](QPointF by, const QColor &colour, Qt::PenStyle style) {
            p.setPen(QPen(colour, 2, style));
            for (int half = 0; half < 2; ++half)
                for (int i = 0; i < 4; ++i) {
                    // One column of text lines in each half of the 145 pixel sheet, starting 12
                    // and 84.5 pixels in. The furthest end, 132.5, plus the largest shift of 8
                    // still lies inside the sheet, as does 12 less 8 on the left.
                    const double x = sheet.left() + 12 + half * 72.5;
                    const double y = sheet.top() + 22 + i * 16;
                    p.drawLine(QPointF(x, y) + by, QPointF(x + (i == 3 ? 30 : 48), y) + by);
                }
        };
        // The old place is drawn first, so that at zero offset the solid lines cover the dotted
        // ones.
        lines({}, QColor(190, 190, 190), Qt::DotLine);
        lines(shift, QColor(20, 60, 160), Qt::SolidLine);
        // The directions the boxes name, as the document is read.
        p.setPen(QPen(QColor(160, 40, 0), 1.5));
        // Set only after the sheet's outline, which drawRect would otherwise fill with this
        // colour; the arrow heads need it to be solid.
        p.setBrush(QColor(160, 40, 0));
        const QPointF right(sheet.left() + 70, sheet.bottom() + 13);
        p.drawLine(right, right + QPointF(34, 0));
        drawHead(p, right + QPointF(34, 0), QPointF(1, 0));
        const QPointF down(sheet.right() + 10, sheet.top() + 22);
        p.drawLine(down, down + QPointF(0, 34));
        drawHead(p, down + QPointF(0, 34), QPointF(0, 1));
        p.setPen(QColor(60, 60, 60));
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        p.setFont(small);
        p.drawText(QRectF(sheet.left(), sheet.bottom() + 5, 66, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QObject::tr("вправо"));
        p.drawText(QRectF(sheet.right() + 2, sheet.top() + 60, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QObject::tr("вниз"));
    }

private:
    // Draws a triangle with its base 7 pixels behind the tip and 4 to either side, in the caller's
    // pen and brush. The direction must have length one, or the head scales with it. For (1, 0)
    // across is (0, 1), so the base corners are tip + (-7, 4) and tip + (-7, -4).
    static void drawHead(QPainter &p, QPointF tip, QPointF direction)
    {
        const QPointF across(-direction.y(), direction.x());
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip - direction * 7 + across * 4);
        head.lineTo(tip - direction * 7 - across * 4);
        head.closeSubpath();
        p.drawPath(head);
    }

    QPointF m_offset;
};

} // namespace

// The limits also hold for values set by code: a stored 60 mm shows as 50, and one decimal turns
// 1.26 into 1.3. The box has no parent until the form layout takes it.
static QDoubleSpinBox *offsetBox()
{
    auto *box = new QDoubleSpinBox;
    box->setRange(-50, 50);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" мм"));
    return box;
}

PrinterOffsetDialog::PrinterOffsetDialog(PrinterOffsets &offsets, const QString &printerName, QWidget *parent)
    : QDialog(parent), m_offsets(offsets)
{
    setWindowTitle(tr("Смещение печати"));
    m_printer = new QComboBox;
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The combo box is not editable, so setCurrentText can select only a name in the list; a
    // printer the system does not report is added for that. With an empty name the first entry
    // stays selected.
    if (!printerName.isEmpty() && !names.contains(printerName))
        names.prepend(printerName);
    m_printer->addItems(names);
    m_printer->setCurrentText(printerName);
    m_x = offsetBox();
    m_y = offsetBox();

    m_hint = new QLabel(tr("Всё, что печатается на этом принтере, сдвигается на заданное расстояние так, "
                           "как документ читают: по горизонтали — вправо, по вертикали — вниз, к нижнему краю "
                           "документа (отрицательные значения — влево и вверх). Так и на альбомных документах "
                           "(диплом, приложение), как бы лист ни входил в принтер: измерьте на отпечатанном "
                           "документе, насколько текст ушёл от места, и введите сдвиг обратно."));
    m_hint->setObjectName(QStringLiteral("OffsetHint"));
    m_hint->setWordWrap(true);
    auto *picture = new OffsetPicture;
    m_picture = picture;
    auto *top = new QHBoxLayout;
    top->addWidget(m_hint, 1, Qt::AlignTop);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto *form = new QFormLayout;
    form->addRow(tr("Принтер:"), m_printer);
    form->addRow(tr("По горизонтали:"), m_x);
    form->addRow(tr("По вертикали:"), m_y);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(560);
    const auto showOffset = [this, picture] { picture->setOffset(QPointF(m_x->value(), m_y->value())); };
    connect(m_x, &QDoubleSpinBox::valueChanged, this, showOffset);
    connect(m_y, &QDoubleSpinBox::valueChanged, this, showOffset);

    // Connected after the list is filled and the printer selected, so neither step loads an
    // offset. The direct call then loads it once, with the spin boxes already wired to the
    // picture.
    connect(m_printer, &QComboBox::currentTextChanged, this, &PrinterOffsetDialog::printerChosen);
    printerChosen();
}

// Overwrites the boxes, so numbers typed for another printer and not accepted are dropped.
void PrinterOffsetDialog::printerChosen()
{
    const QPointF offset = m_offsets.offsetMm(m_printer->currentText());
    m_x->setValue(offset.x());
    m_y->setValue(offset.y());
}

void PrinterOffsetDialog::accept()
{
    m_offsets.setOffsetMm(m_printer->currentText(), QPointF(m_x->value(), m_y->value()));
    QDialog::accept();
}
