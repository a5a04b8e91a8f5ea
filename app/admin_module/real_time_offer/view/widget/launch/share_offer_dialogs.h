#pragma once

#include "admin_module/real_time_offer/model/real_time_offer_model.h"

#include <QDialog>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace realtimeoffer {

class RealTimeOfferFilledButton;
class RealTimeOfferProvider;

namespace sharing {
// The promotional message of the social dialog: from the offer, or from the
// launch form with its fallbacks when there is none.
QString socialMessage(const std::optional<RealTimeOfferModel> &offer, const RealTimeOfferProvider &offers);
// The message the customer dialog previews.
QString previewMessage(const std::optional<RealTimeOfferModel> &offer, const RealTimeOfferProvider &offers);
// The offer the customer dialog sends when it has none: the launch form's.
RealTimeOfferModel offerFromForm(const RealTimeOfferProvider &offers);
// Percent-encoding of a URI component.
QString encoded(const QString &text);
// A channel's address: its public host, or the setting TABLORIX_SHARE_<NAME>_URL.
QUrl channelUrl(const char *name, const QString &pathAndQuery);
}   // namespace sharing

// Shares an offer on WhatsApp, Gmail, Instagram, Facebook or LinkedIn, or
// copies its message. Each channel closes the dialog, then opens its link.
class ShareOfferDialog : public QDialog {
public:
    // `open` opens a link; false when it cannot (the platform's launcher by default).
    ShareOfferDialog(RealTimeOfferProvider &offers, std::optional<RealTimeOfferModel> offer,
                     std::function<bool(const QUrl &)> open = {}, QWidget *parent = nullptr);
    QString message() const;
    void share(int channel);

private:
    RealTimeOfferProvider &m_offers;
    std::optional<RealTimeOfferModel> m_offer;
    std::function<bool(const QUrl &)> m_open;
};

// Picks customers and sends them the offer through the messaging service,
// with a preview of the message beside the list.
class ShareOfferCustomerDialog : public QDialog {
public:
    ShareOfferCustomerDialog(RealTimeOfferProvider &offers, std::optional<RealTimeOfferModel> offer, bool narrow,
                             QWidget *parent = nullptr);
    void send();

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    std::optional<RealTimeOfferModel> m_offer;
    QLabel *m_header = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_loader = nullptr;
    RealTimeOfferFilledButton *m_send = nullptr;
};

}   // namespace realtimeoffer
