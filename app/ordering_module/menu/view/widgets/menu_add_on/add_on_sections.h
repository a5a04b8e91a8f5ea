#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QFrame>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace menu {

class AddOnSelectionCard;
class ItemCustomizationProvider;
class QuantityStepperWidget;

// The sizes of the item as selectable cards; choosing one drops the chosen
// extras that have no price for it.
class SizeSectionWidget : public QFrame {
    Q_OBJECT

public:
    SizeSectionWidget(const QList<MenuItemSizeModel> &sizes, const QList<MenuCustomizationModel> &extras,
                      ItemCustomizationProvider &provider, bool narrow, QWidget *parent = nullptr);

private:
    void refresh();

    ItemCustomizationProvider &m_provider;
    QList<std::pair<std::optional<QString>, AddOnSelectionCard *>> m_cards;
};

// One extra of a group: check box, name, price for the chosen size,
// quantity stepper and Free button.
class ExtraItemRowWidget : public QFrame {
    Q_OBJECT

public:
    ExtraItemRowWidget(const MenuIngredientModel &extra, const MenuCustomizationModel &group,
                       ItemCustomizationProvider &provider, bool narrow, QWidget *parent = nullptr);

    QCheckBox *checkBox() const { return m_check; }
    QuantityStepperWidget *stepper() const { return m_stepper; }
    QPushButton *freeButton() const { return m_free; }
    int extraId() const;
    // The check box, name and price area.
    void tapRow();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();

    MenuIngredientModel m_extra;
    MenuCustomizationModel m_group;
    ItemCustomizationProvider &m_provider;
    QString m_groupKey;
    bool m_soldOut = false;
    QCheckBox *m_check = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_price = nullptr;
    QuantityStepperWidget *m_stepper = nullptr;
    QPushButton *m_free = nullptr;
    // What is shown: quantity, free mark and size name.
    std::optional<std::tuple<int, bool, std::optional<QString>>> m_shown;
};

// One extras group: its header and a row per extra that has a price for the
// chosen size; nothing at all when none has.
class ExtraGroupCard : public QFrame {
    Q_OBJECT

public:
    ExtraGroupCard(const MenuCustomizationModel &group, ItemCustomizationProvider &provider, bool narrow,
                   QWidget *parent = nullptr);

private:
    void rebuildRows();

    MenuCustomizationModel m_group;
    ItemCustomizationProvider &m_provider;
    bool m_narrow = false;
    QVBoxLayout *m_rows = nullptr;
    std::optional<std::optional<QString>> m_shownSize;
};

class ExtrasSectionWidget : public QFrame {
    Q_OBJECT

public:
    ExtrasSectionWidget(const QList<MenuCustomizationModel> &groups, ItemCustomizationProvider &provider, bool narrow,
                        QWidget *parent = nullptr);
};

// One preference group: header with its maximum, required mark and No
// switch, then its options as cards.
class PreferenceGroupCard : public QFrame {
    Q_OBJECT

public:
    PreferenceGroupCard(const MenuPreferenceModel &group, ItemCustomizationProvider &provider, bool narrow,
                        QWidget *parent = nullptr);

private:
    void refresh();

    ItemCustomizationProvider &m_provider;
    QString m_groupKey;
    QList<std::pair<QString, AddOnSelectionCard *>> m_cards;
};

class PreferenceSectionWidget : public QFrame {
    Q_OBJECT

public:
    PreferenceSectionWidget(const QList<MenuPreferenceModel> &groups, ItemCustomizationProvider &provider, bool narrow,
                            QWidget *parent = nullptr);
};

}   // namespace menu
