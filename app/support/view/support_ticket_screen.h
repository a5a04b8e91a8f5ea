#pragma once

#include "support/support_contact.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

class CountryPhoneField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace support {

class SupportProvider;

// One priority button: a thicker border, a faint fill and the text in the
// option's colour while chosen.
class SupportPriorityButton : public QAbstractButton {
    Q_OBJECT

public:
    SupportPriorityButton(const QString &label, QColor colour, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// The four priorities in two rows, following the provider's choice.
class SupportPrioritySelector : public QWidget {
    Q_OBJECT

public:
    explicit SupportPrioritySelector(SupportProvider &provider, QWidget *parent = nullptr);
    SupportPriorityButton *button(const QString &priority) const;

private:
    void sync();

    SupportProvider &m_provider;
    QList<SupportPriorityButton *> m_buttons;
};

// The ways to reach the support team: call, chat, e-mail and the shop's
// support pin (copied on a tap).
class SupportContactSection : public QWidget {
    Q_OBJECT

public:
    using OpenUrl = std::function<bool(const QUrl &)>;
    SupportContactSection(SupportContact contact, OpenUrl openUrl, QWidget *parent = nullptr);

private:
    void launch(const QUrl &link);

    SupportContact m_contact;
    OpenUrl m_openUrl;
};

// The support screen: the ticket form beside (on phones above) the contact
// panel.
class SupportTicketScreen : public QWidget {
    Q_OBJECT

public:
    // `openUrl` opens a link in an outside application; by default the
    // desktop's handler.
    SupportTicketScreen(SupportProvider &provider, SupportContact contact, SupportContactSection::OpenUrl openUrl = {},
                        QWidget *parent = nullptr);

    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *messageField() const { return m_message; }
    QComboBox *categoryField() const { return m_category; }
    CountryPhoneField *phoneField() const { return m_phone; }
    SupportPrioritySelector *priorities() const { return m_priorities; }
    QPushButton *submitButton() const { return m_submit; }
    QString dialCode() const { return m_dialCode; }
    bool isNarrow() const { return m_narrow; }

    // The form's messages; none when it may be sent.
    static std::optional<QString> subjectError(const QString &subject);
    static std::optional<QString> messageError(const QString &message);

    void submit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *requiredLabel(const QString &text, QWidget *parent);
    QLabel *errorLabel(QWidget *parent);
    bool validate();
    void sync();
    void fit();

    SupportProvider &m_provider;
    bool m_askPhone = false;
    QString m_dialCode;
    bool m_started = false;
    bool m_narrow = false;
    CountryPhoneField *m_phone = nullptr;
    QLineEdit *m_subject = nullptr;
    QLabel *m_subjectError = nullptr;
    QComboBox *m_category = nullptr;
    QLabel *m_categoryError = nullptr;
    SupportPrioritySelector *m_priorities = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QLabel *m_messageError = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_submit = nullptr;
    QVBoxLayout *m_formColumn = nullptr;
    QScrollArea *m_contactScroll = nullptr;
    QFrame *m_divider = nullptr;
    SupportContactSection *m_contact = nullptr;
};

}   // namespace support
