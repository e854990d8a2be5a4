#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Logger.h"
#include "platform/Updater.h"
#include "platform/common/updates/Release.h"
#include "platform/desktop/updates/Download.h"
#include "support/Lifetime.h"
#include "support/Observers.h"

namespace kelvra {

class UpdateDialog;

/// Updates the bundle from the feed that its information names. The new version runs from the next launch on.
class FeedUpdater final : public Updater {
public:
    /// The entry of the bundle's information that holds the public key of its updates.
    static constexpr std::string_view publicKeyKey = "KelvraUpdatePublicKey";
    static constexpr Seconds checkInterval = 24h;

    /// Null unless the bundle names both a feed and a public key.
    [[nodiscard]] static std::unique_ptr<Updater> make(const Bundle& bundle, Defaults& defaults, Clock& clock,
                                                       Queue& mainQueue, Logger log);

    FeedUpdater(Bundle bundle, PublicKey key, Defaults& defaults, Clock& clock, Queue& mainQueue, Logger log);
    ~FeedUpdater() override;

    void checkForUpdates() override;
    [[nodiscard]] bool canCheckForUpdates() const override { return stage_ == Stage::idle; }
    Subscription onCanCheckChange(std::function<void()> handler) override;

    [[nodiscard]] bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool checks) override;
    [[nodiscard]] bool automaticallyDownloads() const override;
    void setAutomaticallyDownloads(bool downloads) override;

private:
    enum class Stage { idle, checking, offering, downloading, installing };

    void scheduleCheck(Seconds delay);
    void check();
    void consider(const QByteArray& feed);
    void fetchPackage();
    void install(QByteArray package);
    void fail(const QString& reason);
    void enter(Stage stage);
    UpdateDialog& dialog();
    /// Passes a download's bytes on, or fails.
    [[nodiscard]] std::function<void(DownloadResult)> thenWithBytes(std::function<void(QByteArray)> next);

    const Bundle running_;
    const QUrl feedURL_;
    const PublicKey key_;
    Defaults& defaults_;
    Clock& clock_;
    Queue& mainQueue_;
    Logger log_;

    Stage stage_ = Stage::idle;
    /// Whether the user follows this round in the dialog. Scheduled rounds only speak up to offer an update.
    bool isWatched_ = false;
    Release release_;
    Observers<> canCheckObservers_;
    std::unique_ptr<UpdateDialog> dialog_;
    Subscription nextCheck_;
    Subscription download_;
    std::unique_ptr<WorkerQueue> installer_;
    Lifetime lifetime_;
};

} // namespace kelvra
