/*
 * Builds the pieces of the item form: the ring, the titled section and the option card around a
 * ring. A click or key on an option card only runs the callback from setOnTap(); the look changes
 * when the owner calls setSelected(), which passes the state on to the ring. Clearing the other
 * options of a group is likewise up to the owner. The section builds its header once and keeps the
 * subtitle and the trailing slot hidden until they are set.
 */
#include "admin_module/manage_menu/items/cards/item_form_cards.h"

#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace manageitem {

AddItemRadioDot::AddItemRadioDot(bool selected, QWidget *parent) : QWidget(parent), m_selected(selected)
{
    setFixedSize(18, 18);
    // Clicks on the ring go through to the card under it, which is where taps are handled.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AddItemRadioDot::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void AddItemRadioDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = m_selected ? 5.0 : 1.5;
    painter.setPen(QPen(theme::color(m_selected ? theme::kBrandTeal : theme::kGrey500), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so half its width must be kept free or the stroke would
    // be cut off at the edge. Selected, 5 wide: inset 2.5, an ellipse 13 across, outer edge at the
    // full 18. Unselected, 1.5 wide: inset 0.75, 16.5 across, again 18 outside.
    const double inset = width / 2;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

AddItemSectionCard::AddItemSectionCard(const QString &title, bool phone, QWidget *parent)
    : QFrame(parent), m_column(new QVBoxLayout(this)), m_phone(phone)
{
    setProperty("role", "itemSectionCard");
    setProperty("phone", phone);
    m_column->setContentsMargins(phone ? 0 : 16, phone ? 0 : 16, phone ? 0 : 16, phone ? 0 : 16);
    // No automatic spacing, so the gap above the body is just the one setBody() adds.
    m_column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new QLabel(title, this);
    m_title->setProperty("role", "itemSectionTitle");
    m_title->setProperty("phone", phone);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setProperty("role", "itemSectionSubtitle");
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_trailingSlot = new QWidget(this);
    auto *slot = new QHBoxLayout(m_trailingSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    m_trailingSlot->hide();
    header->addWidget(m_trailingSlot, 0, Qt::AlignVCenter);
    m_column->addLayout(header);
}

// A present but empty text still shows the label; only a missing value hides it.
void AddItemSectionCard::setSubtitle(const std::optional<QString> &subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}

// Adds to the slot without removing what an earlier call put there.
void AddItemSectionCard::setTrailing(QWidget *trailing)
{
    m_trailingSlot->layout()->addWidget(trailing);
    m_trailingSlot->show();
}

void AddItemSectionCard::setBody(QWidget *body)
{
    if (m_body) {
        // The order matters: with the body out of the column, the spacing before it is the last
        // item.
        m_column->removeWidget(m_body);
        m_body->deleteLater();
        m_column->takeAt(m_column->count() - 1);   // the spacing before it
    }
    m_body = body;
    if (!body)
        return;
    m_column->addSpacing(m_phone ? 10 : 14);
    m_column->addWidget(body);
}

AddItemOptionCard::AddItemOptionCard(const QString &title, const QString &description,
                                     const std::optional<QString> &extraDescription, QWidget *infoTip, QWidget *parent)
    : QFrame(parent), m_dot(new AddItemRadioDot(false, this))
{
    setProperty("role", "itemOptionCard");
    setCursor(Qt::PointingHandCursor);
    // Lets the card take focus by Tab as well as by click, without which keyPressEvent() would not
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setAccessibleDescription(description);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(m_dot, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(title, this);
    name->setProperty("role", "itemOptionTitle");
    name->setWordWrap(true);
    texts->addWidget(name);
    // The description always gets its line; the extra one is left out when it has no value.
    for (const std::optional<QString> &line : {std::optional<QString>(description), extraDescription}) {
        if (!line)
            continue;
        auto *text = new QLabel(*line, this);
        text->setProperty("role", "itemOptionText");
        text->setWordWrap(true);
        texts->addWidget(text);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (infoTip) {
        // The row's own spacing of 10 still applies before the tip, so a spacer of 4 - 10 = -6
        // leaves a gap of 4.
        row->addSpacing(4 - row->spacing());
        row->addWidget(infoTip, 0, Qt::AlignTop);
    }
}

void AddItemOptionCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_dot->setSelected(selected);
    AppStyle::setLook(this, "selected", selected);
    QAccessible::State state;
    // Names the state that changed, not its new value, so it is true when the card is deselected
    // as well.
    state.checked = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
}

void AddItemOptionCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A press that is dragged off the card and released outside does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void AddItemOptionCard::keyPressEvent(QKeyEvent *event)
{
    // A key that ran the callback stops here; other keys, or a card without a callback, go on to
    // the base class.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_onTap) {
        m_onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

}   // namespace manageitem
