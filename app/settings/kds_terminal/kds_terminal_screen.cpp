/*
 * Lays out the terminal list and form, switches between the wide and narrow arrangement, and
 * starts the first load. List and form share one provider, so they show the same state without
 * talking to each other through the screen. The screen steps in only when the list asks for a
 * form, which it pushes as a separate page.
 */
#include "settings/kds_terminal/kds_terminal_screen.h"

#include "localization/app_localizations.h"
#include "settings/kds_terminal/kds_terminal_form_widget.h"
#include "settings/kds_terminal/kds_terminal_list_widget.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace settings {

KdsTerminalScreen::KdsTerminalScreen(KdsTerminalProvider &terminals, QWidget *parent)
    : QWidget(parent), m_terminals(terminals)
{
    setObjectName(QStringLiteral("KdsTerminalScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_bars = std::make_unique<SettingsAppBars>(l10n::tr("setting_kds_terminal_settings"), column, this, bars);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    m_list = new KdsTerminalListWidget(terminals, this);
    body->addWidget(m_list, 3);
    m_form = new KdsTerminalFormWidget(terminals, {}, this);
    body->addWidget(m_form, 2);
    column->addLayout(body, 1);

    connect(m_list, &KdsTerminalListWidget::formWanted, this, [this] {
        // Closed by an accepted save, while it is still the page on top.
        auto shown = std::make_shared<QPointer<QWidget>>();
        // The callback needs the page's address before the page exists, so it captures a shared
        // holder that is filled right after construction. The QPointer inside turns null when the
        // page is destroyed, and a late callback then pops nothing.
        auto *page = new KdsTerminalFormWidget(m_terminals, [shown] {
            if (*shown && navigatorKey().current() == *shown)
                navigatorKey().pop();
        });
        *shown = page;
        navigatorKey().push(page);
    });
    // Stays last: relayout uses the bars, the list and the form.
    relayout();
}

// Defined here because destroying m_bars needs the complete SettingsAppBars, which the header only
// declares.
KdsTerminalScreen::~KdsTerminalScreen() = default;

void KdsTerminalScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_loaded)
        return;
    // Set before the timer is queued, so a second show event cannot start another load.
    m_loaded = true;
    // Runs once control is back in the event loop; with the screen as context it is dropped if the
    // screen goes first.
    QTimer::singleShot(0, this, [this] {
        // The list first, then what the form offers; the holder outlives
        // the screen.
        auto loading = [](KdsTerminalProvider *terminals) -> QCoro::Task<> {
            // The holder comes in as a parameter because a coroutine keeps its parameters in its
            // own frame, while captures would die with the lambda at the end of the timer
            // callback.
            auto terminalsLoading = terminals->fetchKdsTerminals();
            co_await std::move(terminalsLoading);
            auto categoriesLoading = terminals->fetchKdsCategories();
            co_await std::move(categoriesLoading);
        };
        QCoro::connect(loading(&m_terminals), &m_terminals, [] {});
    });
}

void KdsTerminalScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void KdsTerminalScreen::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_bars->showFor(narrow);
    m_form->setVisible(!narrow);
    // Resize events come in streams; the list is told only when the arrangement really flips.
    if (m_list->isNarrow() != narrow)
        m_list->setNarrow(narrow);
}

}   // namespace settings
