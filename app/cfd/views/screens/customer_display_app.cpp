/*
 * Sets up the display window's font, palette and shell, and ties it to the language. A language
 * change turns the layout direction at once, loads the translations and then rebuilds the shell,
 * since its screens may have taken their texts when they were made.
 */
#include "cfd/views/screens/customer_display_app.h"

#include "cfd/views/screens/customer_display_screen.h"
#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "localization/layout_direction.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVBoxLayout>

namespace cfd {

namespace {

// Both parameters are taken by value because the coroutine outlives the call that starts it. The
// window may close while the load is awaited, so the shell is checked before the rebuild.
QCoro::Task<> reload(l10n::Locale locale, QPointer<CustomerDisplayScreen> shell)
{
    auto loading = l10n::AppLocalizationsDelegate::load(std::move(locale));
    co_await std::move(loading);
    if (shell)
        shell->rebuild();
}

}   // namespace

CustomerDisplayApp::CustomerDisplayApp(const CustomerDisplayProvider &display, CfdLinks links,
                                       IntervalTimerFactory timers, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(l10n::tr("cfd_customer_display"));
    setFont(cfdFont(16));
    // Child widgets inherit this palette unless they set their own roles.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, theme::color(theme::kBrandTeal));
    palette.setColor(QPalette::WindowText, theme::color(theme::kTextPrimary));
    setPalette(palette);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new CustomerDisplayScreen(display, std::move(links), std::move(timers), this);
    layout->addWidget(m_shell);
}

void CustomerDisplayApp::followLanguage(LanguageProvider &language)
{
    auto follow = [this, &language] {
        // The window turns with its language whatever the process's direction.
        setLayoutDirection(l10n::layoutDirectionOf(language.locale()));
        reload(language.locale(), QPointer<CustomerDisplayScreen>(m_shell));
    };
    // Later changes come through the signal; the direct call below covers the language already
    // set.
    connect(&language, &LanguageProvider::changed, this, follow);
    follow();
}

}   // namespace cfd
