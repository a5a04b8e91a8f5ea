/*
 * Builds the delete question from top to bottom in one column and leaves the deletion to the
 * owner. Cancel rejects the dialog by itself, while a press of the delete button is passed on as
 * deletePressed and closes nothing. The owner answers that signal, calls setBusy(true) while its
 * request runs and closes the dialog when it is done.
 */
#include "shared/dialogs/busy_delete_dialog.h"

#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BusyDeleteDialog::BusyDeleteDialog(const QString &title, const QString &message, const QPixmap &picture, int width,
                                   QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // A null picture adds no label, so the heading moves up without an empty gap.
    if (!picture.isNull()) {
        auto *icon = new QLabel(this);
        icon->setPixmap(picture);
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
    }
    auto *heading = new QLabel(title, this);
    heading->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(heading);
    column->addWidget(heading);
    auto *text = new QLabel(message, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(text);
    column->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    // Keeps Enter from pressing Cancel through QDialog's default-button handling.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel, 1);
    m_delete = new BusyButton(l10n::tr("delete"), QStringLiteral("danger"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setMinimumHeight(40);
    connect(m_delete, &QPushButton::clicked, this, &BusyDeleteDialog::deletePressed);
    buttons->addWidget(m_delete, 1);
    column->addLayout(buttons);
}

// Passes the state to the delete button alone; Cancel is not touched here, so the user can still
// reject the dialog meanwhile.
void BusyDeleteDialog::setBusy(bool busy)
{
    m_delete->setBusy(busy);
}
