"""Where the rows of the pets' themed menus are.

The rows draw their labels from a bitmap font, so nothing in the window tree
names them: a row is found by its place. A themed menu stacks, between an
18-pixel padding at top and bottom, the progression header (45 pixels),
rows (32 pixels each) and separators (6 pixels). Each menu below is that
stack, top to bottom; a menu whose height disagrees with its stack means
the layout changed, and the scenario says so instead of clicking blindly."""

PADDING = 18
HEIGHTS = {"header": 45, "separator": 6}
ROW_HEIGHT = 32

HEADER = "header"
SEPARATOR = "separator"

MAIN_MENU = (HEADER, SEPARATOR, "Pet Info", SEPARATOR, "Feed Pet", SEPARATOR, "Spawn Item", SEPARATOR,
             "Switch Pet", SEPARATOR, "Spawn Another Pet", "Settings", SEPARATOR, "Close This Pet")
ITEMS_MENU = ("Toys", "Beds")
TOYS_MENU = ("Blue Ball", "Pink Ball", "Orange Ball", "Mouse Toy", "Cat Toy")
PET_MENU = ("Cats", "Horses", "Cows", "Birds")
BIRDS_MENU = ("Blue Jay", "Cardinal", "Cedar Waxwing", "Chickadee", "Crow", "House Finch", "Hummingbird",
              "Magpie", "Red Robin", "Stellers Jay", "White Dove", "Wood Thrush")


def entry_height(entry):
    return HEIGHTS.get(entry, ROW_HEIGHT)


def expected_height(layout):
    return 2 * PADDING + sum(entry_height(entry) for entry in layout)


class LayoutMismatch(AssertionError):
    """The menu on screen is not the stack the scenario expects."""


def row_center(menu_window, layout, label):
    """The global point at the middle of the row with this label."""
    if menu_window.height != expected_height(layout):
        raise LayoutMismatch(f"a menu of {layout} should be {expected_height(layout)} pixels tall, "
                             f"but the menu on screen is {menu_window}")
    top = menu_window.y + PADDING
    for entry in layout:
        if entry == label:
            return (menu_window.x + menu_window.width // 2, top + entry_height(entry) // 2)
        top += entry_height(entry)
    raise ValueError(f"{label!r} is not a row of {layout}")
