#pragma once

#include "admin_module/manage_menu/extras/model/manage_extra_models.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace manageextra {

class ManageExtraController;

// What the cards ask of the tab.
struct ExtraListActions {
    std::function<void(const ManageExtraCategoryModel &)> editCategory;
    std::function<void(const ManageExtraCategoryModel &)> deleteCategory;
    std::function<void(const ManageExtraCategoryModel &, const std::optional<ManageExtraItemModel> &)> openItemForm;
    std::function<void(const ManageExtraCategoryModel &, const ManageExtraItemModel &)> deleteItem;
};

// A small control of a card drawn by a painter function: the switches,
// the check box, the stock, edit and delete buttons. Inert while busy.
class ExtraPaintedControl : public QAbstractButton {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter *, const QRect &)>;
    ExtraPaintedControl(QSize size, Painter painter, bool busy, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize m_size;
    Painter m_painter;
    bool m_busy;
};

// One extra category: its header (name, count, add, edit, delete when it
// has no extras, status switch) over its extras' rows. Rebuilt only when
// its category, its layout or one of its busy markers changes.
class ExtraCategoryCard : public QFrame {
    Q_OBJECT

public:
    ExtraCategoryCard(ManageExtraController &controller, const ExtraListActions &actions, QWidget *parent = nullptr);

    void showCategory(const ManageExtraCategoryModel &category, bool compact);
    const ManageExtraCategoryModel &category() const { return m_category; }
    // Whether one of its requests runs (its spinners turn).
    bool isBusy() const;

private:
    QString signature(const ManageExtraCategoryModel &category, bool compact) const;
    void rebuild(bool compact);
    QWidget *header(bool compact);
    QWidget *row(const ManageExtraItemModel &item, bool compact);

    ManageExtraController &m_controller;
    const ExtraListActions &m_actions;
    ManageExtraCategoryModel m_category;
    QString m_signature;
    QWidget *m_content = nullptr;
};

// The cards of the shown categories, 12 apart, or the empty state. Cards
// stay with their category ids as the list changes.
class ExtraCategoryGroupList : public QFrame {
    Q_OBJECT

public:
    ExtraCategoryGroupList(ManageExtraController &controller, ExtraListActions actions, QWidget *parent = nullptr);

    void showCategories(const QList<ManageExtraCategoryModel> &categories, bool compact);
    QList<ExtraCategoryCard *> cards() const { return m_order; }
    ExtraCategoryCard *cardOf(qint64 categoryId) const { return m_cards.value(categoryId); }
    bool isEmptyShown() const;

private:
    ManageExtraController &m_controller;
    ExtraListActions m_actions;
    QWidget *m_empty = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QHash<qint64, ExtraCategoryCard *> m_cards;
    QList<ExtraCategoryCard *> m_order;
    QTimer *m_spin = nullptr;
};

}   // namespace manageextra
