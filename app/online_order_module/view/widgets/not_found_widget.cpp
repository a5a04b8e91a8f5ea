#include "online_order_module/view/widgets/not_found_widget.h"

namespace onlineorder {

NotFoundWidget::NotFoundWidget(const QString &, QWidget *parent) : QWidget(parent) {}

}   // namespace onlineorder
