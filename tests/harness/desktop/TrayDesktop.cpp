/*
 * Drives an X desktop for tests through command-line tools: a window manager and a tray run as
 * child processes, and short runs of other tools find, picture and operate windows. A lookup
 * returns a window's id and frame as they were at that moment. The picture is cut from that frame,
 * while minimizing and activating go by the id.
 */
#include "tests/harness/desktop/TrayDesktop.h"

#include "tests/harness/Eventually.h"

#include <QRegularExpression>

#include <sstream>

namespace kelvra {
namespace {

std::string xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return ChildProcess::run(arguments).output;
}

// With exec the program takes the shell's place, so the child process is the program itself and
// not a shell around it.
std::vector<std::string> quietly(const std::string& command) {
    return {"sh", "-c", "exec " + command + " >/dev/null 2>&1"};
}

/// Not from xdotool, which misplaces a window that lies within another.
std::optional<QRect> frameOf(std::uint32_t id) {
    // xwininfo prints the absolute corner before the relative one, and the lazy gap stops at the
    // first Y. Coordinates may be negative for a window partly off the screen.
    static const QRegularExpression fields(R"((?s)left X: +(-?\d+).*?left Y: +(-?\d+).*Width: (\d+).*Height: (\d+))");
    const auto found =
        fields.match(QString::fromStdString(ChildProcess::run({"xwininfo", "-id", std::to_string(id)}).output));
    const auto field = [&](int number) { return found.captured(number).toInt(); };
    return found.hasMatch() ? std::optional(QRect(field(1), field(2), field(3), field(4))) : std::nullopt;
}

enum class Place { desktop, tray };

std::optional<TrayDesktop::Window> find(const std::string& property, const std::string& pattern, Place place) {
    // The tray is 24 high at the bottom edge, so a top of 876 fits a screen of 900. A window at
    // 880 counts as in the tray, one at 300 as on the desktop.
    constexpr int trayTop = 876;
    std::istringstream ids(xdotool({"search", "--onlyvisible", property, pattern}));
    // A window that closed since the search has no frame and is passed over.
    for (std::uint32_t id = 0; ids >> id;)
        if (const auto frame = frameOf(id); frame && (frame->top() >= trayTop) == (place == Place::tray))
            return TrayDesktop::Window{id, *frame};
    return std::nullopt;
}

} // namespace

// openbox runs the startup command once it is up, and the property that this sets on the root
// window is what the wait looks for.
TrayDesktop::TrayDesktop()
    : windowManager_(quietly("openbox --sm-disable --startup 'xprop -root -f UP 8s -set UP yes'")) {
    // Openbox overlooks a window that opens while it is still starting.
    if (!eventually([] { return ChildProcess::run({"xprop", "-root", "UP"}).output.ends_with("\"yes\"\n"); }, 60s))
        throw std::runtime_error("openbox did not start");
}

void TrayDesktop::startTray() {
    tray_.reset();
    tray_.emplace(quietly("trayer --edge bottom --align right --widthtype pixel --width 400 --height 24"));
}

std::optional<TrayDesktop::Window> TrayDesktop::window(const std::string& title) {
    return find("--name", title, Place::desktop);
}

std::optional<TrayDesktop::Window> TrayDesktop::trayItem(const std::string& program) {
    return find("--class", program, Place::tray);
}

QImage TrayDesktop::picture(const Window& window) {
    const std::string bytes =
        ChildProcess::run({"import", "-silent", "-window", "root", "-depth", "8", "ppm:-"}).output;
    // The whole screen is taken and then cut to the frame, so whatever covers the window is in the
    // picture too.
    return QImage::fromData(QByteArrayView(bytes.data(), std::ssize(bytes))).copy(window.frame);
}

void TrayDesktop::click(QPoint position) {
    xdotool({"mousemove", std::to_string(position.x()), std::to_string(position.y()), "click", "1"});
}

void TrayDesktop::press(const std::string& keys) {
    xdotool({"key", keys});
}

void TrayDesktop::minimize(const Window& window) {
    xdotool({"windowminimize", std::to_string(window.id)});
}

void TrayDesktop::activate(const Window& window) {
    // Waits until the window is active, so that keys pressed next can reach it.
    xdotool({"windowactivate", "--sync", std::to_string(window.id)});
}

} // namespace kelvra
