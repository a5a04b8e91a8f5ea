/*
 * One form for adding a table and for editing one. Typed text goes straight to the holder, and the
 * holder's changed signal brings texts, errors and the button state back through refresh().
 * submit() chooses the holder's add or update task and passes it to runFormOperation() together
 * with m_busy, which refresh() reads to block a second press. The wording is taken from the
 * holder's selected service during construction, so the service must be selected beforehand; a
 * later change does not relabel the form.
 */
#include "ManageTable/service_management/view/forms/single_add.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/form_fields.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

SingleAdd::SingleAdd(MainPageProvider &editor, AddServiceProvider &holder, bool isEdit,
                     std::optional<shop::ServiceModel> service, bool phone, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_holder(holder), m_isEdit(isEdit), m_service(std::move(service))
{
    setObjectName(QStringLiteral("singleAdd"));
    const formsstyle::ServiceWords words = formsstyle::wordsFor(holder.selectedService());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // The translated pattern carries a {word} token: "Edit {word}" with the word "Table" would
    // become "Edit Table".
    auto *title = formsstyle::titleLabel(
        l10n::fillTokens(l10n::tr(isEdit ? "manage_table_edit_word" : "manage_table_add_single_word"),
                         {{"{word}", words.word}}),
        14, this);
    title->setObjectName(QStringLiteral("formTitle"));
    if (phone) {
        auto *row = new QHBoxLayout;
        row->addWidget(title, 1);
        if (isEdit) {
            QToolButton *close = dialogparts::circleCloseButton(this);
            // The holder outlives the form, so its fields are reset to keep abandoned edits out of
            // the next form. This is done before the signal, which can lead to the form being
            // closed.
            connect(close, &QToolButton::clicked, this, [this] {
                m_holder.resetFields();
                emit closeRequested(false);
            });
            row->addWidget(close);
        }
        layout->addLayout(row);
        layout->addWidget(dialogparts::divider(this));
    } else {
        layout->addWidget(title);
    }

    // In edit mode, or for a type without sections, m_section stays null, and code that uses it
    // has to test for that.
    if (!isEdit && !words.sectionWord.isEmpty()) {
        m_section = formfields::sectionField(holder, words.sectionWord, this);
        layout->addWidget(m_section);
    }

    LimitedTextField::Options number;
    number.label = l10n::fillTokens(l10n::tr("manage_table_word_no"), {{"{word}", words.word}});
    number.hint = l10n::fillTokens(l10n::tr("manage_table_enter_word_no"), {{"{word}", words.word}});
    number.maxLength = 30;
    number.errorText = holder.tableNoError();
    number.onChanged = [this](const QString &) { refresh(); };
    m_tableNo = new LimitedTextField(
        {[&holder] { return holder.tableNo(); }, [&holder](const QString &text) { holder.setTableNo(text); }}, number,
        this);
    m_tableNo->setObjectName(QStringLiteral("tableNoField"));
    m_persons = formfields::personsField(holder, this);
    // The two layout classes need a common type for the conditional, hence the cast to their base.
    // On phones the fields are stacked; otherwise they sit side by side and share the width
    // equally through their stretch of 1.
    QBoxLayout *pair = phone ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    pair->setSpacing(16);
    pair->addWidget(m_tableNo, 1, Qt::AlignTop);
    pair->addWidget(m_persons, 1, Qt::AlignTop);
    layout->addLayout(pair);

    m_addButton =
        formfields::footButton(l10n::fillTokens(l10n::tr(isEdit ? "manage_table_save_word" : "manage_table_add_word"),
                                                {{"{word}", words.word}}),
                               this);
    connect(m_addButton, &QPushButton::clicked, this, &SingleAdd::submit);
    layout->addWidget(m_addButton);

    connect(&holder, &AddServiceProvider::changed, this, &SingleAdd::refresh);
    refresh();
}

void SingleAdd::refresh()
{
    // Safe to run on each keystroke, because a field whose text already matches the holder is not
    // touched and keeps its cursor.
    for (LimitedTextField *field : {m_tableNo, m_persons, m_section})
        if (field)
            field->refresh();
    m_tableNo->setErrorText(m_holder.tableNoError());
    if (m_section)
        m_section->setErrorText(m_holder.sectionError());
    // Blanks count: the holder trims them and says the number is required.
    m_addButton->setEnabled(!m_holder.tableNo().isEmpty() && !m_busy);
}

void SingleAdd::submit()
{
    const QStringList selected = m_editor.selectedTableIds();
    // Guards the two reads below: first() needs a non-empty list, and dereferencing m_service
    // needs a value.
    if (m_isEdit && (selected.isEmpty() || !m_service)) {
        qDebug() << "table form: no table is selected to save";
        return;
    }
    // The holder is shared with the type choice, which may have left "multiple" in it, so the type
    // is set before the add task starts.
    if (!m_isEdit)
        m_holder.selectTableType(QStringLiteral("single"));
    // Only the chosen task is created. With several tables selected, an edit saves the first one:
    // for ids 7 and 9 that is 7.
    QCoro::Task<> operation =
        m_isEdit ? m_holder.updateTable(selected.first(), *m_service) : m_holder.addTable(m_editor.selectedFloorId());
    // m_busy goes by reference so that the refresh callback sees it change and updates the button.
    // The returned task is dropped, but a QCoro coroutine keeps running without it.
    formfields::runFormOperation(
        this, m_editor, std::move(operation), m_busy, [this] { refresh(); }, [this] { emit closeRequested(true); });
}

}   // namespace managetable
