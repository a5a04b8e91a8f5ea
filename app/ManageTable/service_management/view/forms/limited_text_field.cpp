/*
 * A labelled line edit that works as a view over text kept elsewhere. User edits go out through
 * the binding and then to onChanged, while refresh() pulls the text back in. The line below shows
 * either the error or the counter, and updateBelow() decides which one from the stored options.
 * Whatever the binding's functions refer to must outlive the field.
 */
#include "ManageTable/service_management/view/forms/limited_text_field.h"

#include "localization/app_localizations.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace managetable {

LimitedTextField::LimitedTextField(TextBinding binding, Options options, QWidget *parent)
    : QWidget(parent), m_binding(std::move(binding)), m_options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The label is composed once here, so a later change of type or language does not reach it.
    QString labelText = m_options.label;
    if (m_options.optional)
        labelText += QStringLiteral(" (") + l10n::tr("manage_table_optional") + QLatin1Char(')');
    auto *label = new QLabel(labelText, this);
    label->setObjectName(QStringLiteral("fieldLabel"));
    QFont medium = label->font();
    medium.setWeight(QFont::Medium);
    label->setFont(medium);
    label->setVisible(!labelText.isEmpty());
    layout->addWidget(label);
    if (!labelText.isEmpty())
        layout->addSpacing(5);

    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(m_options.hint);
    m_field->setMinimumHeight(40);
    // Without given filters the list is built from the options: maxLength 10 with the number
    // keyboard yields a limit of 10 plus digits only. A given but empty list installs neither, yet
    // the counter still counts against maxLength.
    const QList<InputFilter> filters = m_options.filters.value_or(
        QList<InputFilter>{InputFilter::lengthLimit(m_options.maxLength)}
        + (m_options.keyboard == Keyboard::number ? QList<InputFilter>{InputFilter::digitsOnly()}
                                                  : QList<InputFilter>{}));
    // The default maxLength of -1 arrives here as a limit of -1 and is skipped, which leaves Qt's
    // own maximum in place.
    for (const InputFilter &filter : filters) {
        if (filter.kind == InputFilter::Kind::lengthLimit && filter.length > 0)
            m_field->setMaxLength(filter.length);
        else if (filter.kind == InputFilter::Kind::digitsOnly)
            m_field->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_field));
    }
    if (m_options.keyboard == Keyboard::number)
        m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setText(m_binding.read());
    layout->addWidget(m_field);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setProperty("role", "error");
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("fieldCounter"));
    m_counter->setProperty("role", "hint");
    m_counter->setAlignment(Qt::AlignRight);
    // The program's font is set in pixels, where the point size reads -1.
    QFont small = m_counter->font();
    // Shrinks the font in whichever unit it was set. A 14 pixel font gives 11.9, rounded to 12,
    // and qMax keeps the size at 1 or more because Qt rejects a pixel size of zero.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    else if (small.pixelSize() > 0)
        small.setPixelSize(qMax(1, qRound(small.pixelSize() * 0.85)));
    m_counter->setFont(small);
    layout->addWidget(m_counter);

    // textEdited fires for user edits but not for setText(), so refresh() does not write the
    // holder's text back to it. The write comes before onChanged, so a callback that reads the
    // holder sees the new text.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_binding.write(text);
        if (m_options.onChanged)
            m_options.onChanged(text);
    });
    // Connected to textChanged, so the counter follows setText() as well as typing. The initial
    // setText() ran before this connection, when the labels below did not exist yet; the
    // setErrorText() call that follows fills them for the first time.
    connect(m_field, &QLineEdit::textChanged, this, &LimitedTextField::updateBelow);
    setErrorText(m_options.errorText);
}

void LimitedTextField::setErrorText(const std::optional<QString> &text)
{
    m_options.errorText = text;
    m_field->setProperty("invalid", bool(text));
    // A style sheet rule that depends on a property is not evaluated again when the property
    // changes. Unpolishing and polishing makes the "invalid" look appear or go away.
    m_field->style()->unpolish(m_field);
    m_field->style()->polish(m_field);
    updateBelow();
}

void LimitedTextField::refresh()
{
    // setText() moves the cursor to the end and clears the undo history, so equal text is left
    // alone. That matters when an edit makes the holder signal a change and refresh() runs in the
    // middle of typing.
    const QString text = m_binding.read();
    if (m_field->text() != text)
        m_field->setText(text);
}

void LimitedTextField::updateBelow()
{
    const bool hasError = bool(m_options.errorText);
    m_error->setText(m_options.errorText.value_or(QString()));
    m_error->setVisible(hasError);
    // Seven characters with a maximum of 30 read "7/30". The text is set even while an error hides
    // the counter, so it is current when the error clears.
    m_counter->setText(QStringLiteral("%1/%2").arg(m_field->text().size()).arg(m_options.maxLength));
    m_counter->setVisible(m_options.maxLength > 0 && !hasError);
}

}   // namespace managetable
