#include "admin_module/reports_module/view/widgets/filter_button_widget.h"

#include "shared/theme/app_text_styles.h"

namespace reports {

FilterButtonWidget::FilterButtonWidget(const QString &label, bool selected, std::function<void()> onTap,
                                       QWidget *parent)
    : QPushButton(label, parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("reportFilterChip"));
    // The style's "toggle" look: outlined, filled while checked.
    setProperty("variant", "toggle");
    setCheckable(true);
    setAutoDefault(false);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    AppTextStyles::poppins(std::nullopt, 16, QFont::Medium).applyTo(this);
    setMinimumHeight(40);
    setSelected(selected);
    connect(this, &QPushButton::clicked, this, [this] {
        // The screen decides what is selected; a tap must not flip the look.
        setChecked(m_selected);
        if (m_onTap)
            m_onTap();
    });
}

void FilterButtonWidget::setSelected(bool selected)
{
    m_selected = selected;
    setChecked(selected);
}

}   // namespace reports
