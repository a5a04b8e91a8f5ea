/*
 * Turns the session times kept in the preferences into captioned boxes in one row, the last
 * closing before the current opening. A time that is missing or blank gets no box, and with
 * neither there is no row at all. The text shown comes from formatBoxDate(), which falls back to
 * the stored text when it cannot read it as a date and time.
 */
#include "end_day_report_module/view/widgets/end_day_date_boxes.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/date_text.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace endday {

namespace {

// Makes a blank text the same as a missing one, so the caller has a single condition to test. The
// value comes back untrimmed; formatBoxDate() trims it for reading.
std::optional<QString> storedText(const std::optional<QString> &value)
{
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

QWidget *dateBox(const QString &picture, const QString &caption, const QString &stored, const QColor &colour,
                 const QString &name, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    box->setProperty("role", "optionTile");
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(8);
    auto *icon = new QLabel(box);
    icon->setPixmap(svgPixmap(picture, QSize(22, 22), colour, box->devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *heading = new QLabel(caption, box);
    heading->setObjectName(QStringLiteral("dateCaption"));
    AppTextStyles::body(11, theme::color(theme::kGrey500)).applyTo(heading);
    texts->addWidget(heading);
    auto *value = new QLabel(formatBoxDate(stored), box);
    value->setObjectName(QStringLiteral("dateValue"));
    AppTextStyles::semiBold(13).applyTo(value);
    texts->addWidget(value);
    row->addLayout(texts);
    return box;
}

}   // namespace

QString formatBoxDate(const QString &stored)
{
    const QDateTime when = QDateTime::fromString(stored.trimmed(), QStringLiteral("yyyy-M-d H:m:s"));
    // The text has to match the whole pattern: "2025-3-7" without a time is not valid and comes
    // back unchanged, so the box still shows something.
    if (!when.isValid())
        return stored;
    return AppUtils::formatDate(when) + QStringLiteral(" | ") + DateText::format(when, QStringLiteral("h:mma"));
}

QWidget *buildDateBoxesWidget(QWidget *parent)
{
    const std::optional<QString> opening = storedText(AppPref::getOpenBalanceDate());
    const std::optional<QString> closing = storedText(AppPref::getClosingBalanceDate());
    if (!opening && !closing)
        return nullptr;
    // Made only after the check above, so no empty row is left behind as a child of the parent.
    auto *boxes = new QWidget(parent);
    boxes->setObjectName(QStringLiteral("dateBoxes"));
    auto *row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The leading stretch takes the spare width and pushes the boxes to the right, whether there
    // is one or two.
    row->addStretch(1);
    if (closing)
        row->addWidget(dateBox(QStringLiteral("assets/closedIcon.svg"), QStringLiteral("Last Closing Date & Time"),
                               *closing, theme::color(theme::kFailureRed), QStringLiteral("closingDateBox"), boxes));
    if (opening)
        row->addWidget(dateBox(QStringLiteral("assets/clockIcon.svg"), QStringLiteral("Current Opening Date & Time"),
                               *opening, theme::color(theme::kBrandTeal), QStringLiteral("openingDateBox"), boxes));
    return boxes;
}

}   // namespace endday
