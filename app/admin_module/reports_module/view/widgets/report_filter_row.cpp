#include "admin_module/reports_module/view/widgets/report_filter_row.h"

#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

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
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("reportFilterLine"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(kChipSpacing);
    for (const ReportFilterItem &item : std::as_const(m_items)) {
        auto *chip = new FilterButtonWidget(
            item.label, item.value == selected,
            [onSelected, value = item.value] {
                if (onSelected)
                    onSelected(value);
            },
            line);
        m_chips.append(chip);
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    if (m_trailing) {
        m_trailing->setParent(line);
        layout->addWidget(m_trailing);
    }
    setWidget(line);
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

void ReportFilterRow::setSelected(const QString &value)
{
    for (int index = 0; index < m_chips.size(); ++index)
        m_chips.at(index)->setSelected(m_items.at(index).value == value);
}

void ReportFilterRow::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    AppStyle::setLook(horizontalScrollBar(), "variant", QStringLiteral("slimAccent"));
    fitToWindow();   // again, with the scroll bar's own look
}

void ReportFilterRow::fitToWindow()
{
    if (m_trailing)
        m_trailing->setVisible(!Responsive::isMobile(this));
    // As high as its line, with room for the scroll bar under it.
    setFixedHeight(widget()->sizeHint().height() + horizontalScrollBar()->sizeHint().height());
}

}   // namespace reports
