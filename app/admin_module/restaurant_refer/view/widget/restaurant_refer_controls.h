#pragma once

#include "admin_module/restaurant_refer/model/referral_model.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVBoxLayout;

// The small controls every page of the referral programme shares.
namespace restaurantrefer {

inline constexpr QRgb kAccent = 0xFF0AA89E;

// The look of the programme's pages: one sheet set on the screen and on its
// dialogs, selected by the "referLook" property.
QString referStyleSheet();
// Sets the "referLook" property that the sheet selects on.
void setReferLook(QWidget *widget, const char *look);
// A label in the sheet's look `look`.
QLabel *referLabel(const QString &text, const char *look, QWidget *parent);

// Fills `owner` with a frameless vertical scroll area whose page has the
// programme's background; the page's column, `margin` from its edges.
QVBoxLayout *scrollingPage(QWidget *owner, int margin = 20);

// A white titled card: the title, a divider, then the body with 18 around.
class RestaurantReferSectionCard : public QFrame {
    Q_OBJECT

public:
    RestaurantReferSectionCard(const QString &title, QWidget *parent = nullptr, int innerSpacing = 18);
    QVBoxLayout *body() const { return m_body; }

private:
    QVBoxLayout *m_body;
};

// A box with a dashed rounded outline drawn over its background.
class RestaurantReferDashedBorderBox : public QWidget {
    Q_OBJECT

public:
    RestaurantReferDashedBorderBox(QColor border, QColor background, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
    QColor m_background;
    qreal m_radius;
};

// The dashed joint under a timeline's circle: as tall as its parent allows.
class RestaurantReferDashedVerticalLine : public QWidget {
    Q_OBJECT

public:
    explicit RestaurantReferDashedVerticalLine(QColor color = QColor::fromRgba(0xFFC7C7C8), QWidget *parent = nullptr);
    // The dashes of a line `height` high: 4 long, 4 apart, the last cut at the bottom.
    static QList<QPair<qreal, qreal>> dashes(qreal height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// A label above a one-line field, an optional caption under it; an empty
// field is refused when the form is validated.
class RestaurantReferTextField : public QWidget {
    Q_OBJECT

public:
    RestaurantReferTextField(const QString &label, const QString &hint, const QString &caption = {},
                             QWidget *parent = nullptr);
    QLineEdit *input() const { return m_input; }
    QLabel *captionLabel() const { return m_caption; }
    QLabel *errorLabel() const { return m_error; }
    // Shows the error under the field; none when the text is there.
    std::optional<QString> validate();

signals:
    void textEdited(const QString &text);

private:
    QLineEdit *m_input;
    QLabel *m_caption = nullptr;
    QLabel *m_error;
};

// An orange note on a light amber box.
QLabel *restaurantReferWarningNote(const QString &text, QWidget *parent);

// The filled accent button and its outlined twin; with `fullWidth` they take
// the width they are given.
QPushButton *restaurantReferPrimaryButton(const QString &label, QWidget *parent, bool fullWidth = false,
                                          const QIcon &icon = {});
QPushButton *restaurantReferOutlinedButton(const QString &label, QWidget *parent, bool fullWidth = false,
                                           const QIcon &icon = {});

// A status label on its coloured box.
QLabel *restaurantReferStatusChip(const QString &label, QRgb background, QRgb textColor, QWidget *parent);
QLabel *statusChipFor(ReferralStatus status, QWidget *parent);

}   // namespace restaurantrefer
