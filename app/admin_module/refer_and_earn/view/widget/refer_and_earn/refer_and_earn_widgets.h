#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QDateTime>
#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class BusyButton;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class ToggleSwitch;

namespace referearn {

// The red of the delete controls.
inline constexpr QRgb kReferDeleteRed = 0xFFF55F5F;

// A 32 by 32 square button: the icon in its colour on a faint tint of it.
class ActionIcon : public QAbstractButton {
    Q_OBJECT

public:
    enum class Glyph { edit, remove };
    ActionIcon(Glyph glyph, QColor colour, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
    QColor m_colour;
};

// "Active" on pale teal or "Inactive" on pale grey, as a pill.
class ReferAndEarnStatusBadge : public QLabel {
    Q_OBJECT

public:
    explicit ReferAndEarnStatusBadge(bool active, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active;
};

// A small round mark, teal with a dot when selected.
class RadioDot : public QWidget {
    Q_OBJECT

public:
    explicit RadioDot(QWidget *parent = nullptr);
    void setSelected(bool selected);
    QSize sizeHint() const override { return QSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};

// A card that is chosen by a tap: pale teal with a teal border when
// selected, white with a grey one otherwise.
class SelectableCard : public QFrame {
    Q_OBJECT

public:
    explicit SelectableCard(QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
};

// A full-width white card with a light grey border holding a column.
class ReferAndEarnSectionCard : public QFrame {
    Q_OBJECT

public:
    explicit ReferAndEarnSectionCard(QWidget *parent = nullptr);
    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column;
};

// A section card with a title, a text and a switch that shows its body.
class ReferAndEarnToggleSectionCard : public ReferAndEarnSectionCard {
    Q_OBJECT

public:
    ReferAndEarnToggleSectionCard(const QString &title, const QString &subtitle, const QString &description,
                                  QWidget *body, std::function<void(bool)> changed, QWidget *parent = nullptr);
    void setOn(bool on);
    ToggleSwitch *toggle() const { return m_switch; }

private:
    ToggleSwitch *m_switch;
    QWidget *m_body;
};

// A labelled input box with an optional teal prefix block and a suffix.
// Numeric: only digits with at most one point and two decimals are kept.
class ReferAndEarnTextField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString label;
        QString hint;
        QString prefix;
        QString suffix;
        bool numeric = false;
    };
    explicit ReferAndEarnTextField(Options options, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);

    // What the numeric rule keeps of a typed text.
    static QString numericPart(const QString &text);

signals:
    void textChanged(const QString &text);

private:
    QLineEdit *m_edit;
    bool m_numeric;
};

// A labelled date box: the calendar mark, the date as dd/MM/yyyy or the
// placeholder, and a clear button while a date is shown. A tap opens the
// calendar from today to 1 January 2100.
class ReferAndEarnDatePickerField : public QWidget {
    Q_OBJECT

public:
    ReferAndEarnDatePickerField(const QString &label, std::function<void(std::optional<QDateTime>)> changed,
                                QWidget *parent = nullptr);
    void setDate(const std::optional<QDateTime> &date);
    QLabel *dateText() const { return m_text; }
    QToolButton *clearButton() const { return m_clear; }
    // The calendar's dialog, for tests; opened by a tap on the box.
    void openPicker();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QDateTime> m_date;
    std::function<void(std::optional<QDateTime>)> m_changed;
    QFrame *m_box;
    QLabel *m_text;
    QToolButton *m_clear;
};

// The full-width dark teal button of the campaign pages, busy with a ring.
BusyButton *referPrimaryButton(const QString &label, const QString &iconAsset, QWidget *parent);

// A label of the pages' text styles.
QLabel *referLabel(const QString &text, double size, bool strong, QWidget *parent, QColor colour = Qt::black);

}   // namespace referearn

class QBoxLayout;

namespace referearn {

// The back-office bar on wide windows and the phone bar on narrow ones, at
// the top of `column`, each shown for its width.
void addReferAppBars(QBoxLayout *column, QWidget *screen, const QString &title, bool helpVideo);

// Takes every widget but the last `keep` entries out of `layout`, deleted later.
void clearRows(QBoxLayout *layout, int keep);

}   // namespace referearn
