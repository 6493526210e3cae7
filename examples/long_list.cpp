// A long list: 1,000 rows in a column that scrolls, and a filter box that
// keeps only the rows holding the typed text as the user types.
#include <orvo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvo;

constexpr int kRowCount = 1000;

const std::vector<std::string> kFruits{"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape",
                                       "Kiwi",  "Lemon",  "Mango",  "Orange", "Pear",       "Quince"};

std::string rowText(int number) {
    return "Row " + std::to_string(number) + ": " + kFruits[size_t(number) % kFruits.size()];
}

std::string lowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void buildList() {
    auto window = newWindow("Long list example");
    window->width(scaleToDpi(int64_t{420}));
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

    // A scroll viewport takes the height its column leaves it, however many
    // rows it holds, and scrolls them.
    auto list = newLayoutContainer(Layout_Vertical);
    list->widthMode(WidthMode_Fill);
    list->heightMode(HeightMode_Fill);
    list->scrollViewport(true);
    list->frame(newFrame("Rows"));
    list->backgroundColor(rgb(255, 255, 255));
    std::vector<std::string> texts;
    for (int number = 1; number <= kRowCount; ++number) {
        texts.push_back(rowText(number));
        auto row = newLabel(texts.back());
        row->widthMode(WidthMode_Fill);
        row->backgroundColor(rgb(255, 255, 255));
        list->add(row);
    }
    column->add(list);

    // The rows' lower-case texts, worked out once rather than at each key.
    std::vector<std::string> keys;
    for (const auto& text : texts) keys.push_back(lowerCase(text));

    // Each key shows the rows that hold the typed text and hides the rest;
    // the toolkit lays the list out once, after the handler.
    std::weak_ptr<Label> countRef = count;
    std::weak_ptr<LayoutContainer> listRef = list;
    auto applyFilter = [keys, countRef, listRef](const std::string& typed) {
        auto count = countRef.lock();
        auto list = listRef.lock();
        if (!count || !list) return;
        std::string wanted = lowerCase(typed);
        auto rows = list->childControls();
        size_t shown = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            bool matches = keys[i].find(wanted) != std::string::npos;
            rows[i]->visible(matches);
            if (matches) ++shown;
        }
        list->yScrollPos(0);
        count->text(std::to_string(shown) + " of " + std::to_string(kRowCount) + " rows");
    };
    applyFilter("");
    filter->onTextChange([applyFilter](TextChangeEvent& event) {
        applyFilter(event.as<TextBox>()->text());
    });

    window->add(column);
    window->show();
    filter->focus();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildList);
}
