/*
 * Gives the shared button its caption, colours and height, and hands the press action on to it
 * unchanged.
 */
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"

#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

namespace reports {

namespace {

FXButtonOptions getDataLook()
{
    FXButtonOptions options;
    options.textStyle = AppTextStyles::poppins(theme::color(theme::kWhite), 16, QFont::Medium);
    // No vertical padding is needed, because the constructor fixes the height.
    options.padding = QMargins(24, 0, 24, 0);
    options.color = theme::color(theme::kBrandTeal);
    options.radius = theme::kCornerRadius;
    return options;
}

}   // namespace

GetDataButtonWidget::GetDataButtonWidget(Action onPressed, QWidget *parent)
    : FxButton(l10n::tr("get_data"), std::move(onPressed), getDataLook(), parent)
{
    setObjectName(QStringLiteral("getDataButton"));
    // Taken from the report fields' own constant, so button and fields change height together.
    setFixedHeight(fieldparts::kFieldHeight);
}

}   // namespace reports
