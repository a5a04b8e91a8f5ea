/*
 * Lays out the reason text, the type box and the save button, and keeps them in step with the
 * provider, which owns the form's values. User input goes to the provider through its setters, and
 * the provider's changed signal brings the widgets back in line through follow. Submitting takes
 * the text from the field and the type from the provider, awaits the save and reports the outcome
 * in a toast.
 */
#include "settings/void_reason/view/add_reason_widget.h"

#include "localization/app_localizations.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace settings {

namespace {

// A field's label with the red mark of a required field.
QLabel *requiredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // The text is escaped because the label reads it as HTML: a "<" or "&" in a translation would
    // otherwise be taken as markup.
    label->setText(text.toHtmlEscaped()
                   + QStringLiteral("<span style=\"color:%1\"> *</span>").arg(theme::color(theme::kFailureRed).name()));
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

}   // namespace

AddReasonWidget::AddReasonWidget(VoidReasonProvider &reasons, std::function<void()> closePage, QWidget *parent)
    : QWidget(parent), m_reasons(reasons), m_closePage(std::move(closePage))
{
    setObjectName(QStringLiteral("addReasonWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    // Without a callback the form sits beside the list and needs a heading and a way out of
    // editing. With one, m_heading and m_close stay null, which is why follow tests them.
    if (!m_closePage) {
        auto *heading = new QHBoxLayout;
        m_heading = new QLabel(this);
        AppTextStyles::semiBold(16).applyTo(m_heading);
        heading->addWidget(m_heading, 1);
        m_close = dialogparts::circleCloseButton(this);
        m_close->setObjectName(QStringLiteral("closeEditButton"));
        connect(m_close, &QToolButton::clicked, this, [this] { m_reasons.setEditingMode(false); });
        // The same height with and without the close control.
        m_heading->setFixedHeight(m_close->sizeHint().height());
        heading->addWidget(m_close);
        column->addLayout(heading);
        column->addWidget(dialogparts::divider(this));
    }

    column->addWidget(requiredLabel(l10n::tr("setting_reason"), this));
    m_reasonField = new QLineEdit(this);
    m_reasonField->setObjectName(QStringLiteral("reasonField"));
    m_reasonField->setPlaceholderText(l10n::tr("setting_enter_reason"));
    m_reasonField->setMinimumHeight(40);
    // textEdited fires for typing but not for setText, so the update in follow does not loop back
    // into the provider.
    connect(m_reasonField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_reasons.setReasonText(text); });
    column->addWidget(m_reasonField);

    column->addWidget(requiredLabel(l10n::tr("setting_type"), this));
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("reasonTypeBox"));
    m_typeBox->setPlaceholderText(l10n::tr("setting_select_type"));
    m_typeBox->setMinimumHeight(40);
    // activated also fires only on a user's choice. The row is turned into a type id by its
    // position in m_typeIds, so that list must match the box row by row.
    connect(m_typeBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_typeIds.size())
            m_reasons.setSelectedReasonId(m_typeIds.at(index));
    });
    column->addWidget(m_typeBox);

    column->addSpacing(8);
    m_submit = new BusyButton(l10n::tr("setting_add"), QStringLiteral("primary"), this);
    m_submit->setObjectName(QStringLiteral("submitReasonButton"));
    m_submit->setFixedHeight(40);
    connect(m_submit, &QPushButton::clicked, this, [this] { QCoro::connect(submit(), this, [] {}); });
    column->addWidget(m_submit);
    column->addStretch(1);

    connect(&m_reasons, &VoidReasonProvider::changed, this, &AddReasonWidget::follow);
    // The provider may already hold an edit when the form is built, as on narrow screens, so its
    // state is shown at once.
    follow();
}

// Rebuilds the box only when the ids or names differ from those shown, because changed also fires
// for events that leave the types alone, such as a save starting.
void AddReasonWidget::fillTypes()
{
    QList<int> ids;
    QStringList names;
    for (const shop::OfflineMasterReasonDataModel &type : m_reasons.masterReasons()) {
        ids.append(type.id);
        names.append(type.reasonType);
    }
    QStringList shown;
    for (int i = 0; i < m_typeBox->count(); ++i)
        shown.append(m_typeBox->itemText(i));
    if (ids == m_typeIds && names == shown)
        return;
    m_typeIds = ids;
    m_typeBox->clear();
    m_typeBox->addItems(names);
}

void AddReasonWidget::follow()
{
    const bool editing = m_reasons.isEditing();
    if (m_heading)
        m_heading->setText(l10n::tr(editing ? "setting_edit_reason" : "setting_add_reason"));
    if (m_close)
        m_close->setVisible(editing);
    // setText moves the cursor to the end, so equal text is left alone; otherwise typing in the
    // middle of a word would lose its place.
    if (m_reasonField->text() != m_reasons.reasonText())
        m_reasonField->setText(m_reasons.reasonText());
    // Must come before the index is set, as it may clear the box and replace m_typeIds. An id that
    // is not listed gives -1, which shows the placeholder just as no choice does.
    fillTypes();
    const std::optional<int> chosen = m_reasons.selectedReasonId();
    m_typeBox->setCurrentIndex(chosen ? int(m_typeIds.indexOf(*chosen)) : -1);
    m_submit->setText(l10n::tr(editing ? "setting_update" : "setting_add"));
    m_submit->setBusy(m_reasons.isSaving());
}

QCoro::Task<> AddReasonWidget::submit()
{
    if (m_reasons.isSaving())
        co_return;
    // The form can be destroyed during the wait, so later steps use locals and reach members only
    // through this pointer.
    QPointer<AddReasonWidget> self(this);
    const QString text = m_reasonField->text().trimmed();
    const std::optional<int> reasonId = m_reasons.selectedReasonId();
    if (text.isEmpty() || !reasonId) {
        // A refusal, so the failure toast.
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_please_fill_all_fields"));
        co_return;
    }
    // Read before saving: a successful save ends the editing mode, and the toast would then speak
    // of an added reason.
    const bool isEditing = m_reasons.isEditing() && m_reasons.editingId().has_value();
    VoidReasonProvider *reasons = &m_reasons;
    auto saving = reasons->saveShopVoidReason(text, *reasonId, isEditing);
    const std::optional<bool> saved = co_await std::move(saving);
    // No value means a duplicate was refused and the provider has already shown a toast for it.
    if (!saved)
        co_return;
    if (*saved) {
        if (self && self->m_closePage)
            self->m_closePage();
        CustomToast::showToast(isEditing ? l10n::tr("setting_reason_updated_successfully")
                                         : l10n::tr("setting_reason_added_successfully"));
    } else {
        CustomToast::showFailedCustomToast(isEditing ? l10n::tr("setting_failed_to_update_reason")
                                                     : l10n::tr("setting_failed_to_add_reason"));
    }
}

}   // namespace settings
