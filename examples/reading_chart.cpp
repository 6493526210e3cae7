// The pages read in each book of a year, as bars beside the books' titles.
// The titles' column is worked out before anything is drawn, by a canvas
// that only measures (an image's: it needs no bitmap for that): as wide as
// the longest title, but at most a third of the chart, so that a narrow
// window shortens long titles with "…" instead of squeezing the bars.
#include <orvo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace orvo;

struct Book {
    std::string title;
    int64_t pages;
};

const std::vector<Book> books = {
    {"The Left Hand of Darkness", 304}, {"Middlemarch: A Study of Provincial Life", 880},
    {"Dune", 612},                      {"The Name of the Rose", 536},
    {"A Fine Balance", 603},            {"Emma", 474},
    {"Things Fall Apart", 209},
};

const Color barColour = rgb(70, 130, 180);

// What the chart's drawing is laid out from, measured in the chart's font.
// The margins follow the DPI as the font does: at 10 pixels beside a font
// half as tall again, the rows would outgrow the window.
struct ChartMeasures {
    int64_t margin = 0;
    int64_t widestTitle = 0;
    int64_t numberWidth = 0;
    int64_t lineHeight = 0;
    int64_t mostPages = 0;
};

ChartMeasures measure(Control& chart) {
    auto measuring = newImage()->canvas();
    measuring->fontFamily(chart.fontFamily());
    measuring->fontSize(chart.fontSize());
    ChartMeasures measures;
    measures.margin = scaleToDpi(int64_t{10});
    for (const auto& book : books) {
        measures.widestTitle = std::max(measures.widestTitle, measuring->measureText(book.title).width);
        measures.mostPages = std::max(measures.mostPages, book.pages);
    }
    measures.numberWidth = measuring->measureText(std::to_string(measures.mostPages)).width;
    measures.lineHeight = measuring->getTextLineHeight();
    return measures;
}

void draw(Canvas& canvas, const ChartMeasures& measures) {
    const int64_t margin = measures.margin;
    canvas.areaColor(rgb(255, 255, 255));
    canvas.fill();
    canvas.textColor(rgb(0, 0, 0));
    int64_t titles = std::min(measures.widestTitle, canvas.width() / 3);
    int64_t barsLeft = margin + titles + margin;
    int64_t longestBar = std::max<int64_t>(0, canvas.width() - barsLeft - margin - measures.numberWidth - margin);
    int64_t rowHeight = measures.lineHeight + 2 * margin;
    for (size_t row = 0; row < books.size(); ++row) {
        const Book& book = books[row];
        int64_t top = margin + static_cast<int64_t>(row) * rowHeight;
        int64_t textTop = top + margin;
        canvas.drawTextInRect(book.title, margin, textTop, titles, measures.lineHeight, TextOverflow_Ellipsis);
        int64_t bar = longestBar * book.pages / measures.mostPages;
        canvas.areaColor(barColour);
        canvas.drawRectArea(barsLeft, top + margin / 2, bar, rowHeight - margin);
        canvas.drawText(std::to_string(book.pages), barsLeft + bar + margin / 2, textTop);
    }
}

void buildChart() {
    auto window = newWindow("Reading chart example");
    window->width(scaleToDpi(int64_t{640}));
    window->height(scaleToDpi(int64_t{300}));
    auto chart = newControl();
    chart->widthMode(WidthMode_Fill);
    chart->heightMode(HeightMode_Fill);
    ChartMeasures measures = measure(*chart);
    chart->onDraw([measures](DrawEvent& event) { draw(*event.control->canvas(), measures); });
    window->add(chart);
    window->show();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildChart);
}
