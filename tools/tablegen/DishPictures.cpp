/*
 * Reports the sw_res pictures that the "dish" emoji set cannot supply. Collect runs over the foods
 * and then the advanced foods, sharing one list of missing pictures and one map from picture name
 * to list index, so a picture named in both tables gives one message. Messages are built after
 * both passes, once the further rows are known.
 */
#include "DishPictures.h"

#include <map>
#include <string>
#include <vector>

namespace tablegen {
namespace {

constexpr const char* kDishSet = "dish";

struct Named {
    std::string file;
    int row = 0, column = 0;
    std::string dish;
    std::vector<int> moreRows;  // further rows of the same file naming the same picture
};

template <class Row>
void Collect(const LoadedTables& tables, const std::vector<Row>& rows, const artgen::EmojiSet* set,
             std::vector<Named>& missing, std::map<std::string, size_t>& seen) {
    const TableSource& src = tables.Source(Row::kTypeName);
    const int column = src.ColumnOf("sw_res");
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string picture = rows[i].sw_res.str();
        const std::string name = rows[i].name.str();
        // Without a "dish" set no lookup is possible and the row counts as missing; so does an
        // empty picture name, even if the dish name would match.
        if (!picture.empty() && set && !set->Lookup({picture, name}).empty()) continue;
        const int row = i < src.rows.size() ? src.rows[i] : 0;
        // A repeat gets the index of the first mention. Its row is noted just within the same
        // file, since moreRows holds bare row numbers.
        auto [it, fresh] = seen.emplace(picture, missing.size());
        if (fresh) {
            missing.push_back({src.file, row, column, name, {}});
        } else if (missing[it->second].file == src.file) {
            missing[it->second].moreRows.push_back(row);
        }
    }
}

}  // namespace

void CheckDishPictures(const LoadedTables& tables, const artgen::EmojiSets& sets, Diagnostics& diag) {
    auto it = sets.find(kDishSet);
    const artgen::EmojiSet* set = it == sets.end() ? nullptr : &it->second;
    std::vector<Named> missing;
    std::map<std::string, size_t> seen;
    Collect(tables, tables.data.foodBaseDatas, set, missing, seen);
    Collect(tables, tables.data.advFoodBaseDatas, set, missing, seen);
    // seen is sorted by name, missing by discovery; the index pairs them again.
    std::vector<std::string> pictures(missing.size());
    for (auto& [picture, index] : seen) pictures[index] = picture;
    for (size_t i = 0; i < missing.size(); ++i) {
        const Named& n = missing[i];
        std::string message = pictures[i].empty()
                                  ? "sw_res: must name a picture"
                                  : "sw_res: no dish picture for \"" + pictures[i] + "\" (" + n.dish + ")";
        if (!n.moreRows.empty()) {
            message += n.moreRows.size() == 1 ? " (also row" : " (also rows";
            for (size_t k = 0; k < n.moreRows.size(); ++k) message += (k ? ", " : " ") + std::to_string(n.moreRows[k]);
            message += ")";
        }
        if (!pictures[i].empty())
            message += "; add it, or a word of the dish name, to the \"dish\" emoji set of the art recipes";
        diag.Add(n.file, n.row, n.column, std::move(message));
    }
}

}  // namespace tablegen
