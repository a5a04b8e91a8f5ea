/*
 * Pairs a caption with a combo box whose items carry their values as item data. A user's choice
 * travels from the index to that data and on to the handler, while setValue() goes the other way,
 * from value to index, without calling the handler.
 */
#include "cfd/cfd_settings/cfd_dropdown.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace cfd {

CfdDropdown::CfdDropdown(const QString &label, const QList<Item> &items, std::function<void(const QVariant &)> onChange,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("cfdFieldLabel"));
    column->addWidget(caption);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("cfdDropdown"));
    m_combo->setMinimumHeight(40);
    for (const Item &item : items)
        m_combo->addItem(item.first, item.second);
    // The style sheet takes the native arrow away: draw our own over the end.
    auto *arrowRow = new QHBoxLayout(m_combo);
    arrowRow->setContentsMargins(0, 0, 10, 0);
    arrowRow->addStretch(1);
    auto *arrow = new QLabel(m_combo);
    // The arrow lies over the combo box; letting mouse events through means a click on it still
    // opens the list.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setPixmap(svgPixmap(QStringLiteral("assets/chrome/chevron_down.svg"), QSize(16, 16),
                               theme::color(theme::kGrey500), devicePixelRatioF()));
    arrowRow->addWidget(arrow);
    column->addWidget(m_combo);
    // activated is emitted for a user's choice, even of the item already shown, and not for
    // setCurrentIndex(). The handler is called unchecked, so it must not be empty.
    connect(m_combo, &QComboBox::activated, this,
            [this, handler = std::move(onChange)](int index) { handler(m_combo->itemData(index)); });
}

void CfdDropdown::setValue(const QVariant &value)
{
    // Also keeps listeners on the combo box itself from seeing this as a change.
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(m_combo->findData(value));
}

}   // namespace cfd
