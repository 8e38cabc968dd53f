/*
 * Builds a pop-up menu out of widget rows and replaces QMenu's key handling with its own walk over
 * them. A row is a QWidgetAction whose default widget does the painting, while the menu paints
 * only the frame behind the rows. The highlight is QMenu's active action, which the keys move and
 * then choose by feeding a Return back to QMenu. The frame drawing is used twice: on screen at a
 * repaint, and into an off-screen image after a resize, from which the window's shape is cut.
 */
#include "custom_menu.h"

#include "atlas_renderers.h"
#include "catalogue/picture_shape.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// The menu's own item painting is made transparent: the rows draw themselves.
const char *const MENU_STYLE = "QMenu { background-color: transparent; border: none; padding: 18px 12px; }"
                               "QMenu::item { background-color: transparent; padding: 0px; margin: 2px 0px; }"
                               "QMenu::separator { height: 6px; background-color: transparent; }";

constexpr int FRAME_INSET = 2; // a transparent ring around the frame
const QColor FRAME_SHADE(200, 200, 200, 150);
const QColor FALLBACK_BACKGROUND(255, 240, 245);

} // namespace

CustomMenu::CustomMenu(QWidget *parent) : QMenu(parent), ui_sheet_(ui_elements::shared_ui_atlas())
{
    // setWindowFlags replaces the whole set of flags, so Qt::Popup has to be named again or the
    // menu would stop behaving as a pop-up.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(MENU_STYLE);
}

QWidgetAction *CustomMenu::addProgressionHeader(int level, double xp, double xp_max, long long coins)
{
    auto *header = new QWidgetAction(this);
    // The menu owns the action and the action takes over the header widget, so the returned
    // pointer is good at most for the menu's lifetime.
    header->setDefaultWidget(new ProgressionHeaderWidget(level, xp, xp_max, coins));
    addAction(header);
    return header;
}

QAction *CustomMenu::addCustomSeparator()
{
    return addSeparator();
}

CustomMenuItem *CustomMenu::addCustomAction(const QString &text, std::function<void()> callback,
                                            const QString &icon_name)
{
    return add_row(text, std::move(callback), icon_name, RowRole::Action);
}

CustomMenuItem *CustomMenu::addSubmenuAction(const QString &text, std::function<void()> callback,
                                             const QString &icon_name)
{
    return add_row(text, std::move(callback), icon_name, RowRole::OpensSubmenu);
}

CustomMenuItem *CustomMenu::add_row(const QString &text, std::function<void()> callback, const QString &icon_name,
                                    RowRole role)
{
    auto *item = new CustomMenuItem(text, this, icon_name, role);
    // Calling an empty std::function throws, so a row without a callback gets no connection; it
    // can still be chosen, and exec still returns it.
    if (callback)
        connect(item, &QAction::triggered, this, [callback = std::move(callback)] { callback(); });
    addAction(item);
    return item;
}

// A null action is allowed: qobject_cast turns it into null, so callers pass activeAction()
// straight in.
bool CustomMenu::is_choosable(const QAction *action)
{
    const auto *row = qobject_cast<const QWidgetAction *>(action);
    return row && row->isVisible() && row->isEnabled() && qobject_cast<ButtonRowWidget *>(row->defaultWidget());
}

void CustomMenu::move_highlight(int step)
{
    const QList<QAction *> rows = actions();
    const int count = rows.size();
    int index = rows.indexOf(activeAction());
    if (index < 0)
        index = step > 0 ? -1 : count; // nothing highlighted: start from the near end
    // At most count tries, so a menu with no row to choose keeps its highlight unchanged instead
    // of looping forever. An empty menu never reaches the modulo by zero.
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the left side from going negative. With 4 rows, Up from row 0 gives
        // (0 - 1 + 4) % 4 = 3. With nothing highlighted, Down starts at -1 and lands on 0, and Up
        // starts at 4 and lands on 3.
        index = (index + step + count) % count;
        if (is_choosable(rows[index])) {
            setActiveAction(rows[index]);
            return;
        }
    }
}

void CustomMenu::choose_highlighted()
{
    if (!is_choosable(activeAction()))
        return;
    // QMenu's own Return runs the row exactly as a click on it does: the menu
    // closes, exec answers the row, and the row's action is triggered.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The qualified call skips this class's override, which would send the Return straight back
    // here and recurse without end.
    QMenu::keyPressEvent(&enter);
}

void CustomMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    case Qt::Key_Backtab:
        move_highlight(-1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Tab:
        move_highlight(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose_highlighted();
        break;
    case Qt::Key_Right:
        if (const auto *row = qobject_cast<const CustomMenuItem *>(activeAction()); row && row->opens_submenu())
            choose_highlighted();
        break;
    case Qt::Key_Left:
        // Set before hide(), so code that runs as the menu closes already sees it. No row is
        // triggered on this path.
        went_back_ = true;
        hide();
        break;
    default:
        QMenu::keyPressEvent(event); // Escape closes the menu
        return;
    }
    event->accept();
}

void CustomMenu::showEvent(QShowEvent *event)
{
    // Without this, a reused menu closed with Escape would still report an earlier Left.
    went_back_ = false;
    QMenu::showEvent(event);
}

// Shared by paintEvent and resizeEvent, so the cut shape follows what is drawn; anything added
// here affects both.
void CustomMenu::draw_background(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (ui_sheet_.isNull()) {
        painter.fillRect(rect(), FALLBACK_BACKGROUND);
    } else {
        const QRect frame = rect().adjusted(FRAME_INSET, FRAME_INSET, -FRAME_INSET, -FRAME_INSET);
        NineSliceRenderer::draw_nine_slice(painter, ui_sheet_, ui_elements::BORDER_BOX, frame);
        // Darkens the pastel frame so the light bitmap text stands out.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(frame, FRAME_SHADE);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void CustomMenu::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        draw_background(painter);
    }
    // The painter above must be gone by now: QMenu opens its own on this widget, and Qt allows one
    // active painter per device.
    QMenu::paintEvent(event);
}

void CustomMenu::resizeEvent(QResizeEvent *event)
{
    QMenu::resizeEvent(event);
    // The ring around the frame and the frame's rounded corners are
    // see-through: shaped away, they show the desktop with or without a compositor.
    QImage background(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the ring's alpha would be random without this
    // fill.
    background.fill(Qt::transparent);
    QPainter painter(&background);
    draw_background(painter);
    painter.end();
    picture_shape::set_window_shape(*this, picture_shape::opaque_region(background));
}

CustomMenu *create_themed_menu(QWidget *parent, const QString &)
{
    // With a null parent nothing owns the menu, and the caller has to delete it.
    return new CustomMenu(parent);
}
