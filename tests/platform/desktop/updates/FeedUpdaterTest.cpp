/*
 * Runs an updater against a feed on loopback and checks what ends up installed and what the dialog
 * says. The fixture installs build 2, has the signer program release build 3 into the served
 * folder, and makes the updater from the installed bundle. Tests change the served files, start a
 * check or let the manual clock reach one, and wait for rest before they look at the result.
 * Server, dialog and test share one thread, so requests are answered only while Qt's events are
 * processed.
 */
#include "platform/desktop/updates/FeedUpdater.h"

#include "platform/common/ChildProcess.h"
#include "platform/common/MainBundle.h"
#include "platform/common/signing/HexText.h"
#include "platform/common/updates/UpdatePackage.h"
#include "platform/desktop/updates/UpdateDialog.h"
#include "support/Text.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/MemoryDefaults.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/TemporaryFolder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kelvra {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// Serves a folder's files on loopback.
class WebServer final {
public:
    explicit WebServer(Path root) : root_(std::move(root)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* const socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(*socket); });
        });
    }

    [[nodiscard]] std::string url(std::string_view name) const {
        return fmt::format("http://127.0.0.1:{}/{}", server_.serverPort(), name);
    }

    int requests = 0;

private:
    void answer(QTcpSocket& socket) {
        // Peeking leaves the bytes in the socket, so a request that comes in pieces is looked at
        // again from its start when more arrives.
        if (!socket.peek(4096).contains("\r\n\r\n"))
            return;
        ++requests;
        // From "GET /updates.plist HTTP/1.1" this takes the second word and drops its slash. The
        // file is read anew for each request, so a test's edits count at once.
        const auto body = readFile(root_ / socket.readAll().split(' ').at(1).mid(1).toStdString());
        socket.write(
            QByteArray::fromStdString(body ? "HTTP/1.0 200 OK\r\n\r\n" + *body : "HTTP/1.0 404 Not Found\r\n\r\n"));
        // The answer states no length, so the closed connection is what marks its end. Qt first
        // sends what is still unwritten.
        socket.disconnectFromHost();
    }

    Path root_;
    QTcpServer server_;
};

struct Updates : testing::Test {
    Updates() {
        key.save(folder / "key");
        writeBundle("Applications/Kelvra.app", 2);
        const Path newer = writeBundle("newer", 3);
        const Path signer = buildFolder() / "kelvra-signer";
        EXPECT_EQ(ChildProcess::run({signer, "release", folder / "key", newer, folder / "site"}).status, 0);
        updater = FeedUpdater::make(loadBundle(installed), defaults, clock, *mainQueue, {log, "app", "updates"});
    }

    // Build 3 becomes version 1.3 with a program that reads "program 3", so builds differ in
    // content as well as in number. The server must be listening already, since its port goes into
    // the feed address.
    Path writeBundle(const Path& name, int build) {
        folder.write(name / "Info.plist", fmt::format(R"(<plist><dict>
            <key>CFBundleIdentifier</key><string>kelvra-app</string>
            <key>CFBundleExecutable</key><string>Kelvra</string>
            <key>CFBundleShortVersionString</key><string>1.{0}</string>
            <key>CFBundleVersion</key><string>{0}</string>
            <key>KelvraUpdateFeedURL</key><string>{1}</string>
            <key>KelvraUpdatePublicKey</key><string>{2}</string>
            </dict></plist>)",
                                                      build, server.url("updates.plist"), hexText(key.publicKey())));
        fs::permissions(folder.write(name / "Kelvra", fmt::format("program {}", build)), fs::perms::owner_all);
        return folder / name;
    }

    // The feed describes the newer bundle whatever the package holds, so a test can promise build
    // 3 and deliver something else. Overwriting both files also undoes earlier edits.
    void publish(const std::string& package, const SigningKey& signer) {
        folder.write("site/Kelvra-3.update", package);
        folder.write("site/updates.plist", Release::describing(loadBundle(folder / "newer"), package).feed(signer));
    }

    void edit(const Path& file, std::string_view from, std::string_view to) {
        folder.write(file, replacingAll(readFile(folder / file).value(), from, to));
    }

    static UpdateDialog* dialog() {
        for (QWidget* const window : QApplication::topLevelWidgets())
            if (auto* const found = qobject_cast<UpdateDialog*>(window); found && found->isVisible())
                return found;
        return nullptr;
    }

    static std::string shownText() {
        std::string text;
        for (const QLabel* const label : dialog()->findChildren<QLabel*>())
            text += label->text().toStdString() + '\n';
        return text;
    }

    // Null without a visible dialog as well as without such a button, so it can be polled before
    // anything is shown.
    static QPushButton* button(const QString& title) {
        for (QPushButton* const found : dialog() ? dialog()->findChildren<QPushButton*>() : QList<QPushButton*>())
            if (found->isVisible() && found->text() == title)
                return found;
        return nullptr;
    }

    // Rest is either an updater ready for another check or an offer that waits for the user. Each
    // round handles Qt's events, which carry the server's answers, and settles the clock that made
    // the updater's main queue.
    void waitForRest() {
        ASSERT_TRUE(eventually([&] {
            QCoreApplication::processEvents();
            clock.settle();
            return updater->canCheckForUpdates() || button("Install Update");
        }));
    }

    /// As a user who accepts whatever is offered.
    void checkAndInstall() {
        updater->checkForUpdates();
        waitForRest();
        if (QPushButton* const install = button("Install Update"))
            QTest::mouseClick(install, Qt::LeftButton);
        waitForRest();
    }

    // The order matters: the installed path and the server are built from the folder, and the
    // updater, declared last, is destroyed before the queue, defaults, clock and log it was given.
    TemporaryFolder folder;
    Path installed = folder / "Applications/Kelvra.app";
    SigningKey key = SigningKey::generate();
    WebServer server{folder / "site"};
    ManualClock clock;
    std::unique_ptr<WorkerQueue> mainQueue = clock.makeQueue("main");
    MemoryDefaults defaults;
    RecordingLog log{clock};
    std::unique_ptr<Updater> updater;
};

TEST_F(Updates, AGoodUpdateReplacesTheBundleOnce) {
    checkAndInstall();
    EXPECT_THAT(shownText(), HasSubstr("Kelvra 1.3 is installed"));
    EXPECT_EQ(packBundle(installed), packBundle(folder / "newer"));
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), {}), 1);

    checkAndInstall();
    EXPECT_THAT(shownText(), HasSubstr("Kelvra 1.3 is installed"));
    // Two requests for the first check, its feed and its package, and one for the second, which
    // reads the feed but fetches no package again.
    EXPECT_EQ(server.requests, 3);
}

TEST_F(Updates, ABadUpdateChangesNothingAndSaysWhy) {
    const std::string before = packBundle(installed);
    const std::string good = packBundle(folder / "newer");
    const Path older = writeBundle("older", 1);
    // The reason shows which check refused the update. "malware" is as long as "program", so the
    // tampered package keeps its size. In "older inside" the feed promises build 3 but the package
    // holds build 1, and in "escaping" and "absolute" an added entry's path leads out of the
    // bundle; these three are signed with the right key, so the signature cannot be what stops
    // them.
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* reason;
    } cases[] = {
        {"tampered", [&] { edit("site/Kelvra-3.update", "program", "malware"); }, "damaged"},
        {"truncated", [&] { folder.write("site/Kelvra-3.update", good.substr(0, good.size() - 1)); }, "damaged"},
        {"oversized", [&] { folder.write("site/Kelvra-3.update", good + std::string(1 << 20, 'x')); }, "more than"},
        {"missing", [&] { fs::remove(folder / "site/Kelvra-3.update"); }, "Not Found"},
        {"another key", [&] { publish(good, SigningKey::generate()); }, "signature"},
        {"build raised", [&] { edit("site/updates.plist", "<integer>3<", "<integer>4<"); }, "signature"},
        {"version changed", [&] { edit("site/updates.plist", ">1.3<", ">9.0<"); }, "signature"},
        {"no feed", [&] { folder.write("site/updates.plist", "<html>"); }, "damaged"},
        {"local file", [&] { edit("site/updates.plist", "Kelvra-3.update", "file:///dev/zero"); }, "web address"},
        {"older", [&] { folder.write("site/updates.plist", Release::describing(loadBundle(older), good).feed(key)); },
         "up to date"},
        {"older inside", [&] { publish(packBundle(older), key); }, "newer version"},
        {"escaping", [&] { publish(good + "1 - ../escaped\nx", key); }, "damaged"},
        {"absolute", [&] { publish(good + fmt::format("1 - {}.escaped\nx", installed.string()), key); }, "damaged"},
    };
    for (const auto& [name, spoil, reason] : cases) {
        SCOPED_TRACE(name);
        // One updater and one folder serve all the cases, so each starts from a good release again
        // before it is spoiled.
        publish(good, key);
        spoil();
        checkAndInstall();
        EXPECT_THAT(shownText(), HasSubstr(reason));
        EXPECT_EQ(packBundle(installed), before);
        // An entry written outside, such as Kelvra.app.escaped in the absolute case, would lie
        // beside the bundle and make the count 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), {}), 1);
    }
}

TEST_F(Updates, ScheduledChecksOfferDailyOrInstallSilently) {
    updater->setAutomaticallyChecks(false);
    clock.advance(48h);
    EXPECT_TRUE(updater->canCheckForUpdates());

    updater->setAutomaticallyChecks(true);
    clock.advance(1h);
    waitForRest();
    EXPECT_THAT(shownText(), HasSubstr("Kelvra 1.3 is available"));
    QTest::mouseClick(button("Not Now"), Qt::LeftButton);
    // The offer came with the clock at 49 h. At 72 h, 23 h later, no check is under way; by 74 h,
    // 25 h later, the daily one has come.
    clock.advance(23h);
    EXPECT_TRUE(updater->canCheckForUpdates());
    EXPECT_EQ(buildNumber(loadBundle(installed)), 2);

    updater->setAutomaticallyDownloads(true);
    clock.advance(2h);
    waitForRest();
    EXPECT_EQ(buildNumber(loadBundle(installed)), 3);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(Updates, ABundleWithoutAKeyHasNoUpdater) {
    Bundle bundle = loadBundle(installed);
    bundle.info.erase(std::string(FeedUpdater::publicKeyKey));
    EXPECT_EQ(FeedUpdater::make(bundle, defaults, clock, *mainQueue, {log, "app", "updates"}), nullptr);
}

} // namespace
} // namespace kelvra
