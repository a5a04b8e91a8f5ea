#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

class ProgressSpinner;

namespace onlineorder {

// The buttons of an order card's action strip: a filled or outlined rounded
// box with its text, or in the narrow layout its icon when it has one. While
// busy it shows a spinner; while disabled its background is drawn faint and
// the disabled tooltip, when given, explains why. Neither takes taps.
class OrderActionButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QColor background;
        QColor text = Qt::white;
        std::optional<QColor> border;
    };

    static constexpr int kMinHeight = 45;
    static constexpr int kRadius = 6;
    static constexpr int kSpinnerSize = 20;

    // `iconAsset`: an SVG under assets/ shown instead of the text when narrow.
    OrderActionButton(const QString &text, Look look, bool isMobile, const QString &iconAsset = {},
                      QWidget *parent = nullptr);

    void setLook(const QString &text, Look look);
    void setBusy(bool busy);
    // The tooltip shows only while disabled, and only when not empty.
    void setDisabledState(bool disabled, const QString &tooltip = {});

    bool isBusy() const { return m_busy; }
    bool isDisabledState() const { return m_disabled; }
    bool showsIcon() const { return m_isMobile && !m_iconAsset.isEmpty(); }
    Look look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    Look m_look;
    bool m_isMobile;
    QString m_iconAsset;
    bool m_busy = false;
    bool m_disabled = false;
    QString m_disabledTooltip;
    ProgressSpinner *m_spinner;
};

}   // namespace onlineorder
