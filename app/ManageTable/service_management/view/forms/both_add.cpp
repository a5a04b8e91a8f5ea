/*
 * Stacks the single-or-bulk choice above the form it selects, in one scrolling column. The choice
 * and the form share the same AddServiceProvider: when its table type changes, the changed signal
 * leads to showForm(), which swaps the form inside a panel that itself stays. A close request from
 * either form is passed on as this widget's own. Unlike the second add-service page, it offers no
 * design section and keeps the phone flag it was built with.
 */
#include "ManageTable/service_management/view/forms/both_add.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/view/forms/bulk_add.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/single_add.h"
#include "ManageTable/service_management/view/forms/table_type_choice.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace managetable {

BothAdd::BothAdd(MainPageProvider &editor, AddServiceProvider &holder, shop::ServiceModel service, bool phone,
                 QWidget *parent)
    : QWidget(parent), m_editor(editor), m_holder(holder), m_service(std::move(service)), m_phone(phone)
{
    setObjectName(QStringLiteral("bothAdd"));
    // Read from m_service, since the service parameter has already been moved from.
    const formsstyle::ServiceWords words = formsstyle::wordsFor(m_service.serviceType);
    QWidget *body = formsstyle::scrollingBody(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *left = new QFrame(body);
    left->setObjectName(QStringLiteral("panel"));
    left->setProperty("role", "panel");
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(formsstyle::titleLabel(
        l10n::fillTokens(l10n::tr("manage_table_add_single_or_bulk_words"), {{"{words}", words.plural}}), 12, left));
    const QString single = l10n::fillTokens(
        l10n::tr(phone ? "manage_table_single_word" : "manage_table_add_single_word"), {{"{word}", words.word}});
    const QString bulk = l10n::fillTokens(l10n::tr(phone ? "manage_table_bulk_words" : "manage_table_add_bulk_words"),
                                          {{"{words}", words.plural}});
    leftLayout->addWidget(new TableTypeChoice(holder, phone, single, bulk, left));
    column->addWidget(left);

    m_right = new QFrame(body);
    m_right->setObjectName(QStringLiteral("panel"));
    m_right->setProperty("role", "panel");
    // showForm() adds the form through m_right->layout(), so this empty layout must exist before
    // the first call at the end of the constructor.
    new QVBoxLayout(m_right);
    column->addWidget(m_right);
    column->addStretch(1);

    connect(&holder, &AddServiceProvider::changed, this, &BothAdd::showForm);
    // Builds the first form directly, without waiting for the holder to change.
    showForm();
}

// Swapped only when the table type changes, so typing keeps its field.
void BothAdd::showForm()
{
    // The null check lets the first call through; after that, a change that leaves the table type
    // alone ends here.
    if (m_form && m_formType == m_holder.tableType())
        return;
    m_formType = m_holder.tableType();
    formsstyle::retire(m_form);
    if (m_formType == QLatin1String("single")) {
        auto *form = new SingleAdd(m_editor, m_holder, false, std::nullopt, m_phone, m_right);
        // Signal to signal, so the form's result reaches the owner unchanged.
        connect(form, &SingleAdd::closeRequested, this, &BothAdd::closeRequested);
        m_form = form;
    } else {
        auto *form = new BulkAdd(m_editor, m_holder, m_phone, m_right);
        connect(form, &BulkAdd::closeRequested, this, &BothAdd::closeRequested);
        m_form = form;
    }
    m_right->layout()->addWidget(m_form);
}

}   // namespace managetable
