#pragma once

#include "shared/fx_button/fx_button.h"

namespace reports {

// "get_data" on the accent colour. Always enabled; while the action it
// runs is pending it shows its spinner and takes no further press.
class GetDataButtonWidget : public FxButton {
    Q_OBJECT

public:
    explicit GetDataButtonWidget(Action onPressed, QWidget *parent = nullptr);
};

}   // namespace reports
