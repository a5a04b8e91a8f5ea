#pragma once

#include <QFrame>

#include <functional>
#include <optional>

class AutoSizeText;
class QGraphicsDropShadowEffect;
class QLabel;

// One option card of the back-office home: a slim bordered row on phones, a
// raised 250 x 200 tile on the desktop that lifts while the pointer is over
// it. An optional banner text is drawn on a sea-green to orange gradient.
class CustomAdminCardWidget : public QFrame {
    Q_OBJECT

public:
    static constexpr int kPhoneHeight = 60;
    static constexpr int kTileWidth = 250;
    static constexpr int kTileHeight = 200;
    static constexpr qreal kElevation = 2;
    static constexpr qreal kHoveredElevation = 22;

    CustomAdminCardWidget(std::function<void()> onTap, const QString &title, const QString &iconPath, bool isMobile,
                          std::optional<QString> bannerText = std::nullopt, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &iconPath() const { return m_iconPath; }
    bool hasBannerText() const { return m_bannerText.has_value() && !m_bannerText->isEmpty(); }
    // The banner strip or line; null without banner text.
    QWidget *banner() const { return m_banner; }
    bool isHovered() const { return m_hovered; }
    qreal elevation() const;
    // The tap target (the whole row on phones, the centred content on the desktop).
    QWidget *tapTarget() const { return m_tapTarget; }

    void tap();
    // Sizes the desktop content to one sixth of the window, at most the tile.
    void fitContent();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    std::function<void()> m_onTap;
    QString m_title;
    QString m_iconPath;
    std::optional<QString> m_bannerText;
    bool m_isMobile;
    bool m_hovered = false;
    QWidget *m_banner = nullptr;
    QWidget *m_tapTarget = nullptr;
    AutoSizeText *m_tileTitle = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};
