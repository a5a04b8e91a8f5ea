/*
 * Shows a small centred form whose one text lives in the holder and whose button stores it. Both
 * typing and the holder's changed signal lead to refresh(), which sets the field and the button
 * from the holder. A successful submit() switches the editor to pickup and then emits
 * closeRequested; closing is left to whoever listens. The editor and the holder are kept by
 * reference, so both must outlive the page and a running submit.
 */
#include "ManageTable/service_management/view/forms/pickup_counter_page.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/form_fields.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"

#include <QDebug>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace managetable {

PickupCounterPage::PickupCounterPage(MainPageProvider &editor, AddServiceProvider &holder, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_holder(holder)
{
    setObjectName(QStringLiteral("pickupCounterPage"));
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *column = new QWidget(this);
    column->setMaximumSize(500, 250);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *card = new QFrame(column);
    card->setObjectName(QStringLiteral("panel"));
    card->setProperty("role", "panel");
    auto *inside = new QVBoxLayout(card);
    inside->setSpacing(12);
    inside->addWidget(formsstyle::titleLabel(l10n::tr("manage_table_add_pickup_and_consume"), 12, card));
    inside->addWidget(dialogparts::divider(card));
    LimitedTextField::Options options;
    options.label = l10n::tr("manage_table_instructions_where_order_can_be_picked_up");
    options.hint = l10n::tr("manage_table_enter_instructions");
    options.maxLength = 100;
    // Counted against 100 but never cut.
    options.filters = QList<InputFilter>{};
    // The field has already written to the holder when this runs, so the button follows the typing
    // even if the setter sends no signal.
    options.onChanged = [this](const QString &) { refresh(); };
    m_instructions = new LimitedTextField({[&holder] { return holder.pickupCounter(); },
                                           [&holder](const QString &text) { holder.setPickupCounter(text); }},
                                          options, card);
    m_instructions->setObjectName(QStringLiteral("instructionsField"));
    inside->addWidget(m_instructions);
    layout->addWidget(card);

    m_continue = formfields::footButton(l10n::tr("manage_table_continue"), column);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    connect(m_continue, &QPushButton::clicked, this, &PickupCounterPage::submit);
    layout->addWidget(m_continue);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    connect(&holder, &AddServiceProvider::changed, this, &PickupCounterPage::refresh);
    // Must come after both m_instructions and m_continue are set, since refresh() uses them
    // without a null test.
    refresh();
}

void PickupCounterPage::refresh()
{
    m_instructions->refresh();
    // The text is not trimmed here, so a single blank is enough to enable the button. The loading
    // test keeps it disabled while the holder reports work in progress.
    m_continue->setEnabled(!m_holder.pickupCounter().isEmpty() && !m_holder.isLoading());
}

void PickupCounterPage::submit()
{
    QPointer<PickupCounterPage> alive(this);
    MainPageProvider &editor = m_editor;
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine's frame. Captures would belong to the temporary lambda object, which is gone by
    // the time the coroutine resumes after its first wait.
    QCoro::connect(
        [](QCoro::Task<> adding, QPointer<PickupCounterPage> page, MainPageProvider &tables) -> QCoro::Task<> {
            // A failure ends here, before the editor's mode changes and before the page asks to
            // close, so the user can correct the text or try again.
            try {
                co_await std::move(adding);
            } catch (...) {
                // The holder keeps the reason; the page stays open.
                qDebug().noquote() << "pickup counter:" << failureText(std::current_exception());
                co_return;
            }
            // Runs even if the page was destroyed during the wait, because the counter is stored
            // by then. Only the close request depends on the page, and the QPointer reads null
            // once it is gone.
            tables.selectDeliveryMode(QStringLiteral("pickup"));
            if (page)
                emit page->closeRequested(true);
        }(m_holder.addPickupCounter(), alive, editor),
        this, [] {});
}

}   // namespace managetable
