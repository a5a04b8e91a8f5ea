/*
 * Supplies the building blocks of the cart's rows: a name and amount row, small detail rows
 * gathered in a box, a labelled frame around a group, a button with a busy state, and a quantity
 * counter. The widgets hold no cart data beyond the texts they show; taps are passed on through
 * callbacks given at construction, and new values come in through setters or refresh(). Child
 * widgets handed in are placed in a layout, which makes the receiving widget their parent and so
 * their owner.
 */
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QColor::name() gives "#rrggbb" without the alpha part, a form that the inline HTML style
// accepts.
QString hex(QRgb rgba)
{
    return theme::color(rgba).name();
}

}   // namespace

// Empties the layout but keeps it for refilling; it must not be null. Widgets are hidden at once
// because deleteLater() waits for the event loop, and until then the old ones would still be
// painted beside the new. The delay also lets a widget's own signal handler lead here.
void clearCartLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller, and deleting it does not delete the widget
        // it wraps.
        delete item;
    }
}

// The three parts share the width about 4:4:3, so 220 free pixels split into roughly 80, 80 and
// 60. The centre widget may be null; the two stretches then hold the column open, which keeps
// amounts aligned between rows.
CartItemRow::CartItemRow(const QString &name, QWidget *centre, const QString &amount, QWidget *parent)
    : QWidget(parent), m_amount(new QLabel(amount, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    auto *nameLabel = new QLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("cartRowName"));
    nameLabel->setWordWrap(true);
    nameLabel->setProperty("role", "strong");
    m_amount->setObjectName(QStringLiteral("cartRowAmount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setProperty("role", "strong");
    row->addWidget(nameLabel, 4);
    auto *middle = new QHBoxLayout;
    middle->addStretch();
    if (centre)
        middle->addWidget(centre);
    middle->addStretch();
    row->addLayout(middle, 4);
    row->addWidget(m_amount, 3);
}

void CartItemRow::setAmount(const QString &amount)
{
    m_amount->setText(amount);
}

QString CartItemRow::amountText() const
{
    return m_amount->text();
}

CartDetailRow::CartDetailRow(const QString &label, const QString &value, std::optional<QString> price,
                             std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), m_text(label + value)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 1, 6, 1);
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // Label and value are escaped because they are placed in markup, whereas m_text keeps them
    // unescaped for text().
    text->setText(QStringLiteral("<span style='color:%1'>%2</span><b>%3</b>")
                      .arg(hex(theme::kGrey500), label.toHtmlEscaped(), value.toHtmlEscaped()));
    row->addWidget(text, 1);
    if (price) {
        m_price = new QLabel(*price, this);
        QFont font = m_price->font();
        font.setBold(true);
        // The match is case-sensitive and finds the word anywhere in the price, so "Free" is
        // struck through and "free" is not.
        font.setStrikeOut(price->contains(QLatin1String("Free")));
        m_price->setFont(font);
        row->addWidget(m_price);
    }
    if (onRemove) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("cartDetailRemove"));
        m_remove->setAutoRaise(true);
        m_remove->setText(QStringLiteral("\u2715"));
        // The lambda keeps its own copy of the callback, as the parameter is gone once the
        // constructor returns.
        connect(m_remove, &QToolButton::clicked, this, [onRemove] { onRemove(); });
        row->addWidget(m_remove);
    }
}

QString CartDetailRow::text() const
{
    return m_text;
}

CartDetailsBox::CartDetailsBox(const QList<CartDetailRow *> &rows, QWidget *parent) : QFrame(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("cartDetailsBox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    for (CartDetailRow *row : rows)
        column->addWidget(row);
    // A hidden widget takes no space in its parent's layout, so a line without details leaves no
    // gap.
    setVisible(!rows.isEmpty());
}

CartGroupContainer::CartGroupContainer(const QColor &border, const QColor &labelColor, const QString &label,
                                       const QList<QWidget *> &children, QWidget *parent)
    : QFrame(parent), m_label(label), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("cartGroupContainer"));
    // The id selector limits the border to this frame; a bare rule would also reach the child
    // widgets.
    setStyleSheet(QStringLiteral("#cartGroupContainer { background: white; border: 1px solid %1; border-radius: 8px; }")
                      .arg(border.name()));
    QVBoxLayout *column = m_column;
    column->setContentsMargins(6, 4, 6, 6);
    auto *tag = new QLabel(label, this);
    tag->setObjectName(QStringLiteral("cartGroupTag"));
    tag->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: 11px;"
                                      " border-radius: 4px; padding: 1px 6px;")
                           .arg(labelColor.name()));
    column->addWidget(tag, 0, Qt::AlignLeft);
    column->addSpacing(4);
    for (QWidget *child : children)
        column->addWidget(child);
}

// Doubling the "&" turns "Settle & Print Bill" into "Settle && Print Bill", which Qt draws with a
// single "&". m_label is read back from the base class, already initialised by then, so it holds
// the doubled form and setBusy() can restore it without escaping again.
CartCustomButton::CartCustomButton(const QString &label, std::function<void()> onTap, const QColor &background,
                                   int radius, int padding, QWidget *parent)
    // A label's "&" is text ("Settle & Print Bill"), not a shortcut mark.
    : QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent), m_label(text()),
      m_onTap(std::move(onTap)), m_spinner(new ProgressSpinner(16, Qt::white, this))
{
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                                 " padding: %3px; font-size: 15px; font-weight: 500; }")
                      .arg(background.name())
                      .arg(radius)
                      .arg(padding));
    m_spinner->hide();
    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_busy && m_onTap)
            m_onTap();
    });
}

// Busy swaps the label for the spinner and blocks taps. The spinner is in no layout, so it is
// centred by hand on each call: a 16 pixel spinner in a 120 pixel button starts at x = 52. The
// place is worked out from the size at that moment.
void CartCustomButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
    if (busy)
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

// A tap runs the matching action and leaves the number alone; it changes only when refresh() is
// called. Actions may be left empty, and a tap on plus or minus then does nothing.
CartQuantityCounter::CartQuantityCounter(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_minus(new QToolButton(this)), m_plus(new QToolButton(this)),
      m_box(new QPushButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QToolButton *button : {m_minus, m_plus}) {
        button->setFixedSize(26, 26);
        button->setAutoRaise(true);
    }
    m_minus->setObjectName(QStringLiteral("quantityMinus"));
    m_minus->setText(QStringLiteral("\u2212"));
    m_plus->setObjectName(QStringLiteral("quantityPlus"));
    m_plus->setText(QStringLiteral("+"));
    m_box->setObjectName(QStringLiteral("quantityBox"));
    m_box->setFlat(true);
    m_box->setMinimumWidth(32);
    row->addWidget(m_minus);
    row->addWidget(m_box);
    row->addWidget(m_plus);
    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_actions.decrement)
            m_actions.decrement();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_actions.increment)
            m_actions.increment();
    });
    // Decided once, at construction: without this action the box gets neither the hand cursor nor
    // a click handler and simply displays the number.
    if (m_actions.setQuantity) {
        m_box->setCursor(Qt::PointingHandCursor);
        connect(m_box, &QPushButton::clicked, this, [this] {
            // The asker is looked up by the creator; here only the result counts.
            if (m_actions.setQuantity)
                m_actions.setQuantity(shownQuantity());
        });
    }
    refresh();
}

// Asks the quantity callback for the current number instead of counting here, so the source stays
// the single authority; without a callback it shows 0.
void CartQuantityCounter::refresh()
{
    const int q = m_actions.quantity ? m_actions.quantity() : 0;
    m_box->setText(QString::number(q));
}

// Reads the number back from the box, which refresh() fills with plain digits, so 1200 returns as
// 1200. It is the last number shown, not a fresh query.
int CartQuantityCounter::shownQuantity() const
{
    return m_box->text().toInt();
}
