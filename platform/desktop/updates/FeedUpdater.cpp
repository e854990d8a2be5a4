/*
 * Takes one update round at a time from the feed to the installed bundle: check() fetches the
 * feed, consider() compares builds, fetchPackage() loads the package and install() unpacks it on a
 * worker queue. The stage tells how far the round is, and enter() is the one place that changes
 * it. A round starts from a click or from the hourly timer, and isWatched_ records which, so that
 * unasked rounds stay silent. Members are touched on the main thread only.
 */
#include "platform/desktop/updates/FeedUpdater.h"

#include "platform/common/MainBundle.h"
#include "platform/common/signing/HexText.h"
#include "platform/common/updates/UpdatePackage.h"
#include "platform/desktop/updates/UpdateDialog.h"
#include "support/DecodingError.h"

namespace kelvra {

namespace {

constexpr const char* checksKey = "updatesAutomaticallyChecks";
constexpr const char* downloadsKey = "updatesAutomaticallyDownloads";
constexpr const char* lastCheckKey = "updatesLastCheck";

// 65,536 bytes; a longer feed fails the round.
constexpr qint64 largestFeedBytes = 64 << 10;
/// At login the network is often not up yet.
constexpr Seconds delayAfterLaunch = 1min;
/// Timers stand still while the machine sleeps, so one timer of a day could take a week.
constexpr Seconds scheduleStep = 1h;

QString versionOf(const Bundle& bundle) {
    return QString::fromStdString(bundle.version());
}

} // namespace

std::unique_ptr<Updater> FeedUpdater::make(const Bundle& bundle, Defaults& defaults, Clock& clock, Queue& mainQueue,
                                           Logger log) {
    PublicKey key{};
    // A key whose text does not parse as hex counts as no key.
    if (!bundle.text(updateFeedKey) || !parseHex(bundle.text(publicKeyKey).value_or(""), key))
        return nullptr;
    return std::make_unique<FeedUpdater>(bundle, key, defaults, clock, mainQueue, std::move(log));
}

FeedUpdater::FeedUpdater(Bundle bundle, PublicKey key, Defaults& defaults, Clock& clock, Queue& mainQueue, Logger log)
    : running_(std::move(bundle)), feedURL_(QString::fromStdString(running_.text(updateFeedKey).value_or(""))),
      key_(key), defaults_(defaults), clock_(clock), mainQueue_(mainQueue), log_(std::move(log)) {
    scheduleCheck(delayAfterLaunch);
}

FeedUpdater::~FeedUpdater() = default;

void FeedUpdater::checkForUpdates() {
    // A round under way is left as it is, even a silent one; the request is then dropped.
    if (!canCheckForUpdates())
        return;
    isWatched_ = true;
    dialog().showChecking();
    check();
}

Subscription FeedUpdater::onCanCheckChange(std::function<void()> handler) {
    return canCheckObservers_.add(std::move(handler));
}

bool FeedUpdater::automaticallyChecks() const {
    return defaults_.get<bool>(checksKey).value_or(true);
}

void FeedUpdater::setAutomaticallyChecks(bool checks) {
    defaults_.set(checksKey, checks);
}

bool FeedUpdater::automaticallyDownloads() const {
    return defaults_.get<bool>(downloadsKey).value_or(false);
}

void FeedUpdater::setAutomaticallyDownloads(bool downloads) {
    defaults_.set(downloadsKey, downloads);
}

// Each run plans the next, so the timer goes on whether or not a check was due. With a last check
// 23.5 hours ago this step passes, and the one an hour later, at 24.5, checks. Replacing
// nextCheck_ from within its own work is what the queue's timers allow for.
void FeedUpdater::scheduleCheck(Seconds delay) {
    nextCheck_ = mainQueue_.postAfter(delay, [this] {
        // A last check in the future means that the clock was set back.
        const Seconds sinceLastCheck =
            std::chrono::abs(clock_.now() - defaults_.get<Date>(lastCheckKey).value_or(distantPast));
        if (automaticallyChecks() && canCheckForUpdates() && sinceLastCheck >= checkInterval) {
            isWatched_ = false;
            check();
        }
        scheduleCheck(scheduleStep);
    });
}

void FeedUpdater::check() {
    // Before the assignment below, because enter() cancels whatever download_ holds.
    enter(Stage::checking);
    download_ =
        download(feedURL_, largestFeedBytes, {}, thenWithBytes([this](const QByteArray& feed) { consider(feed); }));
}

void FeedUpdater::consider(const QByteArray& feed) {
    // Set once a feed has arrived, even one that cannot be decoded, which is then tried again
    // after a day. A failed download does not get here, so the next hourly step tries again.
    defaults_.set(lastCheckKey, clock_.now());
    try {
        release_ = Release::fromFeed(feed.toStdString(), key_);
    } catch (const DecodingError& error) {
        fail(error.what());
        return;
    }

    // What is on disk may already be newer than what runs.
    const Bundle installed = loadBundle(running_.path);
    // Builds decide, not version texts. If build 40 runs, 42 is on disk and the feed names 42,
    // nothing is fetched and the user is told to reopen the app.
    if (release_.build <= buildNumber(installed)) {
        enter(Stage::idle);
        if (isWatched_ && buildNumber(installed) > buildNumber(running_))
            dialog().showInstalled(versionOf(installed));
        else if (isWatched_)
            dialog().showUpToDate(versionOf(installed));
    } else if (!isWatched_ && automaticallyDownloads()) {
        fetchPackage();
    } else {
        // From here on the user decides, so a scheduled round becomes a watched one; otherwise
        // closing the offer would not bring the stage back to idle.
        isWatched_ = true;
        enter(Stage::offering);
        dialog().showOffer(QString::fromStdString(release_.version), versionOf(installed));
    }
}

void FeedUpdater::fetchPackage() {
    enter(Stage::downloading);
    const auto showProgress = [this](qint64 receivedBytes) {
        if (isWatched_)
            dialog().showDownloading(static_cast<double>(receivedBytes) / static_cast<double>(release_.size));
    };
    showProgress(0);
    // The feed may name the package relative to its own address. The size it states is also the
    // limit, so a longer package fails.
    download_ = download(feedURL_.resolved(QString::fromStdString(release_.url)), release_.size, showProgress,
                         thenWithBytes([this](QByteArray package) { install(std::move(package)); }));
}

void FeedUpdater::install(QByteArray package) {
    enter(Stage::installing);
    if (isWatched_)
        dialog().showInstalling();

    const auto report = lifetime_.guarding([this](const std::optional<std::string>& failure) {
        // The worker's queue is dropped here on the main thread, not by the job that runs on it.
        installer_.reset();
        if (failure) {
            fail(QString::fromStdString(*failure));
            return;
        }
        log_.notice("Installed version " + release_.version);
        enter(Stage::idle);
        if (isWatched_)
            dialog().showInstalled(QString::fromStdString(release_.version));
    });
    installer_ = clock_.makeQueue("kelvra-updates");
    // The job has its own copies and does not use this object, which may be gone before it ends.
    // Only the main queue is held by reference and must outlive the job.
    installer_->post(
        [&mainQueue = mainQueue_, release = release_, bundle = running_.path, package = std::move(package), report] {
            std::optional<std::string> failure;
            try {
                installUpdate(release, std::string_view(package.constData(), package.size()), bundle);
            } catch (const std::exception& error) {
                // An exception must not leave the worker's job, so its text travels back instead;
                // no text means success.
                failure = error.what();
            }
            mainQueue.post(std::bind_front(report, failure));
        });
}

void FeedUpdater::fail(const QString& reason) {
    log_.error("Updating failed: " + reason.toStdString());
    enter(Stage::idle);
    if (isWatched_)
        dialog().showFailure(reason);
}

// Ends the download of the stage before. Observers hear only of a change between idle and busy:
// checking to downloading tells nobody, installing to idle does.
void FeedUpdater::enter(Stage stage) {
    const bool couldCheck = canCheckForUpdates();
    stage_ = stage;
    download_.cancel();
    if (canCheckForUpdates() != couldCheck)
        canCheckObservers_.notify();
}

// Made at first need, so rounds with nothing to say create no window. It is then kept and reused.
UpdateDialog& FeedUpdater::dialog() {
    if (!dialog_) {
        dialog_ = std::make_unique<UpdateDialog>();
        QObject::connect(dialog_.get(), &UpdateDialog::installRequested, [this] { fetchPackage(); });
        QObject::connect(dialog_.get(), &QDialog::rejected, [this] {
            // An installation cannot be called back, and a scheduled round is not the dialog's to cancel.
            if (isWatched_ && stage_ != Stage::installing)
                enter(Stage::idle);
        });
    }
    return *dialog_;
}

std::function<void(DownloadResult)> FeedUpdater::thenWithBytes(std::function<void(QByteArray)> next) {
    return [this, next = std::move(next)](DownloadResult result) {
        if (const auto* const failure = std::get_if<DownloadFailure>(&result))
            fail(failure->reason);
        else
            next(std::get<QByteArray>(std::move(result)));
    };
}

} // namespace kelvra
