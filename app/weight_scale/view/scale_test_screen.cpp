/*
 * Shows the controller's current weight as large text and keeps it up to date. The constructor
 * builds the labels, then connects the controller's change signal to refresh(), which asks the
 * controller for its state and picks the text.
 */
#include "weight_scale/view/scale_test_screen.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "weight_scale/controller/weight_scale_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace weightscale {

ScaleTestScreen::ScaleTestScreen(WeightScaleController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("ScaleTestScreen"));
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(l10n::tr("weight_scale_weight_machine_test"), this);
    heading->setProperty("role", "strong");
    column->addWidget(heading);

    // A default-made reading gives the placeholder, the same text refresh() falls back to whenever
    // the view state is not success.
    m_live = new QLabel(ScaleReadingModel{}.display(), this);
    m_live->setObjectName(QStringLiteral("liveReading"));
    m_live->setAlignment(Qt::AlignCenter);
    m_live->setMinimumHeight(110);
    // A child label does not paint its own Window colour by default; without this the teal set
    // below would not show.
    m_live->setAutoFillBackground(true);
    QPalette palette = m_live->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kBrandTeal));
    palette.setColor(QPalette::WindowText, theme::color(theme::kWhite));
    m_live->setPalette(palette);
    QFont big = m_live->font();
    big.setPointSize(34);
    big.setBold(true);
    m_live->setFont(big);
    column->addWidget(m_live);

    // Escaped because the label is rich text: a "<" or "&" in a translation would otherwise be
    // read as markup. The two-argument arg() fills both places in one pass, so a "%2" inside the
    // first text stays untouched.
    auto *guide = new QLabel(QStringLiteral("<b>%1</b> %2")
                                 .arg(l10n::tr("weight_scale_testing_guide").toHtmlEscaped(),
                                      l10n::tr("weight_scale_testing_guide_desc").toHtmlEscaped()),
                             this);
    guide->setWordWrap(true);
    guide->setTextFormat(Qt::RichText);
    column->addWidget(guide);
    column->addStretch();

    connect(&m_controller, &WeightScaleController::changed, this, &ScaleTestScreen::refresh);
    refresh();   // a scale connected before shows its weight at once
}

void ScaleTestScreen::refresh()
{
    // Only a change of the shown text redraws the box.
    const QString text = m_controller.viewState() == WeightScaleController::ViewState::success
                             ? m_controller.latestReading().display()
                             : ScaleReadingModel{}.display();
    if (text != m_live->text())
        m_live->setText(text);
}

}   // namespace weightscale
