/*
 * Two buttons that mirror the holder's table type. A click stores "single" or "multiple" in the
 * holder, and refresh() then checks one button and unchecks the other; the holder's changed signal
 * leads to the same refresh(), so changes made elsewhere show too.
 */
#include "ManageTable/service_management/view/forms/table_type_choice.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/view/forms/forms_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace managetable {

TableTypeChoice::TableTypeChoice(AddServiceProvider &holder, bool phone, const QString &singleLabel,
                                 const QString &bulkLabel, QWidget *parent)
    : QWidget(parent), m_holder(holder)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const auto &[label, value] :
         {std::pair{singleLabel, QStringLiteral("single")}, std::pair{bulkLabel, QStringLiteral("multiple")}}) {
        QAbstractButton *button = nullptr;
        if (phone) {
            auto *toggle = new QPushButton(label, this);
            toggle->setProperty("variant", "toggle");
            toggle->setCheckable(true);
            toggle->setFixedHeight(50);
            button = toggle;
            row->addWidget(toggle, 1);
        } else {
            auto *tile = new QFrame(this);
            tile->setObjectName(QStringLiteral("choiceTile"));
            tile->setProperty("role", "optionTile");
            auto *inside = new QHBoxLayout(tile);
            auto *radio = new QRadioButton(label, tile);
            // Qt's automatic exclusivity works among siblings, and these radios sit in separate
            // tiles. refresh() keeps the pair exclusive instead.
            radio->setAutoExclusive(false);
            inside->addWidget(radio);
            button = radio;
            row->addWidget(tile, 1);
        }
        button->setObjectName(value == QLatin1String("single") ? QStringLiteral("singleChoice")
                                                               : QStringLiteral("bulkChoice"));
        button->setCursor(Qt::PointingHandCursor);
        // Clicking the checked button makes Qt uncheck it, so refresh() is called directly to
        // restore it even if the holder, given the same value again, sends no signal. `value` is
        // copied because the list it refers to ends with the loop. setChecked() does not emit
        // clicked, so this cannot loop.
        connect(button, &QAbstractButton::clicked, this, [this, value = value] {
            m_holder.selectTableType(value);
            refresh();
        });
        (value == QLatin1String("single") ? m_single : m_bulk) = button;
    }
    // Placed after the loop because refresh() needs both button pointers.
    connect(&holder, &AddServiceProvider::changed, this, &TableTypeChoice::refresh);
    refresh();
}

void TableTypeChoice::refresh()
{
    // A type other than "single" shows as bulk, so exactly one button is checked.
    const bool single = m_holder.tableType() == QLatin1String("single");
    m_single->setChecked(single);
    m_bulk->setChecked(!single);
}

}   // namespace managetable
