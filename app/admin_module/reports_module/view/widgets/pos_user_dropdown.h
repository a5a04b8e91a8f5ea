#pragma once

#include "admin_module/reports_module/model/report_json.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace reports {

// The POS user selector of the reports by user: lists each user's "name";
// shows the user whose "user_name" is the selected one, the first user when
// none matches (the selection itself stays), and the grey hint while none
// is selected. A choice calls `onChanged` with that user's "user_name"
// (empty when missing). 200 pixels wide, 43 % of the window on phones.
class PosUserDropdown : public QWidget {
    Q_OBJECT

public:
    PosUserDropdown(const QList<Json> &users, const std::optional<QString> &selected,
                    std::function<void(QString)> onChanged, const QString &caption, const QString &hint,
                    bool showCaption, QWidget *parent = nullptr);

    // The screen passes the filter's list and selection on every change.
    void setUsers(const QList<Json> &users, const std::optional<QString> &selected);

    QComboBox *box() const { return m_box; }
    QLabel *caption() const { return m_caption; }

private:
    void fitWidth();

    std::function<void(QString)> m_onChanged;
    QComboBox *m_box;
    QLabel *m_caption = nullptr;
    QStringList m_userNames;
};

}   // namespace reports
