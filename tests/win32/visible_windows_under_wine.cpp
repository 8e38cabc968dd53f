// Runs the Windows list of visible windows for real, under Wine on a private
// X server: makes a few top-level windows of its own, asks the list, and
// checks which of them it reports, where, with what title and in which
// order. Prints what it saw; exits non-zero on any mismatch.
#include "platform/win32/visible_windows.h"

#include <windows.h>

#include <dwmapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::win32::Frame;
using platform::win32::VisibleWindow;

// One window this program makes, and what the list should say about it.
struct TestWindow {
    const char *name;
    const wchar_t *title;
    Frame requested;
    HWND hwnd = nullptr;
};

int failures = 0;

void fail(const std::string &message)
{
    std::printf("FAIL: %s\n", message.c_str());
    ++failures;
}

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string describe(const Frame &frame)
{
    return "(" + std::to_string(frame.left) + ", " + std::to_string(frame.top) + ")-(" +
           std::to_string(frame.right) + ", " + std::to_string(frame.bottom) + ")";
}

bool same_frame(const Frame &a, const Frame &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

HWND create_window(const TestWindow &window)
{
    const Frame &frame = window.requested;
    return CreateWindowExW(0, L"PippalooListTest", window.title, WS_OVERLAPPEDWINDOW, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Lets the window system settle what the windows were told, without waiting
// longer than it takes.
void pump_messages()
{
    for (int round = 0; round < 20; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Where the list should report a shown window: DWM's frame when DWM answers,
// else the rectangle the window was made with.
Frame expected_frame(const TestWindow &window)
{
    RECT bounds;
    const HRESULT answer = DwmGetWindowAttribute(window.hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds);
    if (SUCCEEDED(answer)) {
        std::printf("%s: DWM answers, its frame is expected\n", window.name);
        return {bounds.left, bounds.top, bounds.right, bounds.bottom};
    }
    std::printf("%s: DWM answers 0x%08lx, the GetWindowRect fallback is expected\n", window.name,
                static_cast<unsigned long>(answer));
    return window.requested;
}

// The position of a window in the list, or -1 when it is not there.
int position_in(const std::vector<VisibleWindow> &listed, HWND hwnd)
{
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (listed[index].handle == reinterpret_cast<std::uintptr_t>(hwnd))
            return int(index);
    }
    return -1;
}

void check_reported(const TestWindow &window, const std::vector<VisibleWindow> &listed)
{
    const int position = position_in(listed, window.hwnd);
    if (position < 0) {
        fail(std::string(window.name) + " is missing from the list");
        return;
    }
    const VisibleWindow &reported = listed[std::size_t(position)];
    std::printf("%s: listed at %d, frame %s, title \"%s\"\n", window.name, position,
                describe(reported.frame).c_str(), utf8(reported.title).c_str());
    const Frame expected = expected_frame(window);
    if (!same_frame(reported.frame, expected))
        fail(std::string(window.name) + " reported at " + describe(reported.frame) + ", expected " +
             describe(expected));
    if (reported.title != window.title)
        fail(std::string(window.name) + " reported with title \"" + utf8(reported.title) + "\", expected \"" +
             utf8(window.title) + "\"");
}

void check_absent(const TestWindow &window, const std::vector<VisibleWindow> &listed)
{
    const int position = position_in(listed, window.hwnd);
    std::printf("%s: %s\n", window.name, position < 0 ? "not listed" : "listed");
    if (position >= 0)
        fail(std::string(window.name) + " is listed at " + describe(listed[std::size_t(position)].frame) +
             " though nobody can see it");
}

} // namespace

int main()
{
    // Every line reaches the log even if the program dies halfway.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"PippalooListTest";
    if (!RegisterClassW(&window_class)) {
        std::printf("FAIL: cannot register a window class (error %lu)\n", GetLastError());
        return 1;
    }

    // The upper window is made first and raised last, so a list in the order
    // of making would put it in the wrong place. Its title is not ASCII; the
    // lower one has none.
    TestWindow upper{"upper", L"Ober\u00e9 fen\u00eatre \u732b", {300, 200, 700, 500}};
    TestWindow lower{"lower", L"", {150, 120, 550, 420}};
    TestWindow minimized{"minimized", L"Minimized", {400, 300, 700, 500}};
    TestWindow hidden{"hidden", L"Hidden", {500, 350, 800, 600}};
    for (TestWindow *window : {&upper, &lower, &minimized, &hidden}) {
        window->hwnd = create_window(*window);
        if (!window->hwnd) {
            std::printf("FAIL: cannot create the %s window (error %lu)\n", window->name, GetLastError());
            return 1;
        }
    }
    ShowWindow(upper.hwnd, SW_SHOWNOACTIVATE);
    ShowWindow(lower.hwnd, SW_SHOWNOACTIVATE);
    ShowWindow(minimized.hwnd, SW_SHOWMINNOACTIVE);
    SetWindowPos(upper.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pump_messages();

    // A minimized window still says it is visible; only then does leaving it
    // out show that the list looks further.
    if (!IsWindowVisible(minimized.hwnd) || !IsIconic(minimized.hwnd))
        fail("the minimized window is not both visible and minimized; the check would prove nothing");

    const std::vector<VisibleWindow> listed = platform::win32::list_visible_windows();
    std::printf("the list holds %zu windows\n", listed.size());
    check_reported(upper, listed);
    check_reported(lower, listed);
    check_absent(minimized, listed);
    check_absent(hidden, listed);
    const int upper_at = position_in(listed, upper.hwnd);
    const int lower_at = position_in(listed, lower.hwnd);
    if (upper_at >= 0 && lower_at >= 0 && upper_at > lower_at)
        fail("the upper window is listed after the lower one; the list must run topmost first");

    if (failures > 0) {
        std::printf("%d check(s) failed\n", failures);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}
