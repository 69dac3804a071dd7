/*
 * Holds the fixed table of chapters for thirty days and derives a stored document's file name from
 * a day number. The table is built inside the function that returns it, and callers share it by
 * const reference. The two functions have no state in common; the day number of a table entry is
 * what leads to that day's file name.
 */
#include "reading_plan.h"

#include <cstdio>

namespace documents {

// The first call builds the table and later calls return the same object, so callers may keep the
// reference. Entries stand in day order without gaps, which puts day n at index n - 1: day 4 is
// plan[3].
const std::vector<PlannedDay>& reading_plan() {
    // Each inner triple is book, chapter and verse count: {"Psalms", 53, 6} is chapter 53 with six
    // verses. The book names view string literals, so nothing has to own them. The last chapter of
    // each day runs on through the table, which helps to check an edit: 2.Corinthians 1 to 13 on
    // days 1 to 13, then Matthew 1 to 17.
    static const std::vector<PlannedDay> plan = {
        {1, {{"Judges", 11, 40}, {"Judges", 12, 15}, {"Psalms", 50, 23},
              {"2.Corinthians", 1, 24}}},
        {2, {{"Judges", 13, 25}, {"Judges", 14, 20}, {"Judges", 15, 20},
              {"Judges", 16, 31}, {"2.Corinthians", 2, 17}}},
        {3, {{"Judges", 17, 13}, {"Judges", 18, 31}, {"Psalms", 89, 52},
              {"2.Corinthians", 3, 18}}},
        {4, {{"Judges", 19, 30}, {"Judges", 20, 48}, {"Judges", 21, 25},
              {"2.Corinthians", 4, 18}}},
        {5, {{"Ruth", 1, 22}, {"Ruth", 2, 23}, {"Psalms", 53, 6}, {"Psalms", 61, 8},
              {"2.Corinthians", 5, 21}}},
        {6, {{"Ruth", 3, 18}, {"Ruth", 4, 22}, {"Psalms", 64, 10}, {"Psalms", 65, 13},
              {"2.Corinthians", 6, 18}}},
        {7, {{"1.Samuel", 1, 28}, {"1.Samuel", 2, 36}, {"Psalms", 66, 20},
              {"2.Corinthians", 7, 16}}},
        {8, {{"1.Samuel", 3, 21}, {"1.Samuel", 4, 22}, {"1.Samuel", 5, 12},
              {"Psalms", 77, 20}, {"2.Corinthians", 8, 24}}},
        {9, {{"1.Samuel", 6, 21}, {"1.Samuel", 7, 17}, {"Psalms", 72, 20},
              {"2.Corinthians", 9, 15}}},
        {10, {{"1.Samuel", 8, 22}, {"1.Samuel", 9, 27}, {"1.Samuel", 10, 27},
              {"2.Corinthians", 10, 18}}},
        {11, {{"1.Samuel", 11, 15}, {"1.Samuel", 12, 25}, {"1.Chronicles", 1, 54},
              {"2.Corinthians", 11, 33}}},
        {12, {{"1.Samuel", 13, 23}, {"1.Chronicles", 2, 55}, {"1.Chronicles", 3, 24},
              {"2.Corinthians", 12, 21}}},
        {13, {{"1.Samuel", 14, 52}, {"1.Chronicles", 4, 43},
              {"2.Corinthians", 13, 14}}},
        {14, {{"1.Samuel", 15, 35}, {"1.Samuel", 16, 23}, {"1.Chronicles", 5, 26},
              {"Matthew", 1, 25}}},
        {15, {{"1.Samuel", 17, 58}, {"Psalms", 9, 20}, {"Matthew", 2, 23}}},
        {16, {{"1.Samuel", 18, 30}, {"1.Chronicles", 6, 81}, {"Psalms", 11, 7},
              {"Matthew", 3, 17}}},
        {17, {{"1.Samuel", 19, 24}, {"1.Chronicles", 7, 40}, {"Psalms", 59, 17},
              {"Matthew", 4, 25}}},
        {18, {{"1.Samuel", 20, 42}, {"1.Samuel", 21, 15}, {"Psalms", 34, 22},
              {"Matthew", 5, 48}}},
        {19, {{"1.Samuel", 22, 23}, {"Psalms", 17, 15}, {"Psalms", 35, 28},
              {"Matthew", 6, 34}}},
        {20, {{"1.Samuel", 23, 29}, {"Psalms", 31, 24}, {"Psalms", 54, 7},
              {"Matthew", 7, 29}}},
        {21, {{"1.Samuel", 24, 22}, {"Psalms", 57, 11}, {"Psalms", 58, 11},
              {"1.Chronicles", 8, 40}, {"Matthew", 8, 34}}},
        {22, {{"1.Samuel", 25, 44}, {"1.Samuel", 26, 25}, {"Psalms", 63, 11},
              {"Matthew", 9, 38}}},
        {23, {{"1.Samuel", 27, 12}, {"Psalms", 141, 10}, {"1.Chronicles", 9, 44},
              {"Matthew", 10, 42}}},
        {24, {{"1.Samuel", 28, 25}, {"1.Samuel", 29, 11}, {"Psalms", 109, 31},
              {"Matthew", 11, 30}}},
        {25, {{"1.Samuel", 30, 31}, {"1.Samuel", 31, 13}, {"1.Chronicles", 10, 14},
              {"Matthew", 12, 50}}},
        {26, {{"2.Samuel", 1, 27}, {"Psalms", 140, 13}, {"Matthew", 13, 58}}},
        {27, {{"2.Samuel", 2, 32}, {"1.Chronicles", 11, 47}, {"Psalms", 142, 7},
              {"Matthew", 14, 36}}},
        {28, {{"2.Samuel", 3, 39}, {"1.Chronicles", 12, 40}, {"Matthew", 15, 39}}},
        {29, {{"2.Samuel", 4, 12}, {"2.Samuel", 5, 25}, {"Psalms", 139, 24},
              {"Matthew", 16, 28}}},
        {30, {{"2.Samuel", 6, 23}, {"1.Chronicles", 13, 14}, {"Psalms", 68, 35},
              {"Matthew", 17, 27}}},
    };
    return plan;
}

std::string document_file_name(int day) {
    char name[16];
    // The zero padding keeps days below 10 at two digits, so names sort in day order. Days 1 to 99
    // take nine characters and the terminator of the 16 bytes.
    std::snprintf(name, sizeof name, "ELM%02d.DOC", day);
    return name;
}

}  // namespace documents
