// The account window's template: three tabs (rename, register, log in), each a form of text fields
// whose checks run as the player types, and the marks that are its only error display.

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/account/auth_window.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik {

namespace {

// The field's placeholder, set once the field has woken and made its labels.
class Placeholder : public engine::Component {
  public:
    // Only keeps the text; the field is looked up later, in Start, so the order in which the two
    // components are added does not matter.
    explicit Placeholder(std::string text) : text_(std::move(text)) {}

  protected:
    void Start() override {
        // The field is sought on this component's own object, so the placeholder has to be added
        // to the same box as the TextField. Without a field there, nothing happens.
        if (auto* field = Owner().Get<engine::TextField>()) field->SetPlaceholder(text_);
    }

  private:
    std::string text_;
};

// An empty lookup falls back to the key itself, so a text that is not translated shows up as its
// key, such as "nickname", and not as a blank caption.
std::string Text(engine::World& world, const std::string& key) {
    auto text = menus::T(key);
    return text.empty() ? key : text;
}

// Builds the box and the field together and returns the field, so that the caller can connect its
// onChange. The placeholder goes through its own component because the labels it needs do not
// exist yet at this point.
engine::TextField& InputField(engine::SceneObject& parent, const std::string& name,
                              const std::string& placeholder, float y, bool password = false) {
    auto& box = kit::Panel(parent, name, {760, 90}, {0, y}, true);
    auto& field = box.Add<engine::TextField>();
    field.password = password;
    field.characterLimit = 64;
    box.Add<Placeholder>(placeholder);
    return field;
}

// A mark stands just right of its field (the fields are 760 units wide, centred).
constexpr float kMarkX = 380 + 24 + 32;

// A mark drawn as a picture, beside the field at that height.
engine::SceneObject& Mark(engine::SceneObject& parent, const std::string& name, const std::string& icon,
                          engine::Color color, float y) {
    // With kMarkX at 436, a picture 64 wide spans 404 to 468, which leaves a gap of 24 after the
    // field's right edge at 380.
    auto& mark = kit::Picture(parent, name, icon, {64, 64}, {kMarkX, y});
    mark.color = color;
    mark.Owner().SetActive(false);
    return mark.Owner();
}

// A mark that says what is wrong, beginning just right of its field.
engine::SceneObject& TextMark(engine::SceneObject& parent, const std::string& name, const std::string& text,
                              float y) {
    constexpr float kWidth = 300;
    // Text is placed by its centre: 436 - 32 + 150 = 554, so the 300 wide label starts at 404, in
    // line with the left edge of the picture marks.
    auto& mark = kit::Text(parent, name, text, {kWidth, 60}, {kMarkX - 32 + kWidth / 2, y},
                           {.size = 28, .color = kit::colors::kQuiet, .align = engine::Label::Align::Left});
    mark.Owner().SetActive(false);
    return mark.Owner();
}

}  // namespace

void BuildAuthWindow(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1500, 1000}, .title = Text(world, "registration")});
    auto& window = root.Add<AuthWindow>();
    // The callbacks below hold this reference and test it before use, so one that fires after the
    // window is gone does nothing.
    engine::Ref<AuthWindow> ref(window);
    auto& body = parts.body();
    auto& tabs = body.AddChild("Tabs");
    tabs.Fill();
    auto& rename = tabs.AddChild("tabRename");
    auto& reg = tabs.AddChild("tabRegister");
    auto& login = tabs.AddChild("tabLogin");
    for (auto* tab : {&rename, &reg, &login}) tab->Fill();

    // Every field copies its text into the window and runs that form's checks.
    auto bind = [ref](engine::TextField& field, std::string AuthWindow::*member,
                      void (AuthWindow::*check)()) {
        // The text is stored before the check runs, because the check takes no arguments and can
        // read what was typed only from the window's own fields.
        field.onChange.Add([ref, member, check](const std::string& text) {
            if (!ref) return;
            ref.Get()->*member = text;
            (ref.Get()->*check)();
        });
    };
    bind(InputField(rename, "usernameInput", Text(world, "nickname"), 120), &AuthWindow::usernameInput,
         &AuthWindow::renameCheckFormCompleted);
    kit::TextButton(rename, "buttonRename", Text(world, "nick_change"), {460, 110}, {0, -120}).OnTap([ref] {
        if (ref) ref->renameMe();
    });

    bind(InputField(reg, "regUsernameInput", Text(world, "nickname"), 260), &AuthWindow::regUsernameInput,
         &AuthWindow::regCheckFormCompleted);
    bind(InputField(reg, "regEmailInput", "e-mail", 150), &AuthWindow::regEmailInput,
         &AuthWindow::regTypeEmail);
    // Both password fields run the same check, so the comparison is made again whichever of the
    // two the player edits last.
    bind(InputField(reg, "regPasswordInput", Text(world, "password"), 40, true),
         &AuthWindow::regPasswordInput, &AuthWindow::regTypePassword);
    bind(InputField(reg, "regPasswordReInput", Text(world, "password"), -70, true),
         &AuthWindow::regPasswordReInput, &AuthWindow::regTypePassword);
    // The tick and the text below it start at the same place beside the e-mail field, so they are
    // meant to be shown one at a time.
    Mark(reg, "regEmailCheck", "icons/tick", kit::colors::kAmber, 150);
    TextMark(reg, "regEmailUsed", Text(world, "email_used"), 150);
    Mark(reg, "regPasswordNotMatch", "icons/close", kit::colors::kRed, -70);
    kit::TextButton(reg, "regButton", Text(world, "registration"), {460, 110}, {-260, -230}).OnTap([ref] {
        if (ref) ref->sendRegister();
    });
    kit::TextButton(reg, "ShowLogin", Text(world, "login"), {460, 110}, {260, -230},
                    {.kind = kit::ButtonKind::Ghost})
        .OnTap([ref] {
            if (ref) ref->ShowLogin();
        });

    bind(InputField(login, "loginEmailInput", "e-mail", 150), &AuthWindow::loginEmailInput,
         &AuthWindow::loginTypeEmail);
    // The login password has no check of its own and goes straight to the check of the whole form.
    bind(InputField(login, "loginPasswordInput", Text(world, "password"), 40, true),
         &AuthWindow::loginPasswordInput, &AuthWindow::loginCheckFormCompleted);
    // Two marks share this one spot, the tick for an accepted e-mail and the question mark for a
    // wrong one, so showing both would draw one over the other.
    Mark(login, "loginEmailCheck", "icons/tick", kit::colors::kAmber, 150);
    Mark(login, "loginEmailWrong", "icons/question", kit::colors::kRed, 150);
    Mark(login, "loginPasswordWrong", "icons/close", kit::colors::kRed, 40);
    kit::TextButton(login, "loginButton", Text(world, "login"), {460, 110}, {-260, -120}).OnTap([ref] {
        if (ref) ref->sendLogin();
    });
    kit::TextButton(login, "ShowRegister", Text(world, "registration"), {460, 110}, {260, -120},
                    {.kind = kit::ButtonKind::Ghost})
        .OnTap([ref] {
            if (ref) ref->ShowRegister();
        });
}

}  // namespace tarvik
