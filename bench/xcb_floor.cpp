// The floor a pet's own X11 window can reach: no toolkit, one unmanaged
// window per pet, every frame uploaded once as a server pixmap with its
// 1-bit shape. A frame change is a new background pixmap, a clear and a new
// bounding shape; a step is one ConfigureWindow. Nothing waits for a reply.
// bench/probe_servers.sh measures it beside the program, each on an X
// server of its own.
//
//     xcb_floor WINDOWS WALKING_SHARE [SIDE]
//
// WALKING_SHARE of the windows (0 to 1) walk along the bottom of the screen
// four pixels every 50 ms; all change frames every 150 ms, as a pet does.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int TICK_MS = 50;
constexpr int FRAME_MS = 150;
constexpr int FRAMES = 4;
constexpr int STEP = 4;
constexpr int GROUND_MARGIN = 50;

struct Frame {
    xcb_pixmap_t picture;
    xcb_pixmap_t shape;
};

struct Pet {
    xcb_window_t window;
    int x;
    int y;
    int direction; // 0 for a pet that stands
    int frame;
};

long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Whether a pixel of frame `index` belongs to the animal: a body and a head
// whose outline moves a little from frame to frame, as breathing does, so
// every frame needs a shape of its own.
bool opaque(int x, int y, int side, int index)
{
    const double unit = side / 32.0;
    const double breath = (index % 2) * unit;
    const double bx = (x - 15 * unit) / (10 * unit), by = (y - (22 * unit - breath)) / (6 * unit + breath);
    const double hx = (x - 24 * unit) / (5 * unit), hy = (y - 15 * unit) / (5 * unit);
    return bx * bx + by * by <= 1.0 || hx * hx + hy * hy <= 1.0;
}

Frame upload_frame(xcb_connection_t *connection, const xcb_screen_t &screen, int side, int index)
{
    const xcb_pixmap_t picture = xcb_generate_id(connection);
    const xcb_pixmap_t shape = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen.root_depth, picture, screen.root, uint16_t(side), uint16_t(side));
    xcb_create_pixmap(connection, 1, shape, screen.root, uint16_t(side), uint16_t(side));

    // Colours row by row into the picture, the mask as 1-bit rows (LSB
    // first, rows padded to 32 bits, as the server's setup says for Xvfb).
    std::vector<uint32_t> pixels(size_t(side) * side);
    const int stride = (side + 31) / 32 * 4;
    std::vector<uint8_t> mask(size_t(stride) * side, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = opaque(x, y, side, index);
            pixels[size_t(y) * side + x] = inside ? 0x2a2a3a + uint32_t((x * 3 + y) % 32) : 0;
            if (inside)
                mask[size_t(y) * stride + x / 8] |= uint8_t(1 << (x % 8));
        }
    }
    const xcb_gcontext_t colour_gc = xcb_generate_id(connection);
    xcb_create_gc(connection, colour_gc, picture, 0, nullptr);
    // One row per request keeps every request under the server's size limit.
    for (int y = 0; y < side; ++y)
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, picture, colour_gc, uint16_t(side), 1, 0, int16_t(y),
                      0, screen.root_depth, uint32_t(side * 4),
                      reinterpret_cast<const uint8_t *>(&pixels[size_t(y) * side]));
    const xcb_gcontext_t mask_gc = xcb_generate_id(connection);
    xcb_create_gc(connection, mask_gc, shape, 0, nullptr);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_XY_PIXMAP, shape, mask_gc, uint16_t(side), uint16_t(side), 0, 0, 0,
                  1, uint32_t(mask.size()), mask.data());
    xcb_free_gc(connection, colour_gc);
    xcb_free_gc(connection, mask_gc);
    return {picture, shape};
}

void show_frame(xcb_connection_t *connection, const Pet &pet, const Frame &frame)
{
    xcb_change_window_attributes(connection, pet.window, XCB_CW_BACK_PIXMAP, &frame.picture);
    xcb_clear_area(connection, 0, pet.window, 0, 0, 0, 0);
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, pet.window, 0, 0, frame.shape);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOWS WALKING_SHARE [SIDE]\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const double walking_share = std::atof(argv[2]);
    const int side = argc > 3 ? std::atoi(argv[3]) : 96;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    const xcb_screen_t &screen = *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    std::vector<Frame> frames;
    for (int index = 0; index < FRAMES; ++index)
        frames.push_back(upload_frame(connection, screen, side, index));

    const int walkers = int(count * walking_share + 0.5);
    const int ground = screen.height_in_pixels - GROUND_MARGIN - side;
    std::vector<Pet> pets;
    for (int i = 0; i < count; ++i) {
        Pet pet{xcb_generate_id(connection), (i * 211) % (screen.width_in_pixels - side), ground,
                i < walkers ? 1 : 0, i % FRAMES};
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
        xcb_create_window(connection, screen.root_depth, pet.window, screen.root, int16_t(pet.x), int16_t(pet.y),
                          uint16_t(side), uint16_t(side), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
        show_frame(connection, pet, frames[size_t(pet.frame)]);
        xcb_map_window(connection, pet.window);
        pets.push_back(pet);
    }
    xcb_flush(connection);

    // Ticks and frames on common grids, as the program's heartbeat keeps them.
    long long next_tick = now_ms() / TICK_MS * TICK_MS + TICK_MS;
    long long next_frame = now_ms() / FRAME_MS * FRAME_MS + FRAME_MS;
    pollfd server{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!xcb_connection_has_error(connection)) {
        const long long now = now_ms();
        const long long next = walkers > 0 ? std::min(next_tick, next_frame) : next_frame;
        if (now < next) {
            if (poll(&server, 1, int(next - now)) > 0) {
                while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
                    std::free(event);
            }
            continue;
        }
        if (walkers > 0 && now >= next_tick) {
            next_tick += (now - next_tick) / TICK_MS * TICK_MS + TICK_MS;
            for (Pet &pet : pets) {
                if (pet.direction == 0)
                    continue;
                pet.x += pet.direction * STEP;
                if (pet.x < 0 || pet.x > screen.width_in_pixels - side)
                    pet.direction = -pet.direction;
                const uint32_t x = uint32_t(pet.x);
                xcb_configure_window(connection, pet.window, XCB_CONFIG_WINDOW_X, &x);
            }
        }
        if (now >= next_frame) {
            next_frame += (now - next_frame) / FRAME_MS * FRAME_MS + FRAME_MS;
            for (Pet &pet : pets) {
                pet.frame = (pet.frame + 1) % FRAMES;
                show_frame(connection, pet, frames[size_t(pet.frame)]);
            }
        }
        xcb_flush(connection);
    }
    return 0;
}
