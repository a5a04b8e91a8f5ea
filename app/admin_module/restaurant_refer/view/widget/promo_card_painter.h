#pragma once

#include "admin_module/restaurant_refer/model/referral_model.h"

#include <QByteArray>
#include <QColor>
#include <QPair>
#include <QString>
#include <QWidget>

class QPainter;

namespace restaurantrefer {

// What the promo card shows.
struct PromoCardContent {
    PromoCardStyle style = PromoCardStyle::teal;
    QString restaurantName;
    QString headline;
    QString referralLink;   // without a scheme
};

// The chip label key and the upper part's gradient of a style.
QString promoStyleLabelKey(PromoCardStyle style);
QPair<QColor, QColor> promoStyleGradient(PromoCardStyle style);

// A sentence with `{name}` filled in, and where the name begins in it (-1
// when the sentence has no `{name}`), so the name can be set apart in any
// word order.
struct NamedSentence {
    QString text;
    qsizetype nameStart = -1;
};
NamedSentence fillName(const QString &sentence, const QString &name);

// The card drawn `width` logical pixels wide from (0, 0); its height.
qreal paintPromoCard(QPainter &painter, qreal width, const PromoCardContent &content);
qreal promoCardHeight(qreal width, const PromoCardContent &content);
// The card as PNG bytes at `pixelRatio` pixels per logical pixel; empty when
// it cannot be drawn.
QByteArray renderPromoCardPng(const PromoCardContent &content, qreal width, qreal pixelRatio = 3.0);

// The live preview: the card as wide as the widget, as tall as it needs.
class RestaurantReferPromoCardPreview : public QWidget {
    Q_OBJECT

public:
    explicit RestaurantReferPromoCardPreview(QWidget *parent = nullptr);
    void setContent(const PromoCardContent &content);
    const PromoCardContent &content() const { return m_content; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PromoCardContent m_content;
};

}   // namespace restaurantrefer
