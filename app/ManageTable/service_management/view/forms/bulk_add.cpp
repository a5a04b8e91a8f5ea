/*
 * Shows the form for adding a run of tables and keeps it in step with an AddServiceProvider. The
 * fields read and write the holder through bindings, and its changed signal leads to refresh(),
 * which sets texts, errors, the visible affix field and the button's state. Edits to either end of
 * the range also run validateFromTo(), whose single error is stored in the holder and shown under
 * both fields. submit() starts the add and asks the owner to close once it succeeds.
 */
#include "ManageTable/service_management/view/forms/bulk_add.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/form_fields.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace managetable {

namespace {

// Shared by prefix and postfix: both are optional and limited to 10 characters.
LimitedTextField *affixField(TextBinding binding, const char *name, QWidget *parent)
{
    LimitedTextField::Options options;
    options.hint = l10n::tr("manage_table_optional");
    options.maxLength = 10;
    auto *field = new LimitedTextField(std::move(binding), options, parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

}   // namespace

// The binding lambdas outlive the constructor. Capturing the holder parameter by reference binds
// them to the provider itself, not to a local, so the provider must outlive this form.
BulkAdd::BulkAdd(MainPageProvider &editor, AddServiceProvider &holder, bool phone, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_holder(holder)
{
    setObjectName(QStringLiteral("bulkAdd"));
    const formsstyle::ServiceWords words = formsstyle::wordsFor(holder.selectedService());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *title = formsstyle::titleLabel(l10n::tr("manage_table_add_bulk") + QLatin1Char(' ') + words.plural, 14, this);
    title->setObjectName(QStringLiteral("formTitle"));
    layout->addWidget(title);

    // Services without a section word get no section field; m_section then stays null, and
    // refresh() tests for that.
    if (!words.sectionWord.isEmpty()) {
        m_section = formfields::sectionField(holder, words.sectionWord, this);
        layout->addWidget(m_section);
    }

    // Only the chosen affix row carries its field.
    m_prefixChoice = new QRadioButton(l10n::tr("manage_table_prefix"), this);
    m_postfixChoice = new QRadioButton(l10n::tr("manage_table_postfix"), this);
    m_prefix =
        affixField({[&holder] { return holder.prefix(); }, [&holder](const QString &text) { holder.setPrefix(text); }},
                   "prefixField", this);
    m_postfix = affixField(
        {[&holder] { return holder.postfix(); }, [&holder](const QString &text) { holder.setPostfix(text); }},
        "postfixField", this);
    QBoxLayout *affixes = phone ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    affixes->setSpacing(16);
    for (auto [choice, field] : {std::pair{m_prefixChoice, m_prefix}, std::pair{m_postfixChoice, m_postfix}}) {
        auto *row = new QHBoxLayout;
        row->addWidget(choice);
        row->addWidget(field, 1);
        affixes->addLayout(row, 1);
    }
    layout->addLayout(affixes);
    connect(m_prefixChoice, &QRadioButton::clicked, this, [this] { chooseAffix(QStringLiteral("pre")); });
    connect(m_postfixChoice, &QRadioButton::clicked, this, [this] { chooseAffix(QStringLiteral("post")); });

    const QString rangeHint = l10n::fillTokens(l10n::tr("manage_table_enter_word_no"), {{"{word}", words.word}});
    auto rangeField = [&](const char *label, TextBinding binding, const char *name) {
        LimitedTextField::Options options;
        options.label = l10n::tr(label);
        options.hint = rangeHint;
        options.maxLength = 30;
        options.keyboard = LimitedTextField::Keyboard::number;
        options.errorText = holder.fromNoError();
        // Both ends run the same check, because editing either one can raise or clear the error
        // they share.
        options.onChanged = [this](const QString &) { validateFromTo(); };
        auto *field = new LimitedTextField(std::move(binding), options, this);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    m_from = rangeField("manage_table_from",
                        {[&holder] { return holder.from(); }, [&holder](const QString &text) { holder.setFrom(text); }},
                        "fromField");
    m_to = rangeField("manage_table_to",
                      {[&holder] { return holder.to(); }, [&holder](const QString &text) { holder.setTo(text); }},
                      "toField");
    auto *range = new QHBoxLayout;
    range->setSpacing(16);
    range->addWidget(m_from, 1, Qt::AlignTop);
    range->addWidget(m_to, 1, Qt::AlignTop);
    layout->addLayout(range);

    m_persons = formfields::personsField(holder, this);
    layout->addWidget(m_persons);

    m_addButton =
        formfields::footButton(l10n::fillTokens(l10n::tr("manage_table_add_word"), {{"{word}", words.word}}), this);
    connect(m_addButton, &QPushButton::clicked, this, &BulkAdd::submit);
    layout->addWidget(m_addButton);

    connect(&holder, &AddServiceProvider::changed, this, &BulkAdd::refresh);
    refresh();
}

void BulkAdd::refresh()
{
    // m_section may be null here, hence the test inside the loop.
    for (LimitedTextField *field : {m_prefix, m_postfix, m_from, m_to, m_persons, m_section})
        if (field)
            field->refresh();
    const bool pre = m_holder.preOrPost() == QLatin1String("pre");
    // The two radios share a parent and are auto-exclusive, so Qt ignores unchecking the checked
    // one. When switching to postfix the first call does nothing, and checking the other radio in
    // the second call clears it.
    m_prefixChoice->setChecked(pre);
    m_postfixChoice->setChecked(!pre);
    m_prefix->setVisible(pre);
    m_postfix->setVisible(!pre);
    m_from->setErrorText(m_holder.fromNoError());
    m_to->setErrorText(m_holder.fromNoError());
    if (m_section)
        m_section->setErrorText(m_holder.sectionError());
    // Both ends must be filled in, the range must carry no error, and no add may be running.
    m_addButton->setEnabled(!m_holder.from().isEmpty() && !m_holder.to().isEmpty() && !m_holder.fromNoError()
                            && !m_busy);
}

// Clicking the radio that is already chosen keeps the typed text. A real switch empties both
// affixes, so text left in the field about to be hidden can't stay in the holder.
void BulkAdd::chooseAffix(const QString &value)
{
    if (value == m_holder.preOrPost())
        return;
    m_holder.setPrefix(QString());
    m_holder.setPostfix(QString());
    m_holder.selectPreOrPost(value);
    m_holder.setFromNoError(std::nullopt);
}

void BulkAdd::validateFromTo()
{
    const QString from = m_holder.from().trimmed();
    const QString to = m_holder.to().trimmed();
    // A half-filled range is not an error yet; the empty end alone keeps the button off.
    if (from.isEmpty() || to.isEmpty()) {
        m_holder.setFromNoError(std::nullopt);
        return;
    }
    bool fromOk = false;
    bool toOk = false;
    // The fields accept 30 characters but a qint64 holds at most 19 digits, so the ok flags catch
    // numbers that are too large as well as text such as "1a".
    const qint64 first = from.toLongLong(&fromOk);
    const qint64 last = to.toLongLong(&toOk);
    // From 12 to 7 fails the order check, while from 5 to 5 passes it as a run of one. A run in
    // the right order still has to pass runCapError(), whose result becomes the error or clears
    // it.
    if (!fromOk || !toOk)
        m_holder.setFromNoError(l10n::tr("manage_table_please_enter_valid_numbers"));
    else if (last < first)
        m_holder.setFromNoError(QStringLiteral("From can't be bigger than To"));
    else
        m_holder.setFromNoError(AddServiceProvider::runCapError(first, last));
}

void BulkAdd::submit()
{
    // Set before addTable() is called, because a QCoro task starts running at once and not when it
    // is awaited.
    m_holder.selectTableType(QStringLiteral("multiple"));
    QCoro::Task<> operation = m_holder.addTable(m_editor.selectedFloorId());
    // m_busy goes along with the refresh callback, since refresh() is what turns the flag into a
    // disabled button.
    formfields::runFormOperation(
        this, m_editor, std::move(operation), m_busy, [this] { refresh(); }, [this] { emit closeRequested(true); });
}

}   // namespace managetable
