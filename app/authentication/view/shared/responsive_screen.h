#pragma once

#include <QWidget>

#include <optional>

// A screen that arranges itself for phone or wider windows. applyLayout()
// runs when the screen is first shown or resized and again whenever the
// window crosses the phone breakpoint, never on a resize that stays on the
// same side.
class ResponsiveScreen : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The arrangement in use; no value before the first show.
    std::optional<bool> phoneLayout() const { return m_phone; }

protected:
    virtual void applyLayout(bool phone) = 0;

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void check();

    std::optional<bool> m_phone;
};
