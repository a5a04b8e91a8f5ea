#pragma once

#include "admin_module/download_qr/export/standee_painter.h"

#include <QWidget>

namespace downloadqr {

// A standee design as a view of its fixed logical size: the preview shows
// the same drawing the export prints.
class StandeeView : public QWidget {
    Q_OBJECT

public:
    enum class Design { Front, Black, Review };
    StandeeView(Design design, StandeeContent content, QSize size, QWidget *parent = nullptr);
    const StandeeContent &content() const { return m_content; }
    const ReviewLogo &logo() const { return m_logo; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Design m_design;
    StandeeContent m_content;
    ReviewLogo m_logo;
};

// The front standee preview of a table or of the take-away point.
void showStandeeDesignQrDialog(QWidget *context, const QString &storefront, int childId, bool isTakeAway,
                               const QString &tableNo);
// The black standee preview of a table.
void showBackStandeeDesignQrDialog(QWidget *context, const QString &storefront, int childId, const QString &tableNo);

}   // namespace downloadqr
