// Long seeded lives of careless use: pats, drags, double-clicks, stray keys,
// the window system's own close requests, time passing, and the menus walked
// at random with the keys and the mouse (switching animals, buying them,
// spawning toys, beds and companions, the card and the settings). A pet
// closes only when the user chooses "Close This Pet", and the program never
// ends by itself: a pet that vanishes is the worst a desktop pet can do.
//
// No timer fires while a life runs: time passes only as the test hands it
// in, and the nested event loops of the menus and dialogs run only the
// events the test posts, so a seed plays the same life on any machine.
#include "app/pippaloo.h"
#include "owner_fixture.h"
#include "persistence/progression.h"
#include "support/key_presses.h"
#include "ui/custom_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMouseEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <cstdint>
#include <random>

namespace {

// Uniform draws from a seeded engine. The engine's output is the same in
// every standard library, unlike the standard distributions.
class SeededDraws {
public:
    explicit SeededDraws(std::uint32_t seed) : engine_(seed) {}
    int below(int count) { return int(engine_() % std::uint32_t(count)); }
    bool one_in(int count) { return below(count) == 0; }
    template <typename T> const T &pick(const std::vector<T> &choices)
    {
        return choices[std::size_t(below(int(choices.size())))];
    }

private:
    std::mt19937 engine_;
};

// The pets' own chance, seeded like the user's.
class SeededRandom final : public platform::RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : draws_(seed), guard_(*this) {}
    double fraction() override { return draws_.below(1 << 24) / double(1 << 24); }
    int between(int low, int high) override { return low + draws_.below(high - low + 1); }

private:
    SeededDraws draws_;
    platform::ScopedSeam<platform::RandomSource> guard_;
};

bool is_close_row(const QAction *action)
{
    return action && action->text().endsWith(QStringLiteral("Close This Pet"));
}

bool is_companion_row(const QAction *action)
{
    return action && action->text().endsWith(QStringLiteral("Spawn Another Pet"));
}

// The user's hand on every menu and dialog that opens: one posted step at a
// time, each acting on whatever is up then. Swallows every timer event while
// it lives.
class CarelessHand : public QObject {
public:
    static constexpr int MOST_PETS = 5;
    static constexpr int MOST_STEPS_PER_MENU_WALK = 25;

    CarelessHand(SeededDraws &draws, const PetOwner &owner) : draws_(draws), owner_(owner)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CarelessHand() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The next menu walk presses these keys and no others; its close row may
    // be chosen then.
    void script(std::vector<Qt::Key> keys) { script_ = std::move(keys); }
    void start_walk() { steps_in_walk_ = 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            return true;
        if (event->type() == QEvent::Show && (qobject_cast<QMenu *>(watched) || qobject_cast<QDialog *>(watched)))
            QCoreApplication::postEvent(this, new QEvent(STEP));
        return false;
    }
    bool event(QEvent *event) override
    {
        if (event->type() != STEP)
            return QObject::event(event);
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->reject();
        } else if (auto *menu = qobject_cast<CustomMenu *>(QApplication::activePopupWidget())) {
            act_on(*menu);
            if (menu->isVisible())
                QCoreApplication::postEvent(this, new QEvent(STEP));
        }
        return true;
    }

private:
    static constexpr QEvent::Type STEP = QEvent::Type(QEvent::User + 26);

    void act_on(CustomMenu &menu)
    {
        if (!script_.empty()) {
            const Qt::Key key = script_.front();
            script_.erase(script_.begin());
            test_support::press_key(menu, key);
            return;
        }
        if (++steps_in_walk_ > MOST_STEPS_PER_MENU_WALK) {
            test_support::press_key(menu, Qt::Key_Escape);
            return;
        }
        switch (draws_.below(5)) {
        case 0:
            stray_key(menu);
            break;
        case 1:
        case 2:
            choose_with_a_key(menu);
            break;
        case 3:
            click_a_row(menu);
            break;
        default:
            click_beside(menu);
            break;
        }
    }

    void stray_key(CustomMenu &menu)
    {
        static const std::vector<Qt::Key> keys = {
            Qt::Key_Up,        Qt::Key_Down, Qt::Key_Up,   Qt::Key_Down, Qt::Key_Tab,
            Qt::Key_Backtab,   Qt::Key_Left, Qt::Key_Home, Qt::Key_End,  Qt::Key_PageUp,
            Qt::Key_PageDown,  Qt::Key_C,    Qt::Key_X,    Qt::Key_Q,    Qt::Key_Delete,
            Qt::Key_Backspace, Qt::Key_F4,   Qt::Key_Menu, Qt::Key_Alt,  Qt::Key_Select};
        static const std::vector<Qt::KeyboardModifiers> modifiers = {Qt::NoModifier, Qt::NoModifier,
                                                                     Qt::ShiftModifier, Qt::AltModifier};
        test_support::press_key(menu, draws_.pick(keys), draws_.pick(modifiers));
    }

    // A row the hand may choose: never the close row, and no companion
    // beyond MOST_PETS.
    bool may_choose(const QAction *row) const
    {
        return !is_close_row(row) && !(is_companion_row(row) && int(owner_.pets().size()) >= MOST_PETS);
    }

    void choose_with_a_key(CustomMenu &menu)
    {
        static const std::vector<Qt::Key> keys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Right};
        if (!may_choose(menu.activeAction())) {
            test_support::press_key(menu, Qt::Key_Down);
            return;
        }
        test_support::press_key(menu, draws_.pick(keys));
    }

    void click_a_row(CustomMenu &menu)
    {
        std::vector<QWidgetAction *> rows;
        for (QAction *action : menu.actions())
            if (auto *row = qobject_cast<QWidgetAction *>(action); row && may_choose(row))
                rows.push_back(row);
        if (rows.empty())
            return;
        QWidget *row = draws_.pick(rows)->defaultWidget();
        const Qt::MouseButton button = draws_.one_in(4) ? Qt::RightButton : Qt::LeftButton;
        const QPoint inside(draws_.below(row->width()), draws_.below(row->height()));
        send_mouse(*row, QEvent::MouseMove, Qt::NoButton, inside); // the row under the pointer becomes current
        send_mouse(*row, QEvent::MouseButtonPress, button, inside);
        if (menu.isVisible())
            send_mouse(*row, QEvent::MouseButtonRelease, button, inside);
    }

    // A press outside the menu closes it, as on the desktop.
    void click_beside(CustomMenu &menu)
    {
        send_mouse(menu, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(-20, menu.height() / 2));
    }

    static void send_mouse(QWidget &widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    SeededDraws &draws_;
    const PetOwner &owner_;
    std::vector<Qt::Key> script_;
    int steps_in_walk_ = 0;
};

class PetLifeFuzz : public OwnerFixture, public testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override
    {
        OwnerFixture::SetUp();
        // Rich enough to buy any animal or toy the walk comes upon.
        ProgressionSystem progression;
        progression.check_daily_bonus();
        progression.add_reward(1'000'000, 1'000'000);
        QObject::connect(&owner, &PetOwner::every_pet_closed, [this] { ++endings; });
    }

    Pippaloo &any_pet() { return *owner.pets()[std::size_t(user.below(int(owner.pets().size())))]; }
    QPoint somewhere() { return {user.below(1920), user.below(1080)}; }

    void send_mouse(Pippaloo &pet, QEvent::Type type, Qt::MouseButton button, QPoint global)
    {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons(Qt::NoButton) : Qt::MouseButtons(button);
        QMouseEvent event(type, pet.mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(&pet, &event);
    }
    QPoint middle_of(const Pippaloo &pet) { return pet.geometry().center(); }

    // One thing the user or the world does; gives whether it was the user's
    // own choice to close a pet.
    bool live_a_moment()
    {
        Pippaloo &pet = any_pet();
        switch (user.below(9)) {
        case 0:
            run_behaviour_ticks(1 + user.below(200));
            return false;
        case 1: // a pat
            send_mouse(pet, QEvent::MouseButtonPress, Qt::LeftButton, middle_of(pet));
            clock.now += 0.1;
            send_mouse(pet, QEvent::MouseButtonRelease, Qt::LeftButton, middle_of(pet));
            return false;
        case 2: { // a drag across the desktop
            send_mouse(pet, QEvent::MouseButtonPress, Qt::LeftButton, middle_of(pet));
            for (int move = 0; move < 3; ++move) {
                clock.now += 0.2;
                send_mouse(pet, QEvent::MouseMove, Qt::LeftButton, somewhere());
            }
            send_mouse(pet, QEvent::MouseButtonRelease, Qt::LeftButton, middle_of(pet));
            return false;
        }
        case 3: { // a double-click
            const QPoint at = middle_of(pet);
            send_mouse(pet, QEvent::MouseButtonPress, Qt::LeftButton, at);
            send_mouse(pet, QEvent::MouseButtonRelease, Qt::LeftButton, at);
            send_mouse(pet, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
            send_mouse(pet, QEvent::MouseButtonRelease, Qt::LeftButton, at);
            return false;
        }
        case 4:
        case 5: // the menu, walked at random until it closes
            hand.start_walk();
            send_mouse(pet, QEvent::MouseButtonPress, Qt::RightButton, middle_of(pet));
            send_mouse(pet, QEvent::MouseButtonRelease, Qt::RightButton, middle_of(pet));
            return false;
        case 6: { // the window system asks a pet, or another window of ours, to close by itself
            std::vector<QWindow *> windows = {pet.windowHandle()};
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->windowHandle())
                    windows.push_back(widget->windowHandle());
            QCloseEvent from_outside;
            QSpontaneKeyEvent::setSpontaneous(&from_outside);
            QCoreApplication::instance()->notify(user.pick(windows), &from_outside);
            return false;
        }
        case 7: { // keys that close windows elsewhere
            static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
                {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_F4, Qt::AltModifier},
                {Qt::Key_W, Qt::ControlModifier}, {Qt::Key_Q, Qt::ControlModifier},
                {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}};
            const auto &[key, modifiers] = user.pick(keys);
            test_support::press_key(pet, key, modifiers);
            return false;
        }
        default: // the user closes a pet on purpose, when another stays
            if (owner.pets().size() < 2)
                return false;
            hand.start_walk();
            hand.script({Qt::Key_Up, Qt::Key_Return});
            send_mouse(pet, QEvent::MouseButtonPress, Qt::RightButton, middle_of(pet));
            send_mouse(pet, QEvent::MouseButtonRelease, Qt::RightButton, middle_of(pet));
            return true;
        }
    }

    // What may not happen: the program ending, a pet closing or hiding
    // unasked, a menu or dialog left open.
    void expect_every_pet_still_there(std::size_t pets_before, bool closed_one, int moment)
    {
        ASSERT_EQ(endings, 0) << "moment " << moment;
        if (closed_one)
            ASSERT_EQ(owner.pets().size(), pets_before - 1) << "moment " << moment;
        else
            ASSERT_GE(owner.pets().size(), pets_before) << "moment " << moment;
        ASSERT_EQ(ACTIVE_PETS.size(), owner.pets().size()) << "moment " << moment;
        for (const auto &pet : owner.pets()) {
            ASSERT_TRUE(pet->isVisible()) << pet->pet_type().key.toStdString() << " at moment " << moment;
            ASSERT_TRUE(pet->geometry().intersects(desktop.screens.front()))
                << pet->pet_type().key.toStdString() << " left the screen at moment " << moment;
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "moment " << moment;
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "moment " << moment;
    }

    SeededDraws user{GetParam()};
    SeededRandom chance{GetParam() * 7919u + 1u};
    CarelessHand hand{user, owner};
    int endings = 0;
};

TEST_P(PetLifeFuzz, NoPetVanishesAndTheProgramNeverEndsByItself)
{
    constexpr int MOMENTS = 300;
    owner.open_pet(mochi());
    for (int moment = 0; moment < MOMENTS; ++moment) {
        const std::size_t pets_before = owner.pets().size();
        const bool closed_one = live_a_moment();
        expect_every_pet_still_there(pets_before, closed_one, moment);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PetLifeFuzz, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
