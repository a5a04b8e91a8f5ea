#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tax {

// What the rate list shows while the shop has no store taxes: a picture and
// two lines, centred. Taxes are added with the screen's own add button.
class TaxEmptyState : public QWidget {
    Q_OBJECT

public:
    explicit TaxEmptyState(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    QLabel *m_picture = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_hint = nullptr;
    std::optional<bool> m_phone;
};

}   // namespace tax
