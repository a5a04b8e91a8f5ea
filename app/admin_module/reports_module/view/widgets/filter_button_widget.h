#pragma once

#include <QPushButton>

#include <functional>

namespace reports {

// One period chip: accent-filled with white text when selected, white with
// an accent outline and accent text otherwise. It keeps the look it is
// given; a tap only runs the action.
class FilterButtonWidget : public QPushButton {
    Q_OBJECT

public:
    FilterButtonWidget(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

private:
    bool m_selected = false;
    std::function<void()> m_onTap;
};

}   // namespace reports
