#pragma once
// A rider riding about a level of the real game, as a player would: the
// whole game in-process and headless (virtual clock, 60 frames a second),
// driven through the console. He reads the objective and mounts; then each
// second he looks at `animals` and pushes the stick for a second: seven
// times in ten at a gallop toward the nearest live animal, otherwise any way
// at any pace (a seeded draw of his own, so the game's random draws are what
// they always are). Every look checks the animals in flight ("flee",
// playing "Run"): a standing flight is one that found the animal within
// 0.1 m (over the ground) of where a look in flight found it one or more
// seconds before.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/console/Console.h"

namespace sr::test {

struct FlightFigures {
    int fleeSeconds = 0;           ///< looks at an animal in flight
    int standingFleeSeconds = 0;   ///< of those, looks within 0.1 m of where the flight stood a second before
    int longestStandingFlight = 0; ///< seconds, the most in a row within 0.1 m of one spot, any animal
    std::string longestStander;    ///< the animal that stood that long
    std::string error;             ///< empty when the ride went as planned

    double standingShare() const { return fleeSeconds ? double(standingFleeSeconds) / fleeSeconds : 0.0; }
};

class RideAbout {
public:
    RideAbout(int level, std::uint64_t seed, bool hunter) : level_(level), seed_(seed), hunter_(hunter) {}

    FlightFigures ride(int seconds) {
        const auto dir = std::filesystem::temp_directory_path() /
                         fmt::format("sr-ride-{}-{}-{}-{}", ::getpid(), level_, seed_, hunter_ ? "h" : "c");
        std::filesystem::remove_all(dir);
        {
            app::Options options;
            options.headless = true;
            options.seed = seed_;
            options.dataDir = dir;
            game_ = app::Game::start(options);
            if (!game_) {
                figures_.error = "the game did not start";
            } else if (toTheHunt()) {
                for (int s = 0; s < seconds && figures_.error.empty(); ++s) lookAndRide();
            }
            game_.reset();
        }
        std::filesystem::remove_all(dir);
        return figures_;
    }

private:
    struct Seen {
        glm::vec2 spot{0.0f};   ///< where its flight was first seen standing
        int standing = 0;       ///< seconds it has stood there in flight
        bool fleeing = false;
    };

    int level_;
    std::uint64_t seed_;
    bool hunter_;
    std::unique_ptr<app::Game> game_;
    FlightFigures figures_;
    std::vector<Seen> seen_;   // by the animals' order in `animals` (spawn order)
    std::mt19937 stick_{12345u};
    glm::vec2 riderAt_{0.0f};
    float riderHeading_ = 0.0f;   // degrees, 0 = +Z, 90 = +X

    nlohmann::json send(const std::string& line) {
        auto reply = game_->console().handleLine(line);
        game_->engine().flushDeferred();
        if (!reply || reply->rfind("ok ", 0) != 0) {
            if (figures_.error.empty()) figures_.error = line + " -> " + reply.value_or("(none)");
            return nullptr;
        }
        return nlohmann::json::parse(reply->substr(3), nullptr, false);
    }

    bool toTheHunt() {
        const std::string mode = hunter_ ? "hunter" : "classic";
        for (const std::string& line :
             {std::string("prefs set-int UNLOCK_LEVELS 41"), "options set game.mode " + mode, std::string("press Play"),
              std::string("wait-scene HourseSelection 5.2"), std::string("press Click_Play"),
              std::string("wait-scene LevelSelection 5.2"), std::string("frames 1"),
              fmt::format("press Click_Level {}", level_), std::string("wait-scene GamePlay 5.2"),
              std::string("frames 1"), std::string("press Click_ObjectiveOK"), std::string("mount")})
            send(line);
        return figures_.error.empty();
    }

    void lookAndRide() {
        const nlohmann::json animals = send("animals");
        if (!animals.is_array()) return;
        seen_.resize(std::max(seen_.size(), animals.size()));
        const nlohmann::json* nearest = nullptr;
        float nearestDistance = 1e30f;
        for (std::size_t i = 0; i < animals.size(); ++i) {
            const nlohmann::json& a = animals[i];
            const glm::vec2 at(a["pos"][0].get<float>(), a["pos"][2].get<float>());
            const std::string state = a["state"].get<std::string>();
            look(seen_[i], at, state == "flee", a["name"].get<std::string>());
            if (state == "dead") continue;
            const float d = glm::distance(at, riderAt_);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = &a;
            }
        }
        float x = std::uniform_real_distribution<float>(-1.0f, 1.0f)(stick_);
        float z = std::array<float, 3>{0.3f, 0.6f, 1.0f}[std::uniform_int_distribution<int>(0, 2)(stick_)];
        if (nearest && std::uniform_real_distribution<float>(0.0f, 1.0f)(stick_) < 0.7f) {
            const glm::vec2 to((*nearest)["pos"][0].get<float>() - riderAt_.x,
                               (*nearest)["pos"][2].get<float>() - riderAt_.y);
            const float bearing = glm::degrees(std::atan2(to.x, to.y));
            const float turn = std::fmod(bearing - riderHeading_ + 540.0f, 360.0f) - 180.0f;
            x = std::clamp(turn / 45.0f, -1.0f, 1.0f);
            z = 1.0f;
        }
        const nlohmann::json rode = send(fmt::format("ride {:.3f} {:.3f} 1", x, z));
        if (!rode.is_object()) return;
        riderAt_ = {rode["pos"][0].get<float>(), rode["pos"][2].get<float>()};
        if (rode.contains("heading")) riderHeading_ = rode["heading"].get<float>();
    }

    void look(Seen& s, const glm::vec2& at, bool fleeing, const std::string& name) {
        constexpr float kStandingMetres = 0.1f;
        if (fleeing) ++figures_.fleeSeconds;
        const bool standing = fleeing && s.fleeing && glm::distance(at, s.spot) < kStandingMetres;
        if (standing) {
            ++figures_.standingFleeSeconds;
            ++s.standing;
        } else {
            s.spot = at;
            s.standing = 0;
        }
        s.fleeing = fleeing;
        if (s.standing > figures_.longestStandingFlight) {
            figures_.longestStandingFlight = s.standing;
            figures_.longestStander = name;
        }
    }
};

}  // namespace sr::test
