#pragma once

#include "settings/meal_slot/meal_slot_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

#include <optional>

class ApiClient;

namespace settings {

// One meal slot as the server lists it: a named window of the day, the
// times in the slot-time text ("7:05 AM").
struct MealSlot {
    std::optional<QString> id;   // the text form of the server's id
    QString name;
    QString startTime;
    QString endTime;
    friend bool operator==(const MealSlot &, const MealSlot &) = default;
};

// The shop's meal slots and the slot form. One instance for the process:
// the form keeps what it holds between visits, and keeps it until the
// server has accepted it.
class MealSlotProvider : public QObject {
    Q_OBJECT

public:
    explicit MealSlotProvider(ApiClient &client, QObject *parent = nullptr);

    const QList<MealSlot> &mealSlots() const { return m_mealSlots; }
    bool isLoading() const { return m_isLoading; }
    bool isAdding() const { return m_isAdding; }
    bool isUpdating() const { return m_isUpdating; }
    bool isDeleting() const { return m_isDeleting; }

    // The form.
    const QString &mealName() const { return m_mealName; }
    std::optional<QTime> startTime() const { return m_startTime; }
    std::optional<QTime> endTime() const { return m_endTime; }
    bool isEditing() const { return m_isEditing; }
    std::optional<QString> editingId() const { return m_editingId; }
    void setMealName(const QString &name);
    void setStartTime(QTime time);
    void setEndTime(QTime time);

    // The slot-time text: "12:00 AM" for midnight, "9:05 AM", "11:59 PM";
    // empty for none.
    static QString formatTime(std::optional<QTime> time);
    // The slot-time text back, the period in any case; none for anything
    // else (a missing period, "7.45 PM", two blanks, an hour or minute off
    // the clock).
    static std::optional<QTime> parseTime(std::optional<QString> text);
    // Why the form cannot be saved: the translated "please fill" text, or
    // "End time must be after start time" for a window that does not end
    // after it starts (so none runs past midnight); none when it can.
    std::optional<QString> formProblem() const;

    // GET .../GetMealSlotSettings: a list, or an object whose "data" is one,
    // becomes the slots; anything else leaves them. Never throws.
    QCoro::Task<> getMealSlots();
    // POST .../AddMealSlotSettings or .../UpdateMealSlotSettings with the
    // form as it is now. True when the server accepted it: the success
    // toast, the list loaded again, and an update ends the edit. A failure
    // shows the failure toast. The form is left as it is. Never throws.
    QCoro::Task<bool> addMealSlot();
    QCoro::Task<bool> updateMealSlot(QString id);
    // The save of the form: a problem shows its failure toast and sends
    // nothing; otherwise the add, or the update of the slot being edited.
    // The form is emptied only once the server has accepted it.
    QCoro::Task<bool> saveForm();
    // DELETE .../DeleteMealSlotSettings. Accepted: the slot leaves the list
    // with the success toast, and the list is loaded again; otherwise the
    // failure toast and the list as it was. Never throws.
    QCoro::Task<bool> deleteMealSlot(QString id);

    // Loads a listed slot into the form for editing.
    void startEditing(const MealSlot &slot);
    // Ends any edit and empties the form.
    void cancelEditing();
    // Empties the form; an edit stays an edit.
    void resetForm();

signals:
    void changed();

private:
    QCoro::Task<bool> send(bool update, QString id);

    MealSlotRepository m_repository;
    QList<MealSlot> m_mealSlots;
    bool m_isLoading = false;
    bool m_isAdding = false;
    bool m_isUpdating = false;
    bool m_isDeleting = false;
    QString m_mealName;
    std::optional<QTime> m_startTime;
    std::optional<QTime> m_endTime;
    bool m_isEditing = false;
    std::optional<QString> m_editingId;
};

}   // namespace settings
