/*
 * Turns the lists an assignment screen hands back into changes of the options holder and works out
 * the order of an item's choice groups and extra categories. A merge keeps held records the
 * incoming list does not name, while a replacement swaps one whole list and reseeds the holder
 * with the others as they stand. Neither touches the stored order, so it may name groups that are
 * no longer assigned or lack new ones. Reading the order through customizationSequence reconciles
 * it with the assignment without writing anything back.
 */
#include "admin_module/manage_menu/customization/options/item_options_operations.h"

#include "admin_module/manage_menu/items/form/item_options_controller.h"

#include <QHash>

namespace manageitem {

namespace {

// The later of two incoming records with one id takes the earlier's slot.
template<typename Record, typename IdOf>
QList<Record> mergedById(QList<Record> current, const QList<Record> &incoming, IdOf idOf)
{
    // Works on a by-value copy, so the holder's own list stays as it is until the result is handed
    // over. Held ids 3, 5 merged with incoming 5, 9 give 3, the new 5, then 9.
    for (const Record &record : incoming) {
        const auto found = std::find_if(current.begin(), current.end(),
                                        [&](const Record &held) { return idOf(held) == idOf(record); });
        if (found != current.end())
            *found = record;
        else
            current.append(record);
    }
    return current;
}

}   // namespace

// The type is part of the key because the two kinds are numbered separately here: choice 7 and
// extra 7 must stay two entries.
QString sequenceKey(const CustomizationSequenceModel &entry)
{
    return (entry.type == CustomizationType::choice ? QStringLiteral("choice_") : QStringLiteral("extra_"))
           + QString::number(entry.id);
}

void mergeVariants(ItemOptionsController &options, const QList<AssignedVariantModel> &incoming)
{
    // Merging nothing would give the same list, so the holder is not touched.
    if (incoming.isEmpty())
        return;
    options.replaceVariants(
        mergedById(options.variants(), incoming, [](const AssignedVariantModel &v) { return v.sizeId; }));
}

void mergeChoices(ItemOptionsController &options, const QList<AssignedChoiceModel> &incoming)
{
    if (incoming.isEmpty())
        return;
    replaceChoices(
        options, mergedById(options.choices(), incoming, [](const AssignedChoiceModel &c) { return c.choiceGroupId; }));
}

void mergeExtras(ItemOptionsController &options, const QList<AssignedExtraModel> &incoming)
{
    if (incoming.isEmpty())
        return;
    replaceExtras(
        options, mergedById(options.extras(), incoming, [](const AssignedExtraModel &e) { return e.extraCategoryId; }));
}

void replaceChoices(ItemOptionsController &options, const QList<AssignedChoiceModel> &choices)
{
    options.seed(choices, options.extras(), options.variants(), options.customizationOrder());
}

void replaceExtras(ItemOptionsController &options, const QList<AssignedExtraModel> &extras)
{
    options.seed(options.choices(), extras, options.variants(), options.customizationOrder());
}

QList<CustomizationSequenceModel> deriveCustomizationOrder(const QList<AssignedChoiceModel> &choices,
                                                           const QList<AssignedExtraModel> &extras,
                                                           const QList<CustomizationSequenceModel> &stored)
{
    QList<CustomizationSequenceModel> candidates;
    QHash<QString, qsizetype> slotOf;
    const auto add = [&](CustomizationSequenceModel entry) {
        const QString key = sequenceKey(entry);
        if (const auto slot = slotOf.constFind(key); slot != slotOf.cend()) {
            // A repeated id keeps the first one's position but takes the later record's name.
            candidates[*slot] = std::move(entry);
            return;
        }
        // The size before the append is the index the new entry will get, so this has to come
        // first.
        slotOf.insert(key, candidates.size());
        candidates.append(std::move(entry));
    };
    for (const AssignedChoiceModel &choice : choices)
        add({CustomizationType::choice, choice.choiceGroupId, choice.name});
    for (const AssignedExtraModel &extra : extras)
        add({CustomizationType::extra, extra.extraCategoryId, extra.name});

    QList<CustomizationSequenceModel> out;
    QList<bool> taken(candidates.size(), false);
    // With choices 1, 2 and extra 1 assigned, a stored order of extra 1, choice 9, choice 2 gives
    // extra 1, choice 2, and then choice 1 from the loop below.
    for (const CustomizationSequenceModel &entry : stored) {
        const auto slot = slotOf.constFind(sequenceKey(entry));
        // Drops entries whose group is no longer assigned, and the second mention of one that is.
        if (slot == slotOf.cend() || taken.at(*slot))
            continue;
        taken[*slot] = true;
        // Takes the candidate instead of the stored entry, so a renamed group shows its present
        // name.
        out.append(candidates.at(*slot));
    }
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!taken.at(i))
            out.append(candidates.at(i));
    }
    return out;
}

QList<CustomizationSequenceModel> customizationSequence(const ItemOptionsController &options)
{
    return deriveCustomizationOrder(options.choices(), options.extras(), options.customizationOrder());
}

void applySequence(ItemOptionsController &options, const QList<CustomizationSequenceModel> &order)
{
    options.seed(options.choices(), options.extras(), options.variants(), order);
}

}   // namespace manageitem
