/*
 * Lays out a title, an optional subtitle and a switch in one framed row. A click on the switch
 * goes to the handler given at construction, while setValue and value pass the state through to
 * the switch, which is the only place it is kept.
 */
#include "cfd/cfd_settings/toggle_row.h"

#include "shared/controls/toggle_switch.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QLabel>

namespace cfd {

ToggleRow::ToggleRow(const QString &title, const QString &subtitle, std::function<void(bool)> onChange, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("cfdToggleRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("cfdToggleTitle"));
    titleLabel->setWordWrap(true);
    // Alone, the title reads larger.
    titleLabel->setProperty("large", subtitle.isEmpty());
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, this);
        sub->setObjectName(QStringLiteral("cfdToggleSubtitle"));
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // The handler moves into the connection, so the row holds no copy. It is called unchecked and
    // must not be empty.
    connect(m_switch, &ToggleSwitch::clicked, this, [handler = std::move(onChange)](bool on) { handler(on); });
}

// Lets an owner show a stored value; the handler is wired to the switch's clicked signal alone.
void ToggleRow::setValue(bool on)
{
    m_switch->setChecked(on);
}

bool ToggleRow::value() const
{
    return m_switch->isChecked();
}

}   // namespace cfd
