// Menu rows for a toy, bed or pet that is still locked: a lock, the name, the
// level it needs and its coin price. An unaffordable row is darker and its
// action disabled, so the menu never triggers it.
#pragma once

#include "button_row.h"

#include <QString>
#include <QWidgetAction>

// What a locked row shows.
struct LockedRow {
    QString name;
    int level_req = 0;
    int coin_cost = 0;
    bool can_afford = false;
};

class LockedRowWidget : public ButtonRowWidget {
    Q_OBJECT
public:
    static constexpr int MINIMUM_WIDTH = 280;
    static constexpr int NAME_LENGTH = 9; // longer names are cut to fit the row

    const LockedRow &row() const { return row_; }

protected:
    explicit LockedRowWidget(const LockedRow &row, QWidget *parent = nullptr);

    bool reacts_to_pointer() const override { return row_.can_afford; }
    void paintEvent(QPaintEvent *event) override;

private:
    const LockedRow row_;
};

class LockedItemWidget : public LockedRowWidget {
    Q_OBJECT
public:
    LockedItemWidget(const QString &item_name, int level_req, int coin_cost, bool can_afford,
                     QWidget *parent = nullptr);

    const QString &item_name() const { return row().name; }
};

class LockedPetWidget : public LockedRowWidget {
    Q_OBJECT
public:
    LockedPetWidget(const QString &pet_name, int level_req, int coin_cost, bool can_afford,
                    QWidget *parent = nullptr);

    const QString &pet_name() const { return row().name; }
};

// Owns its row widget; the caller adds it with QMenu::addAction and connects
// triggered itself.
class LockedRowAction : public QWidgetAction {
    Q_OBJECT
public:
    const LockedRow &row() const { return row_; }
    int level_req() const { return row_.level_req; }
    int coin_cost() const { return row_.coin_cost; }
    bool can_afford() const { return row_.can_afford; }

protected:
    LockedRowAction(const LockedRow &row, LockedRowWidget *widget, QObject *parent);

private:
    const LockedRow row_;
};

class LockedItemAction : public LockedRowAction {
    Q_OBJECT
public:
    LockedItemAction(const QString &item_name, int level_req, int coin_cost, bool can_afford,
                     QObject *parent = nullptr);

    const QString &item_name() const { return row().name; }
};

class LockedPetAction : public LockedRowAction {
    Q_OBJECT
public:
    LockedPetAction(const QString &pet_name, int level_req, int coin_cost, bool can_afford,
                    QObject *parent = nullptr);

    const QString &pet_name() const { return row().name; }
};
