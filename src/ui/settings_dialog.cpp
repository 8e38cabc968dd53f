/*
 * Builds the modal settings dialog and writes its choices back when the user saves. The
 * constructor loads the preferences once and each group fills its controls from that snapshot;
 * until Save is pressed the controls change nothing but themselves and their value labels. Saving
 * then edits a current record rather than the snapshot, applies the login setting, renames the pet
 * and updates the running animation speed. The name group exists only when the dialog's parent is
 * a pet, and the code that saves the name depends on the same condition.
 */
#include "settings_dialog.h"

#include "behavior/pet_host.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "platform/window_source_notice.h"
#include "start_at_login.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <functional>

namespace {

// These keys are used both to fill the controls and to save them. Renaming one leaves the value
// stored under the old key unread, and the control falls back to its default.
constexpr char FREQUENCY_KEY[] = "activity_frequency";
constexpr char SPEED_KEY[] = "animation_speed";
constexpr char PARTICLES_KEY[] = "enable_particles";
constexpr char CLIMB_KEY[] = "climb_on_windows";

constexpr int MIN_DIALOG_WIDTH = 450;
constexpr int MIN_FREQUENCY = 1;
constexpr int MAX_FREQUENCY = 10;
constexpr int DEFAULT_FREQUENCY = 5;
// Milliseconds, as the label beside the slider shows. The slider enforces this range, so a stored
// 20 is shown as 50, and saving then stores 50.
constexpr int MIN_SPEED_MS = 50;
constexpr int MAX_SPEED_MS = 300;

// A stored number outside the int range must not wrap into a valid-looking
// value; the slider then clamps it into its own range.
int stored_whole(const JsonRecord &record, const char *key, int fallback)
{
    const long long value = json_value::whole(record, key, fallback);
    // For example, 4294967301 cast straight to int would typically become 5, a believable
    // frequency. Clamped first it becomes 2147483647, which the slider turns into its maximum of
    // 10.
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

QGroupBox *group_with(const QString &title, QLayout *layout)
{
    // The group has no parent yet. Setting the layout hands the group the layout and the widgets
    // in it, and the group itself gets an owner when the caller adds it to the dialog's layout.
    auto *group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

// "Label:  [slider]  value", the value label following every move.
QLayout *slider_row(const QString &caption, QSlider *slider, QLabel *value_label,
                    const std::function<QString(int)> &format)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(slider);
    row->addWidget(value_label);
    // The slider already has its value by now, and no change signal will come for it, so the first
    // text must be set by hand.
    value_label->setText(format(slider->value()));
    // The label is the connection's context object, so the connection ends with the label and the
    // lambda cannot reach a deleted one. The format is captured by copy because the reference
    // passed in may be to a temporary that is gone once the row is built.
    QObject::connect(slider, &QSlider::valueChanged, value_label,
                     [value_label, format](int value) { value_label->setText(format(value)); });
    return row;
}

QSlider *horizontal_slider(const char *object_name, int minimum, int maximum, int value)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(object_name);
    // The range must come before the value. A new QSlider runs from 0 to 99, so a speed of 200 set
    // first would be cut to 99. With the range in place, setValue clamps to the limits given here.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

QLabel *value_label(const char *object_name)
{
    // Left empty here; slider_row writes the text once the slider's value is known.
    auto *label = new QLabel;
    label->setObjectName(object_name);
    return label;
}

// A check box whose ticked box shows a tick. The style sheet can only
// colour the box, and a pale green one beside a white one is hard to tell
// apart; a style sheet's picture of a tick would need a file to fail on.
class TickBox : public QCheckBox {
public:
    TickBox(const QString &text, const char *object_name) : QCheckBox(text) { setObjectName(object_name); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints the box and the caption first, so that the tick lands on top of
        // the box instead of beneath its background.
        QCheckBox::paintEvent(event);
        if (!isChecked())
            return;
        QStyleOptionButton option;
        // The option carries the widget's current state and size, which the style needs to say
        // where it has put the box. Asking the style keeps the tick in place when the indicator's
        // size or spacing changes in the style sheet.
        initStyleOption(&option);
        const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        // Turns fractions of the box into widget coordinates, so the tick scales with the box. In
        // a box 20 pixels square at the origin, at(0.25, 0.52) is the point (5, 10.4).
        const auto at = [&box](qreal across, qreal down) {
            return box.topLeft() + QPointF(box.width() * across, box.height() * down);
        };
        const QPointF tick[] = {at(0.25, 0.52), at(0.43, 0.71), at(0.77, 0.30)};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(TICK_COLOUR, box.width() / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(tick, 3);
    }

private:
    static inline const QColor TICK_COLOUR{0x3a, 0x6a, 0x3b}; // far darker than the box's greens
};

} // namespace

// Several rules depend on each other. The top margin of a group box makes the room its title is
// placed in, and the slider handle's negative margin lets it stand out over the thinner groove.
// The pressed rule for buttons must stay after the hover rule: both match while a button is held
// under the pointer, they weigh the same, and the later one wins. Styling the check box indicator
// replaces the native one, so its tick has to be painted by TickBox.
const QString SettingsDialog::STYLE_SHEET = QStringLiteral("QDialog {"
                                                           " background-color: #daf0db;"
                                                           " border: 3px solid #aec9af;"
                                                           " border-radius: 8px;"
                                                           " }"
                                                           "QGroupBox {"
                                                           " background-color: #e8f5e9;"
                                                           " border: 2px solid #c8e6c9;"
                                                           " border-radius: 6px;"
                                                           " margin-top: 12px;"
                                                           " padding: 12px;"
                                                           " font-weight: bold;"
                                                           " color: #4a5a4a;"
                                                           " }"
                                                           "QGroupBox::title {"
                                                           " subcontrol-origin: margin;"
                                                           " subcontrol-position: top left;"
                                                           " left: 10px;"
                                                           " padding: 0 5px;"
                                                           " background-color: #e8f5e9;"
                                                           " color: #3a4a3a;"
                                                           " }"
                                                           "QLabel {"
                                                           " color: #4a5a4a;"
                                                           " font-weight: bold;"
                                                           " background: transparent;"
                                                           " }"
                                                           "QCheckBox {"
                                                           " color: #4a5a4a;"
                                                           " font-weight: bold;"
                                                           " background: transparent;"
                                                           " spacing: 8px;"
                                                           " }"
                                                           "QCheckBox::indicator {"
                                                           " width: 18px;"
                                                           " height: 18px;"
                                                           " border: 2px solid #aec9af;"
                                                           " border-radius: 3px;"
                                                           " background-color: #f0faf0;"
                                                           " }"
                                                           "QCheckBox::indicator:checked {"
                                                           " background-color: #c8e6c9;"
                                                           " border: 2px solid #9ab89b;"
                                                           " }"
                                                           "QLineEdit {"
                                                           " background-color: #f0faf0;"
                                                           " border: 2px solid #c8e6c9;"
                                                           " border-radius: 4px;"
                                                           " padding: 6px;"
                                                           " color: #4a5a4a;"
                                                           " font-weight: bold;"
                                                           " selection-background-color: #c8e6c9;"
                                                           " }"
                                                           "QLineEdit:focus {"
                                                           " border: 2px solid #aec9af;"
                                                           " }"
                                                           "QSlider::groove:horizontal {"
                                                           " background: #d8e8d8;"
                                                           " height: 8px;"
                                                           " border-radius: 4px;"
                                                           " border: 1px solid #aec9af;"
                                                           " }"
                                                           "QSlider::handle:horizontal {"
                                                           " background: #c8e6c9;"
                                                           " border: 2px solid #9ab89b;"
                                                           " width: 18px;"
                                                           " margin: -6px 0;"
                                                           " border-radius: 9px;"
                                                           " }"
                                                           "QSlider::handle:horizontal:hover {"
                                                           " background: #b8d6b9;"
                                                           " }"
                                                           "QPushButton {"
                                                           " background-color: #d8e8d8;"
                                                           " border: 2px solid #aec9af;"
                                                           " border-radius: 6px;"
                                                           " padding: 8px 20px;"
                                                           " color: #4a5a4a;"
                                                           " font-weight: bold;"
                                                           " min-width: 80px;"
                                                           " }"
                                                           "QPushButton:hover {"
                                                           " background-color: #c8e6c9;"
                                                           " border: 2px solid #9ab89b;"
                                                           " }"
                                                           "QPushButton:pressed {"
                                                           " background-color: #b8d6b9;"
                                                           " border: 2px solid #8aa88b;"
                                                           " }");

// The cast gives null both for no parent and for a parent that is not a pet, and named_pet then
// marks a dialog without a name to edit. The preferences are loaded before any group is built,
// since the groups read their starting values from them.
SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent), prefs(preferences::load_preferences()), named_pet(dynamic_cast<PetHost *>(parent))
{
    setWindowTitle("Pippaloo Settings");
    setModal(true);
    setMinimumWidth(MIN_DIALOG_WIDTH);
    setStyleSheet(STYLE_SHEET);

    auto *layout = new QVBoxLayout(this);
    // The groups appear in the order they are added. The name group must be skipped without a pet
    // because building it reads the pet's stats and type.
    if (named_pet)
        layout->addWidget(build_name_group());
    layout->addWidget(build_behavior_group());
    layout->addWidget(build_display_group());
    layout->addWidget(build_system_group());
    layout->addLayout(build_button_row());
}

QWidget *SettingsDialog::build_name_group()
{
    // Each pet has its own name: the title says which animal this one is.
    name_input = new QLineEdit(named_pet->stats().name());
    name_input->setObjectName("name_input");
    name_input->setPlaceholderText("Name your pet...");

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel("Name:"));
    row->addWidget(name_input);
    return group_with("Pet Name (" + named_pet->pet_type().name + ")", row);
}

QWidget *SettingsDialog::build_behavior_group()
{
    // The sliders and their labels are kept as members because saving reads the sliders again.
    // Both must exist before slider_row is called, which reads the slider's value at once and
    // connects the pair.
    freq_slider = horizontal_slider("freq_slider", MIN_FREQUENCY, MAX_FREQUENCY,
                                    stored_whole(prefs, FREQUENCY_KEY, DEFAULT_FREQUENCY));
    freq_label = value_label("freq_label");
    speed_slider = horizontal_slider("speed_slider", MIN_SPEED_MS, MAX_SPEED_MS,
                                     stored_whole(prefs, SPEED_KEY, config::DEFAULT_ANIMATION_SPEED));
    speed_label = value_label("speed_label");

    climb_check = new TickBox("Pets climb on windows", "climb_check");
    // The last argument is the fallback: climbing is on unless the preferences say otherwise.
    climb_check->setChecked(json_value::boolean(prefs, CLIMB_KEY, true));

    auto *rows = new QVBoxLayout;
    // The two formatters differ only in the unit: a value of 100 reads "100" for the frequency and
    // "100ms" for the speed.
    rows->addLayout(slider_row("Activity Frequency:", freq_slider, freq_label,
                               [](int value) { return QString::number(value); }));
    rows->addLayout(slider_row("Animation Speed:", speed_slider, speed_label,
                               [](int value) { return QString("%1ms").arg(value); }));
    rows->addWidget(climb_check);
    return group_with("Behavior", rows);
}

QWidget *SettingsDialog::build_display_group()
{
    enable_particles_check = new TickBox("Enable particle effects (hearts, etc.)", "enable_particles_check");
    // Particles are also on by default, so a user who has never saved any settings sees them
    // ticked.
    enable_particles_check->setChecked(json_value::boolean(prefs, PARTICLES_KEY, true));

    auto *layout = new QVBoxLayout;
    layout->addWidget(enable_particles_check);
    return group_with("Display", layout);
}

QWidget *SettingsDialog::build_system_group()
{
    auto_start_check = new TickBox("Start when I log in", "auto_start_check");
    // Off by default, so the program is not set to start at login until the user asks for it. The
    // box shows the stored preference and does not ask the system whether the login entry is
    // really there.
    auto_start_check->setChecked(json_value::boolean(prefs, start_at_login::PREFERENCE_KEY, false));

    auto *layout = new QVBoxLayout;
    layout->addWidget(auto_start_check);
    // Why the pets stay on the ground, where the desktop's window list waits
    // for something of the user (a new login on GNOME).
    const QString notice = platform::window_source_notice();
    // An empty notice means there is nothing to explain, and no label is added, so the group keeps
    // no blank line.
    if (!notice.isEmpty()) {
        auto *label = new QLabel(notice);
        label->setObjectName("window_source_notice");
        // Without wrapping, a long notice would be laid out as a single line and force the whole
        // dialog to grow wide.
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return group_with("System", layout);
}

QLayout *SettingsDialog::build_button_row()
{
    auto *save_button = new QPushButton("Save");
    auto *cancel_button = new QPushButton("Cancel");
    // Saving is a slot of its own and not the dialog's accept, because accept alone would close
    // the dialog without storing anything. It calls accept itself at the end.
    connect(save_button, &QPushButton::clicked, this, &SettingsDialog::save_settings);
    // Cancelling needs no undo: the controls write nothing outside the dialog before a save.
    connect(cancel_button, &QPushButton::clicked, this, &SettingsDialog::reject);

    auto *row = new QHBoxLayout;
    // The stretch comes first and takes up the spare width, which pushes both buttons to the right
    // edge.
    row->addStretch();
    row->addWidget(save_button);
    row->addWidget(cancel_button);
    return row;
}

void SettingsDialog::save_settings()
{
    // Set on the record as it is on disk now: the pets' stats, saved while
    // the dialog was open, and another program's changes must survive.
    const int frequency = freq_slider->value();
    const int speed = speed_slider->value();
    const bool particles = enable_particles_check->isChecked();
    const bool auto_start = auto_start_check->isChecked();
    const bool climb = climb_check->isChecked();
    preferences::update(
        [&](JsonRecord &record) {
            // Only these five keys are assigned. The snapshot loaded when the dialog opened is
            // never written back, since that would put old values over whatever was stored in the
            // meantime. A new setting needs a line here as well as a control that reads it.
            record[FREQUENCY_KEY] = frequency;
            record[SPEED_KEY] = speed;
            record[PARTICLES_KEY] = particles;
            record[start_at_login::PREFERENCE_KEY] = auto_start;
            record[CLIMB_KEY] = climb;
            return Repair::None;
        },
        QStringLiteral("settings"));
    // Storing the choice does not by itself change what happens at login, so it is applied
    // separately, with the same value that was just recorded.
    start_at_login::apply(auto_start);
    // The name belongs to the pet's stats and not to the five settings above. It is set only when
    // the text differs, so saving another setting does not rename the pet to the name it already
    // has. Clearing the field counts as a change and sets an empty name.
    if (named_pet && name_input->text() != named_pet->stats().name())
        named_pet->stats().set_name(name_input->text());

    // The record holds the speed for later runs, while this shared variable holds it for the
    // present one, so both are set.
    config::ANIMATION_SPEED = speed_slider->value();
    // Comes last, so the dialog reports acceptance only after the settings, the login entry and
    // the name have been dealt with.
    accept();
}
