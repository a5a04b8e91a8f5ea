/*
 * Shows a dialog that prints barcode stickers, with one line per variant or a single line for the
 * item itself. Each line holds its own barcode and copy count and calls the print function it was
 * given, which by default looks up the printer provider and starts the job without waiting. The
 * dialog sizes itself from its parent window when shown and passes the narrow or wide form on to
 * its lines. Printing does not close it; the task from present ends once the dialog does.
 */
#include "admin_module/manage_menu/items/view/print_barcode_dialog.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace manageitem {

namespace {

constexpr int kMaxWidth = 580;
constexpr int kCounterBox = 36;

// A square of the copy counter: its symbol in a light grey frame.
class CounterBox : public QToolButton {
public:
    // The size is fixed, so the counter does not shift when the number beside it changes.
    CounterBox(const QString &symbol, const QString &name, QWidget *parent) : QToolButton(parent)
    {
        setObjectName(name);
        setText(symbol);
        setFixedSize(kCounterBox, kCounterBox);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Replaces the style's own drawing altogether, so the symbol and the disabled look have to be
    // painted here too.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::color(theme::kGrey300), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius,
                                theme::kCornerRadius);
        QFont symbol = font();
        symbol.setPixelSize(18);
        symbol.setBold(true);
        painter.setFont(symbol);
        // Nothing greys the symbol by itself here; a line with a blank barcode shows it through
        // this colour.
        painter.setPen(theme::color(isEnabled() ? theme::kTextPrimary : theme::kGrey500));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QToolButton *counterBox(const QString &symbol, const QString &name, QWidget *parent)
{
    return new CounterBox(symbol, name, parent);
}

}   // namespace

// The provider is looked up on each call, not when the function is made, so a function created
// before the provider is registered still finds it later.
PrintBarcodes labelPrinterDispatch()
{
    return [](const QString &barcode, int count) {
        PrinterProvider *printer = getIt().find<PrinterProvider>();
        if (!printer) {
            CustomToast::showFailedCustomToast(l10n::tr("managemenu_configure_a_printer_for_label_printing_first"));
            return;
        }
        // Queued: the dialog does not wait for the printers.
        QCoro::connect(printer->printItemBarcodes(barcode, count), printer, [] {});
    };
}

// Takes its own copy of the barcode and the print function, so the line does not depend on the
// item it was made from.
BarcodePrintLine::BarcodePrintLine(QString name, QString barcode, PrintBarcodes print, QWidget *parent)
    : QWidget(parent), m_barcode(std::move(barcode)), m_dispatch(std::move(print))
{
    setObjectName(QStringLiteral("barcodePrintLine"));
    m_name = new QLabel(name, this);
    m_name->setObjectName(QStringLiteral("barcodeLineName"));
    AppTextStyles::body(15, theme::color(theme::kTextPrimary)).applyTo(m_name);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_minus = counterBox(QStringLiteral("−"), QStringLiteral("barcodeMinus"), this);
    m_shown = new QLabel(QStringLiteral("1"), this);
    m_shown->setObjectName(QStringLiteral("barcodeCount"));
    m_shown->setAlignment(Qt::AlignCenter);
    m_shown->setMinimumWidth(28);
    AppTextStyles::body(14, theme::color(theme::kTextPrimary)).applyTo(m_shown);
    m_shown->setFont(bold);
    m_plus = counterBox(QStringLiteral("+"), QStringLiteral("barcodePlus"), this);
    m_print = new QPushButton(l10n::tr("print"), this);
    m_print->setObjectName(QStringLiteral("barcodePrint"));
    m_print->setProperty("variant", "filledStrong");
    m_print->setFixedHeight(38);
    m_print->setMinimumWidth(90);
    m_print->setCursor(Qt::PointingHandCursor);

    // Decided once, since the barcode does not change after construction.
    const bool usable = isUsable();
    m_minus->setEnabled(usable);
    m_plus->setEnabled(usable);
    m_print->setEnabled(usable);
    // The count stops at 1: at that value the button stays enabled but a click does nothing.
    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_count > 1)
            setCount(m_count - 1);
    });
    connect(m_plus, &QToolButton::clicked, this, [this] { setCount(m_count + 1); });
    // The count is left as it is after a print, so a second click sends the same number again. An
    // empty print function is skipped, as calling it would throw.
    connect(m_print, &QPushButton::clicked, this, [this] {
        // As stored: the dispatch trims it.
        if (isUsable() && m_dispatch)
            m_dispatch(m_barcode, m_count);
    });
    // Gives the line its first layout, so that it is complete before the dialog knows its width.
    setNarrow(false);
}

void BarcodePrintLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey300), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kDialogRadius, theme::kDialogRadius);
}

// A barcode of spaces alone counts as blank, as does an empty one.
bool BarcodePrintLine::isUsable() const
{
    return !m_barcode.trimmed().isEmpty();
}

QString BarcodePrintLine::name() const
{
    return m_name->text();
}

// Sets the number and its label together, so that what is shown is what gets printed. It does not
// check the range; the minus handler keeps the lower bound.
void BarcodePrintLine::setCount(int count)
{
    m_count = count;
    m_shown->setText(QString::number(count));
}

void BarcodePrintLine::setNarrow(bool narrow)
{
    // Both parts are needed: on the first call m_narrow already equals false, but there is no
    // layout yet. Later calls with the same form return here, which makes it cheap to call on
    // every resize.
    if (layout() && narrow == m_narrow)
        return;
    // The old layout has to go first, because a widget that has a layout does not accept another.
    // Deleting a layout leaves its widgets alive, as they belong to the line.
    m_narrow = narrow;
    // A new grid each time: the parts stay, their places change.
    delete layout();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(10);
    if (narrow) {
        // The name on up to two lines; the counter and the button below it.
        m_name->setWordWrap(true);
        // Room for two lines of text and 2 pixels more: with a line spacing of 20 the name may be
        // 42 pixels high.
        m_name->setMaximumHeight(2 * m_name->fontMetrics().lineSpacing() + 2);
        grid->addWidget(m_name, 0, 0, 1, 5);
        grid->addWidget(m_minus, 1, 0);
        grid->addWidget(m_shown, 1, 1);
        grid->addWidget(m_plus, 1, 2);
        // The empty fourth column takes the spare width, which keeps the counter at the left and
        // pushes the button to the right edge.
        grid->setColumnStretch(3, 1);
        grid->addWidget(m_print, 1, 4);
    } else {
        // One line of name, cut with an ellipsis, taking the free width.
        m_name->setWordWrap(false);
        // Lifts the two line limit that the narrow form may have set.
        m_name->setMaximumHeight(QWIDGETSIZE_MAX);
        // With its own width ignored, a long name cannot push the counter and the button out of
        // the line.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(m_name, 0, 0);
        grid->setColumnStretch(0, 1);
        grid->addWidget(m_minus, 0, 1);
        grid->setColumnMinimumWidth(1, kCounterBox + 8);
        grid->addWidget(m_minus, 0, 1, Qt::AlignRight);
        grid->addWidget(m_shown, 0, 2);
        grid->addWidget(m_plus, 0, 3);
        grid->setColumnMinimumWidth(4, m_print->minimumWidth() + 10);
        grid->addWidget(m_print, 0, 4, Qt::AlignRight);
    }
}

// Builds every line up front from the item as it is now; sizes are left to relayout, which runs
// when the dialog is shown.
PrintBarcodeDialog::PrintBarcodeDialog(ManageItemModel item, PrintBarcodes print, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("printBarcodeDialog"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 12, 12);
    m_title = new QLabel(item.hasVariants() ? l10n::tr("managemenu_print_barcode_variants")
                                            : l10n::tr("managemenu_print_barcode"),
                         this);
    m_title->setObjectName(QStringLiteral("printBarcodeTitle"));
    AppTextStyles::body(16, theme::color(theme::kTextPrimary)).applyTo(m_title);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    header->addWidget(m_title, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(dialogparts::divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("printBarcodeLines"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *lines = new QVBoxLayout(body);
    lines->setContentsMargins(16, 12, 16, 0);
    lines->setSpacing(10);
    if (item.hasVariants()) {
        // The lines are children of `body`, and each gets its own copy of `print`.
        for (const AssignedVariantModel &variant : item.variants)
            m_lines.append(new BarcodePrintLine(variant.sizeName, variant.barcode, print, body));
    } else {
        m_lines.append(new BarcodePrintLine(item.itemName, item.barcode, print, body));
    }
    for (BarcodePrintLine *line : m_lines) {
        lines->addWidget(line);
    }
    // Takes the spare height, so that a few lines stay together at the top instead of spreading
    // out.
    lines->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

QString PrintBarcodeDialog::title() const
{
    return m_title->text();
}

// The item and the function are taken by value because a coroutine can outlive its caller's
// arguments. Without a host the dialog has no parent, and relayout then measures the screen.
QCoro::Task<> PrintBarcodeDialog::present(QWidget *host, ManageItemModel item, PrintBarcodes print)
{
    QWidget *window = host ? host->window() : nullptr;
    auto *dialog = new PrintBarcodeDialog(std::move(item), std::move(print), window);
    auto waiting = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host); });
    co_await std::move(waiting);
}

// The size is worked out at every show, from the size the parent window has at that moment.
void PrintBarcodeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    relayout();
}

// Only switches the form of the lines; the size is set in relayout, whose setFixedSize can itself
// lead here.
void PrintBarcodeDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const bool narrow = Responsive::isMobile(parentWidget() ? parentWidget() : this);
    for (BarcodePrintLine *line : m_lines)
        line->setNarrow(narrow);
}

void PrintBarcodeDialog::relayout()
{
    const QWidget *host = parentWidget();
    const bool narrow = Responsive::isMobile(host ? host : this);
    // The space to fit into: the parent window, else the screen, else a fixed size when there is
    // no screen either.
    const QSize room = host ? host->size() : (screen() ? screen()->availableSize() : QSize(800, 600));
    const int margin = narrow ? 16 : 24;
    // A window 390 wide in the narrow form gives 390 - 32 = 358; one 1000 wide would give 952 and
    // is held at 580.
    const int width = qMin(kMaxWidth, room.width() - 2 * margin);
    // The lines scroll once they pass half the window's height.
    const int lineHeight = narrow ? 110 : 62;
    // Three wide lines need 3 * 72 + 12 = 228 pixels, which fits a window 800 high. Three narrow
    // ones need 3 * 120 + 12 = 372, so a window 700 high limits them to 350 and they scroll.
    const int linesHeight = qMin(room.height() / 2, int(m_lines.size()) * (lineHeight + 10) + 12);
    // The last 16 is the bottom margin of the dialog's column. With the 228 from three wide lines
    // the dialog is 306 high.
    setFixedSize(width, 62 + linesHeight + 16);
    for (BarcodePrintLine *line : m_lines)
        line->setNarrow(narrow);
}

}   // namespace manageitem
