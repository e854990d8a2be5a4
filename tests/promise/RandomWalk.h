#pragma once

#include "tests/harness/Dice.h"
#include "tests/promise/Referee.h"

namespace kelvra {

/// Does to the app, its helper and their Mac whatever a user, the weather or bad luck might, as a seed decides.
class RandomWalk final {
public:
    RandomWalk(SimulatedModel model, std::uint64_t seed);

    /// Stops at the first broken rule, and then says which one and what led there.
    [[nodiscard]] std::optional<std::string> run(int steps);
    [[nodiscard]] const Referee& referee() const { return referee_; }

private:
    /// A step, like each of its kinds below, says what it did.
    std::string takeStep();

    std::string wait();
    std::string changeHeat();
    std::string changeFault();
    std::string changeReadableFans();
    std::string changeSleep();
    std::string changePower();
    std::string setClock();

    std::string changeMode();
    std::string editCooling();
    std::string changeOtherPreferences();
    std::string useApp();
    std::string endApp();

    std::string dropConnections();
    std::string changeHang();
    std::string killHelper();
    std::string changeOtherClient();
    std::string putThingsRight();

    std::string set(const std::string& assignment);
    void launch();
    void pass(Seconds duration);

    Dice dice_;
    Stage stage_;
    TestApp& app_ = stage_.app;
    Referee referee_{stage_};
    std::optional<std::string> brokenRule_;
};

} // namespace kelvra
