#include "ManageTable/service_management/view/editor/pickup_counter_list.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/view/forms/editor_controls.h"
#include "core/local_db/local_store.h"
#include "localization/app_localizations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace managetable {

QStringList storedPickupCounters(localdb::LocalStore &store)
{
    const QString name = QStringLiteral("pickup_counter");
    store.openBox(name);
    QStringList counters;
    for (const QString &text : store.box<QString>(name).values())
        counters.append(text);
    return counters;
}

PickupCounterList::PickupCounterList(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("PickupCounterList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(8);
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    outer->addLayout(m_grid);
    outer->addStretch(1);
    connect(&m_context.addState, &BaseProvider::changed, this, &PickupCounterList::rebuild);
    rebuild();
}

void PickupCounterList::rebuild()
{
    const QStringList counters = storedPickupCounters(m_context.store);
    if (counters == m_shown && m_grid->count() > 0)
        return;
    m_shown = counters;
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const char *heads[] = {"manage_table_service", "manage_table_instructions", "manage_table_action"};
    for (int c = 0; c < 3; ++c) {
        auto *head = new QLabel(l10n::tr(heads[c]), this);
        head->setProperty("role", "counterHead");
        m_grid->addWidget(head, 0, c);
    }
    m_rows = 0;
    for (const QString &instructions : counters) {
        ++m_rows;
        auto *service = new QLabel(l10n::tr("manage_table_pickup_from_counter"), this);
        service->setProperty("role", "counterCell");
        m_grid->addWidget(service, m_rows, 0);
        auto *text = new QLabel(instructions, this);
        text->setObjectName(QStringLiteral("instructions"));
        text->setProperty("role", "counterCell");
        text->setWordWrap(true);
        m_grid->addWidget(text, m_rows, 1);
        auto *controls = new QWidget(this);
        controls->setProperty("role", "counterCell");
        auto *row = new QHBoxLayout(controls);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(8);
        // What these three should do is still open: they are shown, not offered.
        QPushButton *download =
            CustomButton(QStringLiteral("\u2193 ") + l10n::tr("manage_table_download_qr_code"), controls);
        QPushButton *edit = editIconButton(controls);
        QPushButton *remove = deleteIconButton(controls);
        for (QPushButton *button : {download, edit, remove}) {
            button->setEnabled(false);
            row->addWidget(button);
        }
        row->addStretch(1);
        m_grid->addWidget(controls, m_rows, 2);
    }
}

}   // namespace managetable
