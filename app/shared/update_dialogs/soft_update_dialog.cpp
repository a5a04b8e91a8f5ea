/*
 * Builds the optional form of the update dialog: texts in the base's column, then the base's
 * update button beside a button that postpones. Downloading and the hand-over to the success
 * dialog stay in UpdateOfferDialog; only the postponing is handled here, by writing two
 * preferences and closing. The static show() overloads create the dialog on the heap and return at
 * once, with the dialog open.
 */
#include "shared/update_dialogs/soft_update_dialog.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/update_checker/update_provider.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SoftUpdateDialog::SoftUpdateDialog(const QString &latestVersion, UpdateProvider &provider, QWidget *parent)
    : UpdateOfferDialog(provider, parent)
{
    QVBoxLayout *column = textColumn();

    auto *title = new QLabel(l10n::tr("order_detail_new_update_available") + QLatin1Char('!'), this);
    title->setTextFormat(Qt::PlainText);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);

    // The sentence is escaped before its token is filled. The other way round, the span that
    // highlighted() returns would be escaped too and appear as literal markup. Escaping leaves
    // braces alone, so "{version}" is still found afterwards.
    auto *released = new QLabel(l10n::fillTokens(l10n::tr("order_detail_we_have_released_version").toHtmlEscaped(),
                                                 {{"{version}", highlighted(l10n::tr("order_detail_version")
                                                                            + QStringLiteral(": ") + latestVersion)}}),
                                this);
    released->setObjectName(QStringLiteral("versionLabel"));
    released->setTextFormat(Qt::RichText);
    released->setWordWrap(true);
    AppTextStyles::body(14).applyTo(released);
    column->addWidget(released);

    auto *enjoy = wrappedLabel(l10n::tr("order_detail_update_enjoy_latest_features_improvements"), this);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(enjoy);
    column->addWidget(enjoy);

    m_later = new QPushButton(l10n::tr("order_detail_later"), this);
    m_later->setObjectName(QStringLiteral("laterButton"));
    m_later->setProperty("variant", "outlined");
    m_later->setFixedHeight(theme::kFullWidthButtonHeight);
    // Keeps the Enter key from picking this button as the dialog's automatic default.
    m_later->setAutoDefault(false);
    connect(m_later, &QPushButton::clicked, this, &SoftUpdateDialog::postpone);

    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    // Equal stretch factors give both buttons the same share of the row.
    buttonRow->addWidget(updateButton(), 1);
    buttonRow->addWidget(m_later, 1);
    addActions(buttons);
}

void SoftUpdateDialog::postpone()
{
    // The writes are not awaited: the dialog goes at once.
    AppPref::setIsWindowsUpdateDialog();
    AppPref::setSoftwareUpdate();
    // Calls done() directly because the base overrides reject() with an empty body, so reject()
    // would leave the dialog open. Closing also deletes the dialog, as the base sets
    // WA_DeleteOnClose.
    done(QDialog::Rejected);
}

SoftUpdateDialog *SoftUpdateDialog::show(QWidget *context, const QString &latestVersion, UpdateProvider &provider)
{
    auto *dialog = new SoftUpdateDialog(latestVersion, provider, context);
    dialog->open();
    return dialog;
}

SoftUpdateDialog *SoftUpdateDialog::show(QWidget *context, const QString &latestVersion)
{
    return show(context, latestVersion, getIt().get<UpdateProvider>());
}
