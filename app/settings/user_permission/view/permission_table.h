#pragma once

#include "settings/user_permission/user_permission_model.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace settings {

// One group of permission rows under a header: a row that sets every flag of
// a column at once, then one row per permission with its view box and, when
// shown, its export box. The boxes only ask: the rows given back by the
// state holder decide what they show.
class PermissionTable : public QFrame {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(int permissionMasterId, bool value)> viewChanged;
        std::function<void(bool value)> allViewsChanged;
        std::function<void(int permissionMasterId, bool value)> exportChanged;
        std::function<void(bool value)> allExportsChanged;
    };

    PermissionTable(const QString &allRowLabel, bool showsExport, Actions actions, QWidget *parent = nullptr);

    // Rebuilds the rows only when the permissions listed differ; otherwise
    // only the boxes follow the new flags.
    void setRows(const QList<PermissionItemModel> &rows);
    void setNarrow(bool narrow);
    // Boxes take no taps while the table is being saved.
    void setEditable(bool editable);

    // What a column of the all-row shows over these flags.
    static Qt::CheckState groupValue(const QList<bool> &flags);

    QCheckBox *allViewBox() const { return m_allView; }
    QCheckBox *allExportBox() const { return m_allExport; }
    QCheckBox *viewBox(int row) const;
    QCheckBox *exportBox(int row) const;
    int rowCount() const { return int(m_rowWidgets.size()); }
    bool showsExport() const { return m_showsExport; }

private:
    struct RowWidgets {
        QWidget *row = nullptr;
        QLabel *name = nullptr;
        QCheckBox *view = nullptr;
        QCheckBox *exported = nullptr;
    };

    QWidget *buildHeader();
    QWidget *buildAllRow(const QString &label);
    RowWidgets buildRow(const PermissionItemModel &item);
    // A box in its fixed-width cell at the end of `row`, named for its row
    // and column; `tapped` runs on a tap while the table is editable.
    QCheckBox *addBox(QHBoxLayout *row, const QString &label, const char *columnKey,
                      std::function<void(QCheckBox *)> tapped);
    void rebuildRows();
    void refreshBoxes();
    void applyMeasures();
    QList<bool> viewFlags() const;
    QList<bool> exportFlags() const;

    bool m_showsExport;
    Actions m_actions;
    QString m_allRowLabel;
    QList<PermissionItemModel> m_rows;
    QList<RowWidgets> m_rowWidgets;
    QList<QWidget *> m_fixedRows;   // the header and the all-row
    QList<QWidget *> m_boxCells;    // every cell holding a check box
    QWidget *m_header = nullptr;
    QCheckBox *m_allView = nullptr;
    QCheckBox *m_allExport = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    bool m_narrow = false;
    bool m_editable = true;
};

}   // namespace settings
