/*
 * Runs the app's life on the test platform: the model is made on demand, the delegate on launch,
 * and both go on quit, while the platform stays for the next launch.
 */
#include "tests/harness/app/TestApp.h"

#include <QCoreApplication>

namespace kelvra {

AppModel& TestApp::model() {
    if (!model_)
        model_.emplace(platform());
    return *model_;
}

void TestApp::launch() {
    delegate_.emplace(model());
    delegate_->applicationDidFinishLaunching();
    settle();
}

void TestApp::quit() {
    // With a replacement the app is not attached to the fake, so its shutdown is called directly.
    if (replacements.application)
        model().shutdown();
    else
        application.terminate();
    crash();
}

void TestApp::crash() {
    // The delegate was made from the model, so it goes first.
    delegate_.reset();
    model_.reset();
    // Left set, it would keep the next quit from notifying.
    application.hasTerminated = false;
    settle();
}

void TestApp::relaunch() {
    quit();
    launch();
}

void TestApp::advance(Seconds duration) {
    clock.advance(duration);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.settle();
}

void TestApp::tick() {
    settle();
    model().cancelPendingSleep();
    settle();
}

} // namespace kelvra
