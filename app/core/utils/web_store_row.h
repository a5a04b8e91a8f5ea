#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// Readers of a web-store order's row that the online-order desk, the print
// data of the order and its conversion into a counter order share, so that
// the three read the same lines out of the same values.
namespace webstore {

using Json = nlohmann::ordered_json;

// Lenient readers of one value of a web-store row (nullptr when absent; null
// reads as absent): a text is read as a number, a real is cut to its whole
// part, anything else gives 0; a value that is not a text reads as its JSON.
int rowInteger(const Json *value);
QString rowText(const Json *value);

// One chosen option of an item line.
struct CombineItem {
    std::optional<QString> name;
    std::optional<QString> flistName;
    std::optional<QString> itemCustCategory;
    std::optional<QString> itemCustValues;
    std::optional<int> sequenceId;

    static CombineItem fromJson(const Json &row);
    Json toJson() const;
    // A list, or a JSON text of one (as the web store sends "combineList");
    // anything else gives no lines.
    static QList<CombineItem> parseCombineList(const Json *value);
};

// The options of an item line's row, its "combineList" read as above.
QList<CombineItem> combineListOf(const Json &itemRow);

// One text per option in sequence order, as the desk shows them and the bill
// prints them ("Dips: Garlic Mayo(+$ 0.50)"); options without a text are left out.
QStringList formattedCombineLines(const QList<CombineItem> &lines);

// An option as a choice under its group, the form the kitchen ticket, the
// labels and a counter order keep an item's choices in.
struct CombineChoice {
    QString category;
    QString values;
};
// In sequence order; options without a text are left out.
QList<CombineChoice> combineChoices(const QList<CombineItem> &lines);
// The same as records of a category and its values (a stored item's customisations).
template<typename Desc>
QList<Desc> combineChoicesAs(const QList<CombineItem> &lines)
{
    QList<Desc> out;
    for (CombineChoice &choice : combineChoices(lines))
        out.append(Desc{std::move(choice.category), std::move(choice.values)});
    return out;
}

}   // namespace webstore
