/*
 * Builds the connect panel and keeps it in step with the controller. The widgets hold no
 * connection state of their own: choices and clicks go to the controller, and its changed signal
 * leads to refresh(), which sets the list, label, colour and enabled state again from what the
 * controller reports.
 */
#include "weight_scale/view/scale_connect_screen.h"

#include "localization/app_localizations.h"
#include "weight_scale/controller/weight_scale_controller.h"
#include "weight_scale/view/custom_dropdown.h"
#include "weight_scale/view/primary_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace weightscale {

using State = WeightScaleController::ViewState;

ScaleConnectScreen::ScaleConnectScreen(WeightScaleController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("ScaleConnectScreen"));
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(l10n::tr("weight_scale_connect_to_weight_scale_machine"), this);
    heading->setProperty("role", "strong");
    column->addWidget(heading);
    auto *label = new QLabel(
        l10n::tr("weight_scale_select_port") + QStringLiteral(" <span style=\"color:#F44336\">*</span>"), this);
    // Needed for the red asterisk; the translated text before it is read as HTML too.
    label->setTextFormat(Qt::RichText);
    column->addWidget(label);
    m_ports = new CustomDropdown(l10n::tr("weight_scale_select_port"), this);
    m_ports->setObjectName(QStringLiteral("ports"));
    column->addWidget(m_ports);
    m_button = new PrimaryButton(this);
    m_button->setObjectName(QStringLiteral("connect"));
    connect(m_button, &PrimaryButton::triggered, this, [this] {
        // The state is looked up at the click, so one button serves both actions. The result is
        // not used here, as the panel follows the changed signal.
        auto running = m_controller.viewState() == State::success ? m_controller.disconnect() : m_controller.connect();
        Q_UNUSED(running);
    });
    column->addWidget(m_button);
    column->addStretch();
    connect(&m_controller, &WeightScaleController::changed, this, &ScaleConnectScreen::refresh);
    // Fills the panel before the first signal; it must come after both the list and the button
    // exist.
    refresh();
}

void ScaleConnectScreen::refresh()
{
    const State state = m_controller.viewState();
    const bool connected = state == State::success;
    QList<CustomDropdown::Item> items;
    for (const ScalePortModel &port : m_controller.ports())
        items.append({port.portName, port.label});
    const std::optional<ScalePortModel> selected = m_controller.selectedPort();
    std::function<void(int)> onChanged;
    if (!connected)   // the port stays as it is while connected
        onChanged = [this](int index) { m_controller.selectPort(m_controller.ports().at(index)); };
    // While connected the handler is empty, which disables the drop-down but still shows the port.
    m_ports->setItems(items, selected ? selected->portName : QString(), std::move(onChanged));

    m_button->setLabel(l10n::tr(connected ? "weight_scale_disconnect" : "weight_scale_connect"));
    m_button->setVariant(connected ? "danger" : "primary");
    m_button->setLoading(state == State::loading);
    // A connected panel keeps its button enabled even with no port selected, so the connection can
    // still be ended. When not connected, a port must be chosen first.
    m_button->setEnabled(state != State::loading && (selected || connected));
}

}   // namespace weightscale
