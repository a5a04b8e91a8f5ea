#pragma once

#include "ordering_module/menu/utils/menu_customization_helpers.h"

#include <QObject>

#include <optional>

namespace menu {

// What the cashier has chosen for one menu item on the add-on screen: the
// size, the extras of each group with quantities and free marks, and the
// options of each preference group with their No marks. The selection rules
// (single or multiple choice, maximum per group) are enforced at each tap;
// the texts, ids and prices come from the customisation helpers. One shared
// instance; every change notifies.
class ItemCustomizationProvider : public QObject {
    Q_OBJECT

public:
    explicit ItemCustomizationProvider(QObject *parent = nullptr);

    const std::optional<QString> &selectedVariantId() const { return m_selectedVariantId; }
    const std::optional<QString> &selectedVariantName() const { return m_selectedVariantName; }
    const PreferenceSelections &selectedPreferenceOptions() const { return m_selectedPreferenceOptions; }
    const NoPreferenceOptions &noPreferenceOptions() const { return m_noPreferenceOptions; }
    const ExtraQuantities &extraQuantities() const { return m_extraQuantities; }
    const FreeExtras &freeExtras() const { return m_freeExtras; }
    bool isNoModeOn(const QString &prefKey) const;

    // A fresh customisation: nothing chosen but the first size that is not
    // sold out (else the first size) of an item with sizes.
    void resetForItem(const MenuItemModel &item);
    void reset();
    // With `extras`, the chosen extras priced by size that have no price for
    // the new size are dropped with their free marks.
    void setSelectedVariant(const std::optional<QString> &sizeId, const std::optional<QString> &sizeName,
                            const QList<MenuCustomizationModel> &extras = {});

    void toggleExtraIngredient(const MenuCustomizationModel &group, const MenuIngredientModel &extra);
    void decrementExtraIngredient(const MenuCustomizationModel &group, const MenuIngredientModel &extra);
    void removeExtraIngredient(const MenuCustomizationModel &group, const MenuIngredientModel &extra);
    void toggleFreeForExtra(const QString &groupKey, int extraId);
    int getTotalSelectedInCategory(const QString &groupKey) const;
    int getExtraIngredientQty(const QString &groupKey, int extraId) const;
    bool isExtraFree(const QString &groupKey, int extraId) const;

    // A maximum of 0 or less means no limit.
    void togglePreferenceOption(const QString &prefKey, const QString &optionKey, int maxSelection);
    void toggleNoForPreference(const QString &prefKey);
    bool isPreferenceOptionSelected(const QString &prefKey, const QString &optionKey) const;
    bool isPreferenceOptionNoSelected(const QString &prefKey, const QString &optionKey) const;

    double getExtrasTotalPrice(const QList<MenuCustomizationModel> &groups) const;
    QString buildCustomizationDetails(const QList<MenuCustomizationModel> &groups) const;
    QList<orders::OrderCustomDescModel> buildCustomDesc(const QList<MenuCustomizationModel> &groups) const;
    QList<orders::OrderCustomizationIdModel> buildCustomIds(const QList<MenuCustomizationModel> &groups) const;
    bool validateMandatoryExtras(const QList<MenuCustomizationModel> &groups) const;
    QString getPrefrenceString(const QList<MenuPreferenceModel> &prefs) const;
    bool validateMandatoryPreferences(const QList<MenuPreferenceModel> &prefs) const;

signals:
    void changed();

private:
    void clearIncompatibleExtras(const QList<MenuCustomizationModel> &extras, const std::optional<QString> &sizeName);
    bool isMaxSelectionReached(const QString &prefKey, int maxSelection) const;
    static void refuseAtMaximum();

    std::optional<QString> m_selectedVariantId;
    std::optional<QString> m_selectedVariantName;
    PreferenceSelections m_selectedPreferenceOptions;
    InsertionOrderedMap<QString, bool> m_preferenceNoMode;
    NoPreferenceOptions m_noPreferenceOptions;
    ExtraQuantities m_extraQuantities;
    FreeExtras m_freeExtras;
};

}   // namespace menu
