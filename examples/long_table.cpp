// The long list as a table: a million generated rows under three columns,
// kept to the rows holding the typed text as the user types and sorted by
// a click on a column's title. The table asks for the texts of the rows it
// shows only, so a million rows cost what the rows on screen cost.
#include <orvo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvo;

constexpr int kRowCount = 1'000'000;

const std::vector<std::string> kFruits{"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape",
                                       "Kiwi",  "Lemon",  "Mango",  "Orange", "Pear",       "Quince"};

const std::string& fruitOf(int number) { return kFruits[size_t(number) % kFruits.size()]; }
int weightOf(int number) { return 50 + number * 37 % 450; }

std::string lowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The rows shown, in their order, and how they are sorted.
struct Rows {
    std::vector<int> numbers;
    int64_t sortColumn = 0;
    bool descending = false;

    void sort() {
        auto key = [this](int a, int b) {
            if (sortColumn == 1 && fruitOf(a) != fruitOf(b)) return fruitOf(a) < fruitOf(b);
            if (sortColumn == 2 && weightOf(a) != weightOf(b)) return weightOf(a) < weightOf(b);
            return a < b;
        };
        if (descending)
            std::ranges::sort(numbers, [&](int a, int b) { return key(b, a); });
        else
            std::ranges::sort(numbers, key);
    }
};

void buildTable() {
    auto window = newWindow("Long table example");
    window->width(scaleToDpi(int64_t{460}));
    window->height(scaleToDpi(int64_t{520}));

    auto column = newLayoutContainer(Layout_Vertical);
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    column->padding(scaleToDpi(int64_t{8}));
    column->spacing(scaleToDpi(int64_t{6}));

    auto filterRow = newLayoutContainer(Layout_Horizontal);
    filterRow->widthMode(WidthMode_Fill);
    filterRow->add(newLabel("Filter"));
    auto filter = newTextBox("");
    filterRow->add(filter);
    column->add(filterRow);

    auto count = newLabel("");
    count->widthMode(WidthMode_Fill);
    column->add(count);

    auto rows = std::make_shared<Rows>();
    auto table = newTableView();
    table->widthMode(WidthMode_Fill);
    table->heightMode(HeightMode_Fill);
    table->addColumn("Row", scaleToDpi(int64_t{110}));
    table->addColumn("Fruit", scaleToDpi(int64_t{150}));
    table->addColumn("Weight (g)", scaleToDpi(int64_t{110}));
    table->columnAlign(2, TextAlign_Right);
    table->columnSortOrder(0, SortOrder_Ascending);
    table->cellTextSource([rows](int64_t row, int64_t column) {
        int number = rows->numbers[size_t(row)];
        if (column == 0) return "Row " + std::to_string(number);
        if (column == 1) return fruitOf(number);
        return std::to_string(weightOf(number));
    });
    column->add(table);

    // Each key keeps the rows whose number or fruit holds the typed text.
    std::weak_ptr<Label> countRef = count;
    std::weak_ptr<TableView> tableRef = table;
    auto applyFilter = [rows, countRef, tableRef](const std::string& typed) {
        auto count = countRef.lock();
        auto table = tableRef.lock();
        if (!count || !table) return;
        std::string wanted = lowerCase(typed);
        std::vector<bool> fruitMatches;
        for (const auto& fruit : kFruits) fruitMatches.push_back(lowerCase(fruit).find(wanted) != std::string::npos);
        rows->numbers.clear();
        for (int number = 1; number <= kRowCount; ++number)
            if (fruitMatches[size_t(number) % kFruits.size()] ||
                std::to_string(number).find(wanted) != std::string::npos)
                rows->numbers.push_back(number);
        rows->sort();
        table->selectedRow(-1);
        table->rowCount(int64_t(rows->numbers.size()));
        if (!rows->numbers.empty()) table->rowsChanged(0, table->rowCount() - 1);
        count->text(std::to_string(rows->numbers.size()) + " of " + std::to_string(kRowCount) + " rows");
    };
    applyFilter("");
    filter->onTextChange([applyFilter](TextChangeEvent& event) {
        applyFilter(event.as<TextBox>()->text());
    });

    // A click on a title sorts by that column; a second click reverses it.
    table->onColumnClick([rows, tableRef](ColumnEvent& event) {
        auto table = tableRef.lock();
        if (!table) return;
        rows->descending = event.column == rows->sortColumn && !rows->descending;
        rows->sortColumn = event.column;
        rows->sort();
        for (int64_t index = 0; index < table->columnCount(); ++index)
            table->columnSortOrder(index, index != event.column ? SortOrder_None
                                          : rows->descending    ? SortOrder_Descending
                                                                : SortOrder_Ascending);
        if (table->rowCount() > 0) table->rowsChanged(0, table->rowCount() - 1);
    });

    window->add(column);
    window->show();
    filter->focus();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildTable);
}
