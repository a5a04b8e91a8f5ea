/*
 * Supplies parts shared by the table forms: text fields bound to the AddServiceProvider, a foot
 * button and a coroutine that wraps a form's operation. The fields read and write the holder
 * through callbacks, so it must outlive them. runFormOperation() handles the busy flag, the log
 * and the reset of the editor.
 */
#include "ManageTable/service_management/view/forms/form_fields.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>

namespace managetable::formfields {

LimitedTextField *personsField(AddServiceProvider &holder, QWidget *parent)
{
    LimitedTextField::Options options;
    options.label = l10n::tr("manage_table_no_of_persons");
    options.hint = l10n::tr("manage_table_enter_no_of_persons");
    options.maxLength = 10;
    options.keyboard = LimitedTextField::Keyboard::number;
    options.optional = true;
    auto *field = new LimitedTextField(
        {[&holder] { return holder.persons(); }, [&holder](const QString &text) { holder.setPersons(text); }}, options,
        parent);
    field->setObjectName(QStringLiteral("personsField"));
    return field;
}

LimitedTextField *sectionField(AddServiceProvider &holder, const QString &sectionWord, QWidget *parent)
{
    LimitedTextField::Options options;
    // The translated text marks with {word} where the section word goes, so each language can
    // place it freely.
    options.label = l10n::fillTokens(l10n::tr("manage_table_word_name"), {{"{word}", sectionWord}});
    options.hint = l10n::fillTokens(l10n::tr("manage_table_enter_word_name"), {{"{word}", sectionWord}});
    options.maxLength = 30;
    // Read once while the field is built, unlike the text, which goes through the callbacks.
    options.errorText = holder.sectionError();
    auto *field = new LimitedTextField(
        {[&holder] { return holder.section(); }, [&holder](const QString &text) { holder.setSection(text); }}, options,
        parent);
    field->setObjectName(QStringLiteral("sectionField"));
    return field;
}

QPushButton *footButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("addButton"));
    button->setProperty("variant", "primary");
    button->setFixedHeight(50);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Failures are logged and not passed on, so an awaiting caller sees a normal end either way;
// `succeeded` is the sign of success.
QCoro::Task<> runFormOperation(QWidget *form, MainPageProvider &editor, QCoro::Task<> operation, bool &busy,
                               std::function<void()> refresh, std::function<void()> succeeded)
{
    QPointer<QWidget> alive(form);
    busy = true;
    refresh();
    std::exception_ptr failure;
    try {
        co_await std::move(operation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qDebug().noquote() << "table form:" << failureText(failure);
    else
        editor.resetFields();
    // `busy` is a reference and the callbacks may use the form, so none of them may be touched
    // once the form is gone. The editor reset above does not depend on it.
    if (!alive)
        co_return;
    // The busy state ends before succeeded() runs, since that callback may close the form.
    busy = false;
    refresh();
    if (!failure)
        succeeded();
}

}   // namespace managetable::formfields
