/*
 * Builds the widgets that report screens share: a white card, and a summary column whose figure
 * lines can give way to a single "no data" line. figureSummary makes the empty column, addFigure
 * fills it and showFigures switches between the two views. They keep no state of their own: the
 * "no data" label is found again by its object name, and the figure lines by a property set on
 * them.
 */
#include "admin_module/reports_module/view/screens/report_screen_parts.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace reports::screenparts {

QFrame *whiteCard(const QString &objectName, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setFrameShape(QFrame::StyledPanel);
    // A plain QFrame leaves its ground unpainted; with this set it is filled from the palette's
    // Window colour given below.
    card->setAutoFillBackground(true);
    QPalette ground = card->palette();
    ground.setColor(QPalette::Window, theme::color(theme::kWhite));
    card->setPalette(ground);
    return card;
}

QWidget *figureSummary(const QString &objectName)
{
    auto *summary = new QWidget;
    summary->setObjectName(objectName);
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    return summary;
}

// Needs a summary that already has a layout, as figureSummary gives it, because the line is added
// through summary->layout().
QLabel *addFigure(QWidget *summary, const QString &objectName)
{
    auto *line = new QLabel(summary);
    line->setObjectName(objectName);
    AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(line);
    line->setWordWrap(true);
    // The mark showFigures looks for; a direct child label without it keeps its own visibility.
    line->setProperty("reportFigure", true);
    // "No data" stands where the first figure line stands.
    if (!summary->findChild<QLabel *>(QStringLiteral("reportNoFigures"), Qt::FindDirectChildrenOnly)) {
        auto *none = new QLabel(l10n::tr("report_no_figures"), summary);
        none->setObjectName(QStringLiteral("reportNoFigures"));
        AppTextStyles::semiBold(18, theme::color(theme::kGrey500)).applyTo(none);
        none->hide();
        summary->layout()->addWidget(none);
    }
    summary->layout()->addWidget(line);
    return line;
}

void showFigures(QWidget *summary, bool shown)
{
    auto *none = summary->findChild<QLabel *>(QStringLiteral("reportNoFigures"), Qt::FindDirectChildrenOnly);
    if (!none)
        return;
    // Reached only after addFigure has run at least once, since that call creates the "no data"
    // label.
    none->setVisible(!shown);
    for (QLabel *line : summary->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (line->property("reportFigure").toBool())
            line->setVisible(shown);
}

}   // namespace reports::screenparts
