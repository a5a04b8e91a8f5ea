#include "admin_module/reports_module/view/screens/report_screen_parts.h"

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

QLabel *addFigure(QWidget *summary, const QString &objectName)
{
    auto *line = new QLabel(summary);
    line->setObjectName(objectName);
    AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(line);
    line->setWordWrap(true);
    summary->layout()->addWidget(line);
    return line;
}

}   // namespace reports::screenparts
