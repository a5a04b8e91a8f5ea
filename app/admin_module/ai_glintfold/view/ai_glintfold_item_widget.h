#pragma once

#include "admin_module/ai_glintfold/view/glintfold_views.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QUrl>

class QLabel;
class QPushButton;

namespace aiglintfold {

class GlintfoldPicture;

// One item of the photo tool's list: its thumbnail, its name and "Upload",
// which lets the user pick a photo and opens the photo view with it.
class AiGlintfoldItemWidget : public QFrame {
    Q_OBJECT

public:
    AiGlintfoldItemWidget(GlintfoldServices services, nlohmann::ordered_json item, QWidget *parent = nullptr);

    // The thumbnail's address: the item-image folder of the admin API, with
    // the time of this build so that a changed picture shows at once; empty
    // without a picture.
    static QUrl thumbnailUrl(const nlohmann::ordered_json &item);

    GlintfoldPicture *thumbnail() const { return m_thumbnail; }
    QPushButton *uploadButton() const { return m_upload; }
    QLabel *nameLabel() const { return m_name; }

private:
    static QCoro::Task<> upload(QPointer<AiGlintfoldItemWidget> row, GlintfoldServices services, GlintfoldPhoto photo);

    GlintfoldServices m_services;
    GlintfoldPhoto m_photo;
    GlintfoldPicture *m_thumbnail = nullptr;
    QLabel *m_name = nullptr;
    QPushButton *m_upload = nullptr;
};

}   // namespace aiglintfold
