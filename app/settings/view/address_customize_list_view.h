#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace settings {

class SettingProvider;

// The address fields of the shop, one row each in list order: a drag handle,
// a visibility tick box, the label (an input while the row is being edited)
// and an edit-or-save button. Every edit goes to the provider's working list;
// the screen's save button sends it.
class AddressCustomizeListView : public QWidget {
    Q_OBJECT

public:
    AddressCustomizeListView(SettingProvider &provider, bool isMobile, QWidget *parent = nullptr);

    // The label being typed into the row being edited, shared by all rows.
    QString labelDraft() const { return m_labelDraft; }
    void setMobile(bool isMobile);

    // What a drag of row `from` released at `y` (in this widget) does.
    void dropRow(int from, int y);
    // The row a drag released at `y` lands on.
    int rowAt(int y) const;

    void rebuild();
    // The rows, top to bottom.
    const QList<QWidget *> &rows() const { return m_items; }

private:
    friend class AddressCustomizeListItem;
    void editOrSave(int index);

    SettingProvider &m_provider;
    bool m_isMobile;
    QString m_labelDraft;
    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_items;
};

}   // namespace settings
