#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtGlobal>

// Readers of single values that servers send loosely typed (a count as "3",
// a flag as "Yes"). None throws: a value of the wrong kind gives 0 or false.
// Where the callers' rules differ, the difference is a parameter.
namespace lenient {

using Json = nlohmann::ordered_json;

// Whether blanks around a flag's text are ignored (" yes " reads as true).
enum class Blanks { ignored, kept };
// Whether a number that is not finite (NaN, infinity) reads as itself or as 0.
enum class NonFinite { kept, refused };

// The flag true, a number other than 0, or the texts "yes", "true" and "1"
// in any case; false for anything else.
bool flag(const Json &value, Blanks blanks);

// A number, or a text holding one (blanks around it ignored, no decimal
// comma); 0 for anything else and for a text that is not finite.
double decimal(const Json &value, NonFinite nonFinite);

// A JSON integer as it is, a real cut toward zero when its size is below
// 9e18, a text that is a whole decimal number (blanks around it ignored);
// 0 for anything else.
qint64 whole(const Json &value);
// whole() for a value held as an int: 0 where an int cannot hold it.
int wholeInt(const Json &value);

}   // namespace lenient
