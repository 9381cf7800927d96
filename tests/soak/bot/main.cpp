// soak_bot: plays N hunts of Savanna Rider through its console with a seed
// and checks the game stays well: every reply well-formed, no crash or hang,
// no sanitizer report, the store matching the bot's own account, and (with
// --max-rss-growth-kb) the resident set flat from the warm-up hunt to the last.
//
//   soak_bot [--hunts N] [--seed S] [--game PATH] [--data-dir DIR]
//            [--max-rss-growth-kb K] [--warmup-hunts W] [--verbose]
// Exit 0 when every check held, 1 otherwise (the findings on stderr).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "bot/SoakBot.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: soak_bot [--hunts N] [--seed S] [--game PATH] [--data-dir DIR] "
                 "[--max-rss-growth-kb K] [--warmup-hunts W] [--verbose]\n");
}

}  // namespace

int main(int argc, char** argv) {
    sr::proof::BotOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (flag == "--hunts") options.hunts = std::atoi(next());
        else if (flag == "--seed") options.seed = std::strtoull(next(), nullptr, 10);
        else if (flag == "--game") options.binary = next();
        else if (flag == "--data-dir") options.dataDir = next();
        else if (flag == "--max-rss-growth-kb") options.maxRssGrowthKb = std::atol(next());
        else if (flag == "--warmup-hunts") options.warmupHunts = std::atoi(next());
        else if (flag == "--verbose") options.verbose = true;
        else {
            usage();
            return 2;
        }
    }
    if (options.hunts < 1) {
        usage();
        return 2;
    }
    sr::proof::SoakBot bot(options);
    sr::proof::BotReport report = bot.run();
    std::cout << "soak: seed " << options.seed << ": " << report.summary() << "\n";
    for (auto& f : report.failures) std::cerr << "soak: FAILED " << f << "\n";
    return report.ok() ? 0 : 1;
}
