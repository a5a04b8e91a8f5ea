/*
 * Shows the period chips in a scroll area that sets its own height to fit them. Window changes,
 * resizes and the first show all end in fitHeight(), which measures the line at the current width
 * and fixes the height. Taps only go out through the callback; the selection changes when
 * setSelected() is called.
 */
#include "admin_module/reports_module/view/widgets/report_filter_row.h"

#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "shared/controls/wrap_layout.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

#include <algorithm>

namespace reports {

namespace {
constexpr int kChipSpacing = 10;
}

ReportFilterRow::ReportFilterRow(QList<ReportFilterItem> items, const QString &selected,
                                 std::function<void(QString)> onSelected, QWidget *trailing, QWidget *parent)
    : QScrollArea(parent), m_items(std::move(items)), m_trailing(trailing)
{
    setObjectName(QStringLiteral("reportFilterRow"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Not needed, since fitHeight() makes the row as high as its content.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("reportFilterLine"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(kChipSpacing);
    // The chips wrap onto more lines where the width runs out; the box takes
    // the room the line's other controls leave.
    auto *chipBox = new QWidget(line);
    chipBox->setObjectName(QStringLiteral("reportFilterChips"));
    chipBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *chips = new WrapLayout(kChipSpacing, kChipSpacing, chipBox);
    for (const ReportFilterItem &item : std::as_const(m_items)) {
        auto *chip = new FilterButtonWidget(
            item.label, item.value == selected,
            [onSelected, value = item.value] {
                if (onSelected)
                    onSelected(value);
            },
            chipBox);
        // Added in the order of m_items, because setSelected() pairs chips and items by index.
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    layout->addWidget(chipBox, 1);
    if (m_trailing) {
        m_trailing->setParent(line);
        layout->addWidget(m_trailing);
    }
    setWidget(line);
    // Must follow setWidget(), as fitHeight() measures the widget set there.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

void ReportFilterRow::setSelected(const QString &value)
{
    // A value that no chip has leaves all of them unselected.
    for (int index = 0; index < m_chips.size(); ++index)
        m_chips.at(index)->setSelected(m_items.at(index).value == value);
}

void ReportFilterRow::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    AppStyle::setLook(horizontalScrollBar(), "variant", QStringLiteral("slimAccent"));
    fitToWindow();   // again, with the scroll bar's own look
}

void ReportFilterRow::resizeEvent(QResizeEvent *event)
{
    // A new width can wrap the chips onto more or fewer lines, so the height is worked out again.
    QScrollArea::resizeEvent(event);
    fitHeight();
}

void ReportFilterRow::fitToWindow()
{
    // Comes before the measuring: a hidden control takes no room in the layout, which leaves the
    // chips more width and perhaps fewer lines.
    if (m_trailing)
        m_trailing->setVisible(!Responsive::isMobile(this));
    fitHeight();
}

void ReportFilterRow::fitHeight()
{
    // As high as the chips' lines at this width; the scroll bar only shows,
    // under them, when the line's controls are wider than the window even
    // with one chip a line.
    QWidget *line = widget();
    const int least = line->minimumSizeHint().width();
    // The line never gets narrower than its minimum. With a minimum of 300 in a row 260 wide, the
    // chips are measured at 300 and the scroll bar's height is added; in a row 600 wide they are
    // measured at 600 and nothing is added.
    const int wide = std::max(width(), least);
    const int bar = least > width() ? horizontalScrollBar()->sizeHint().height() : 0;
    const int height = line->hasHeightForWidth() ? line->heightForWidth(wide) : line->sizeHint().height();
    // Setting the height causes another resize, which leads back here; the test ends that round
    // once the height is right.
    if (height + bar != this->height())
        setFixedHeight(height + bar);
}

}   // namespace reports
