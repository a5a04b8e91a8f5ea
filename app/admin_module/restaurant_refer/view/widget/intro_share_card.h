#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace restaurantrefer {

class RestaurantReferProvider;

// A round share button with its label under it.
class ReferShareButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Glyph { chat, envelope, link };
    ReferShareButton(Glyph glyph, const QString &label, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
};

// The intro to send a referred restaurant: the shop's code, the message with
// code and link, and the WhatsApp, e-mail and copy-link buttons. In normal
// mode it sends to the contact typed on the refer page, once the check has
// unlocked sharing; in resend mode to the contact stored with a referral.
class RestaurantReferIntroShareCard : public QWidget {
    Q_OBJECT

public:
    // Normal mode.
    explicit RestaurantReferIntroShareCard(RestaurantReferProvider &provider, QWidget *parent = nullptr);
    // Resend mode, to a stored contact.
    RestaurantReferIntroShareCard(RestaurantReferProvider &provider, QString whatsappNumber, QString email,
                                  QWidget *parent = nullptr);

    ReferShareButton *whatsAppButton() const { return m_whatsApp; }
    ReferShareButton *emailButton() const { return m_email; }
    ReferShareButton *copyLinkButton() const { return m_copy; }

private:
    void build();
    void refresh();

    RestaurantReferProvider &m_provider;
    bool m_resend = false;
    QString m_storedNumber;
    QString m_storedEmail;
    QLabel *m_code = nullptr;
    QLabel *m_message = nullptr;
    QPointer<ReferShareButton> m_whatsApp;
    QPointer<ReferShareButton> m_email;
    ReferShareButton *m_copy = nullptr;
};

}   // namespace restaurantrefer
