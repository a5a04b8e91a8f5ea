/*
 * Builds the mandatory form of the update dialog on top of UpdateOfferDialog. The constructor
 * fills the base's text column from top to bottom and then passes addActions() a row holding just
 * the base's update button, so the user gets nothing to postpone with. That call comes last
 * because it appends the button area to the same column. The static show() overloads create the
 * dialog on the heap and open it without blocking the caller.
 */
#include "shared/update_dialogs/force_update_dialog.h"

#include "core/di/service_registry.h"
#include "core/update_checker/update_provider.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ForceUpdateDialog::ForceUpdateDialog(const QString &latestVersion, UpdateProvider &provider, QWidget *parent)
    : UpdateOfferDialog(provider, parent)
{
    // Replaces the optional-sounding title that the base constructor has already set.
    setWindowTitle(l10n::tr("order_detail_update_required"));
    QVBoxLayout *column = textColumn();

    auto *badge = new QLabel(l10n::tr("order_detail_update_required"), this);
    badge->setObjectName(QStringLiteral("updateRequiredBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setProperty("role", "alertBadge");
    AppTextStyles::semiBold(12).applyTo(badge);
    column->addWidget(badge, 0, Qt::AlignLeft);

    auto *launched = wrappedLabel(l10n::tr("order_detail_we_have_launched_new_improved"), this);
    AppTextStyles::semiBold(16).applyTo(launched);
    column->addWidget(launched);

    // The label is rich text, so the translated caption is escaped here, while highlighted()
    // escapes the version itself. A caption "Version" with 2.1.0 reads "Version: 2.1.0", only the
    // number being coloured.
    auto *version = new QLabel(
        l10n::tr("order_detail_version").toHtmlEscaped() + QStringLiteral(": ") + highlighted(latestVersion), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setTextFormat(Qt::RichText);
    AppTextStyles::body(14).applyTo(version);
    column->addWidget(version);

    auto *please = wrappedLabel(l10n::tr("order_detail_please_update_app_experience"), this);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(please);
    column->addWidget(please);

    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(updateButton());
    addActions(buttons, l10n::tr("order_detail_update_required_to_continue"));
}

ForceUpdateDialog *ForceUpdateDialog::show(QWidget *context, const QString &latestVersion, UpdateProvider &provider)
{
    auto *dialog = new ForceUpdateDialog(latestVersion, provider, context);
    dialog->open();
    return dialog;
}

ForceUpdateDialog *ForceUpdateDialog::show(QWidget *context, const QString &latestVersion)
{
    return show(context, latestVersion, getIt().get<UpdateProvider>());
}
