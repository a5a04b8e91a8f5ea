/*
 * Puts one modal question with two answers and carries the answer on to the provider. A button
 * click runs choose(), which closes the dialog first and then either opens the settings screen for
 * a terminal or calls useAsMainDevice(). promptOnUpgrade() listens to the provider's changed
 * signal until it is ready, then calls show() if no role is on record. show() is a coroutine that
 * owns no dialog: the dialog deletes itself on closing.
 */
#include "ordering_module/network_sync/view/lan_role_choice_dialog.h"

#include "localization/app_localizations.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/lan_kit.h"
#include "ordering_module/network_sync/view/pos_network_settings_screen.h"
#include "shared/navigation/navigator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <QCoro/QCoroSignal>

#include <memory>

namespace netsync {

LanRoleChoiceDialog::LanRoleChoiceDialog(PosNetworkProvider &provider, QWidget *parent)
    : QDialog(parent), m_provider(&provider)
{
    setObjectName(QStringLiteral("LanRoleChoiceDialog"));
    setWindowTitle(l10n::tr("local_server_role_prompt_title"));
    setModal(true);
    setMaximumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto *title = new QLabel(l10n::tr("local_server_role_prompt_title"), this);
    title->setFont(LanStyles::get().cardTitle);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("local_server_role_prompt_message"), this);
    message->setFont(LanStyles::get().body);
    message->setWordWrap(true);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_terminal = lanButton(l10n::tr("local_server_role_terminal"),
                           QStringLiteral("QPushButton { background: white; border: 1px solid #0AA89E; color: #0AA89E;"
                                          " border-radius: 8px; padding: 0 18px; font-weight: 600; }"),
                           this);
    m_terminal->setObjectName(QStringLiteral("roleTerminal"));
    m_main = lanButton(l10n::tr("local_server_role_main"), LanStyles::get().primaryButton, this);
    m_main->setObjectName(QStringLiteral("roleMain"));
    for (QPushButton *button : {m_terminal, m_main}) {
        button->setMinimumHeight(45);
        // Push buttons in a QDialog are auto-default, so without this Enter could give an answer
        // nobody chose.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(m_terminal, &QPushButton::clicked, this, [this] { choose(true); });
    connect(m_main, &QPushButton::clicked, this, [this] { choose(false); });
}

void LanRoleChoiceDialog::reject()
{
    // Escape and the window's close button: the question stays.
    if (m_closing)
        QDialog::reject();
}

void LanRoleChoiceDialog::choose(bool terminal)
{
    // Raised before done(), so that a reject() arriving while the dialog closes is passed on
    // instead of swallowed.
    m_closing = true;
    done(terminal ? 1 : 2);
    if (terminal) {
        // Nothing is stored yet: only a successful connect stores the role.
        if (m_provider)
            navigatorKey().push(new PosNetworkSettingsScreen(*m_provider, true));
        // Members can still be read after done(): deletion on close goes through the event loop.
        return;
    }
    if (m_provider)
        m_provider->useAsMainDevice();
}

QCoro::Task<> LanRoleChoiceDialog::show(PosNetworkProvider &provider, QWidget *context)
{
    QPointer<LanRoleChoiceDialog> dialog = new LanRoleChoiceDialog(provider, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
}

void LanRoleChoiceDialog::promptOnUpgrade(PosNetworkProvider &provider, std::function<QWidget *()> context)
{
    // Shared because the lambda must disconnect a connection that exists only after the lambda has
    // been handed to connect().
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto check = [&provider, connection, context = std::move(context)] {
        if (!provider.isReady())
            return;
        // Decided once per run, whatever the answer.
        QObject::disconnect(*connection);
        if (provider.hasChosenRole())
            return;
        // The listener is already gone here, so a null window means the question is not put again
        // by this call.
        QWidget *window = context ? context() : nullptr;
        if (window)
            show(provider, window);
    };
    *connection = QObject::connect(&provider, &PosNetworkProvider::changed, &provider, check);
    // Covers a provider that is ready already and may not signal again. It has to follow the
    // assignment above, or disconnect() would get an empty handle.
    check();
}

}   // namespace netsync
