// A sign-up form on a grid (captions in one column, on their fields'
// baselines, fields in the column that takes the width left over):
// labelled text boxes (one for a password, with hints shown
// while they are empty), a drop-down list, a choice of radio buttons, a
// list of topics, a slider, check boxes, a note that wraps, OK and Cancel,
// and a red line that says what is wrong when OK finds a field it cannot
// accept. A menu bar repeats OK and Cancel, with shortcuts; the fields
// explain themselves on hover; Cancel asks before it throws input away.
// Keyboard: Tab walks the fields and buttons in the order they were added,
// the arrows move within the radio buttons, Return presses OK (the default
// button), Escape Cancel, Ctrl+S signs up from anywhere.
#include <orvo.h>

#include <memory>
#include <string>

namespace {

using namespace orvo;

// A caption on the baseline of the field beside it.
GridCell captionAt(int64_t row) { return GridCell{.row = row, .column = 0, .yAlign = CellAlign_Baseline}; }
// A field in the second column and across the third, on its caption's line.
GridCell fieldAt(int64_t row) {
    return GridCell{.row = row, .column = 1, .columnSpan = 2, .yAlign = CellAlign_Baseline};
}

std::string perMonth(int64_t count) { return count == 0 ? "none" : std::to_string(count) + " a month"; }

// Good enough to catch a slip of the keyboard, not to prove the address exists.
bool looksLikeEmail(const std::string& text) {
    auto at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
    auto dot = text.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < text.size() && text.find(' ') == std::string::npos;
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

constexpr int64_t kShortestPassword = 8;

void buildForm() {
    auto window = newWindow("Form example");
    window->width(scaleToDpi(int64_t{460}));
    window->height(scaleToDpi(int64_t{570}));
    window->minWidth(scaleToDpi(int64_t{360}));
    window->minHeight(scaleToDpi(int64_t{520}));

    auto column = newLayoutContainer(Layout_Vertical);
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    column->padding(scaleToDpi(int64_t{10}));
    column->spacing(scaleToDpi(int64_t{6}));

    auto name = newTextBox("");
    name->tooltip("Your first and last name, as we should address you");
    auto email = newTextBox("");
    email->placeholder("anna@example.com");
    email->tooltip("Where the newsletter and the confirmation go");
    auto password = newTextBox("");
    password->password(true);
    password->maxLength(64);
    password->placeholder("at least 8 characters");
    auto details = newGridLayout();
    details->widthMode(WidthMode_Fill);
    details->frame(newFrame("Sign up"));
    details->rowSpacing(scaleToDpi(int64_t{6}));
    details->columnSpacing(scaleToDpi(int64_t{8}));
    // The captions' column is as wide as the longest caption; the last
    // column takes what is left.
    details->column(2, stretchTrack());
    details->add(newLabel("Name"), captionAt(0));
    details->add(name, fieldAt(0));
    details->add(newLabel("E-mail"), captionAt(1));
    details->add(email, fieldAt(1));
    details->add(newLabel("Password"), captionAt(2));
    details->add(password, fieldAt(2));
    // Nothing chosen at first: OK asks for a choice.
    auto country = newComboBox();
    for (const char* item : {"Austria", "Belgium", "Denmark", "France", "Germany", "Japan", "Norway"})
        country->addItem(item);
    details->add(newLabel("Country"), captionAt(3));
    details->add(country, GridCell{.row = 3, .column = 1, .columnSpan = 2, .yAlign = CellAlign_Baseline});
    // One of two, E-mail first: the arrows move between them.
    auto byEmail = newRadioButton("E-mail");
    auto byPost = newRadioButton("Post");
    details->add(newLabel("Contact by"), captionAt(4));
    details->add(byEmail, GridCell{.row = 4, .column = 1, .yAlign = CellAlign_Baseline});
    details->add(byPost, GridCell{.row = 4, .column = 2, .yAlign = CellAlign_Baseline});
    byEmail->checked(true);
    // Any number of topics; Ctrl- and Shift-click choose several. A list has
    // no line of its own: its caption stands at its top.
    auto topics = newListBox();
    topics->multipleSelection(true);
    topics->addItems({"Cycling", "Gardening", "Music", "Photography", "Travel", "Writing"});
    topics->tooltip("Choose any number with Ctrl or Shift");
    details->add(newLabel("Topics"), GridCell{.row = 5, .column = 0});
    details->add(topics, GridCell{.row = 5, .column = 1, .columnSpan = 2});
    auto newsletter = newCheckbox("Send me the newsletter");
    details->add(newsletter, GridCell{.row = 6, .column = 1, .columnSpan = 2});
    // How many newsletters a month, shown beside the slider as it moves; the
    // slider has no text line, so its caption and count are centred on it.
    auto frequency = newSlider();
    frequency->maximum(8);
    frequency->value(2);
    auto frequencyText = newLabel(perMonth(2));
    frequencyText->widthMode(WidthMode_Fill);
    std::weak_ptr<Label> frequencyTextRef = frequencyText;
    frequency->onValueChange([frequencyTextRef](ValueChangeEvent& event) {
        if (auto text = frequencyTextRef.lock())
            text->text(perMonth(event.as<Slider>()->value()));
    });
    details->add(newLabel("Newsletters"), GridCell{.row = 7, .column = 0, .yAlign = CellAlign_Center});
    details->add(frequency, GridCell{.row = 7, .column = 1});
    details->add(frequencyText, GridCell{.row = 7, .column = 2, .yAlign = CellAlign_Center});
    auto terms = newCheckbox("I accept the terms");
    details->add(terms, GridCell{.row = 8, .column = 1, .columnSpan = 2});
    auto note = newLabel(
        "We keep your address only to send what you asked for, and you can leave the list at any time with "
        "the link at the foot of every newsletter.");
    note->wrap(true);
    note->widthMode(WidthMode_Fill);
    details->add(note, GridCell{.row = 9, .column = 0, .columnSpan = 3});
    column->add(details);

    // Empty until OK finds a problem; Fill so that a longer message never
    // makes the form wider.
    auto problem = newLabel("");
    problem->widthMode(WidthMode_Fill);
    problem->textColor(rgb(200, 0, 0));
    problem->fontBold(true);
    column->add(problem);

    auto buttons = newLayoutContainer(Layout_Horizontal);
    buttons->widthMode(WidthMode_Fill);
    buttons->xAlign(XAlign_Right);
    buttons->spacing(scaleToDpi(int64_t{8}));
    auto ok = newButton("OK");
    auto cancel = newButton("Cancel");
    for (const auto& button : {ok, cancel}) {
        button->width(scaleToDpi(int64_t{80}));
        buttons->add(button);
    }
    column->add(buttons);

    // The window holds the handlers and the handlers would hold the
    // controls, so they hold them weakly.
    std::weak_ptr<TextBox> nameRef = name, emailRef = email, passwordRef = password;
    std::weak_ptr<ComboBox> countryRef = country;
    std::weak_ptr<Checkbox> newsletterRef = newsletter, termsRef = terms;
    std::weak_ptr<Label> problemRef = problem;
    ok->onClick([nameRef, emailRef, passwordRef, countryRef, newsletterRef, termsRef, problemRef](ClickEvent& event) {
        auto name = nameRef.lock();
        auto email = emailRef.lock();
        auto password = passwordRef.lock();
        auto country = countryRef.lock();
        auto newsletter = newsletterRef.lock();
        auto terms = termsRef.lock();
        auto problem = problemRef.lock();
        if (!name || !email || !password || !country || !newsletter || !terms || !problem) return;
        // Says the first thing wrong and puts the caret where it is fixed.
        auto refuse = [&](const std::string& message, const std::shared_ptr<Control>& field) {
            problem->text(message);
            field->focus();
        };
        if (blank(name->text())) return refuse("Please enter your name.", name);
        if (email->text().empty()) return refuse("Please enter your e-mail address.", email);
        if (!looksLikeEmail(email->text()))
            return refuse("Please enter an e-mail address such as anna@example.com.", email);
        if (static_cast<int64_t>(password->text().size()) < kShortestPassword)
            return refuse("Please choose a password of at least 8 characters.", password);
        if (country->selectedIndex() == -1) return refuse("Please choose your country.", country);
        if (!terms->checked()) return refuse("Please accept the terms to sign up.", terms);
        problem->text("");
        auto window = event.control->parentWindow();
        std::string thanks = "Welcome, " + name->text() + ", from " + country->selectedText() + ".";
        if (newsletter->checked()) thanks += " The newsletter goes to " + email->text() + ".";
        alert(window, thanks, "Signed up");
        window->dispose();
    });
    // Input is thrown away only when the user says so.
    cancel->onClick([nameRef, emailRef](ClickEvent& event) {
        auto window = event.control->parentWindow();
        auto name = nameRef.lock();
        auto email = emailRef.lock();
        bool typed = (name && !name->text().empty()) || (email && !email->text().empty());
        if (typed && messageBox(window, "Discard what you entered?", "Form example", MessageBoxButtons_YesNo,
                                MessageBoxIcon_Question) != MessageBoxResult_Yes)
            return;
        window->dispose();
    });

    // The menu bar offers the buttons' commands again, with shortcuts.
    std::weak_ptr<Button> okRef = ok, cancelRef = cancel;
    auto bar = newMenu();
    auto form = bar->addMenu("&Form");
    auto signUp = form->addItem("&Sign up", [okRef](MenuClickEvent&) {
        if (auto ok = okRef.lock()) ok->click();
    });
    signUp->shortcut({Key_S, true});
    form->addSeparator();
    form->addItem("&Cancel", [cancelRef](MenuClickEvent&) {
        if (auto cancel = cancelRef.lock()) cancel->click();
    });
    auto help = bar->addMenu("&Help");
    help->addItem("&About", [](MenuClickEvent& event) {
        alert(event.window, "A form built with Orvo's native widgets.", "About");
    });
    window->menuBar(bar);

    window->add(column);
    window->defaultButton(ok);
    window->cancelButton(cancel);
    window->show();
    name->focus();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildForm);
}
