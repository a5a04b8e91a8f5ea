#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace manageitem {

// The ring that marks a choice: thick and teal when selected, thin and grey
// otherwise.
class AddItemRadioDot : public QWidget {
    Q_OBJECT

public:
    explicit AddItemRadioDot(bool selected = false, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return QSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
};

// A titled section of the item form: a white bordered card on wide windows,
// bare on phones. The trailing control sits at the right of the header.
class AddItemSectionCard : public QFrame {
    Q_OBJECT

public:
    AddItemSectionCard(const QString &title, bool phone, QWidget *parent = nullptr);

    void setSubtitle(const std::optional<QString> &subtitle);
    void setTrailing(QWidget *trailing);
    // The card takes the body over; none leaves only the header.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QVBoxLayout *m_column;
    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_trailingSlot;
    QWidget *m_body = nullptr;
    bool m_phone;
};

// One selectable option (of the item type and of the stock level): a radio
// mark, a bold title and its explanation; the whole card is one button of a
// mutually exclusive group for assistive technology.
class AddItemOptionCard : public QFrame {
    Q_OBJECT

public:
    AddItemOptionCard(const QString &title, const QString &description,
                      const std::optional<QString> &extraDescription = std::nullopt, QWidget *infoTip = nullptr,
                      QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AddItemRadioDot *m_dot;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

}   // namespace manageitem
