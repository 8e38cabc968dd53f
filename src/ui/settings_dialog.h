// The modal dialog in which the user names the pet and edits the few stored
// preferences; Save writes them into "preferences.json" and registers or
// removes the program's start at login, Cancel changes nothing. The pet it
// names is the pet window it is opened over; opened over no pet, it names none.
#pragma once

#include "persistence/json_file.h"

#include <QDialog>

class PetHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    static const QString STYLE_SHEET;

public slots:
    void save_settings();

private:
    QWidget *build_name_group();
    QWidget *build_behavior_group();
    QWidget *build_display_group();
    QWidget *build_system_group();
    QLayout *build_button_row();

    // The record read when the dialog opened; it only seeds the controls.
    JsonRecord prefs;
    PetHost *named_pet = nullptr;
    QLineEdit *name_input = nullptr;
    QSlider *freq_slider = nullptr;
    QLabel *freq_label = nullptr;
    QSlider *speed_slider = nullptr;
    QLabel *speed_label = nullptr;
    QCheckBox *climb_check = nullptr;
    QCheckBox *enable_particles_check = nullptr;
    QCheckBox *fullscreen_check = nullptr;
    QCheckBox *auto_start_check = nullptr;
};
