#include "LoadDesk.h"
#include "LoadRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <exception>

// Fifty desks print at once into one shared register on the private
// PostgreSQL server of scripts/with-private-postgres, each a process of its
// own (this program, started again as a desk) with its own settings folder,
// journal and connection: two hundred receipts each, the register's part of
// every print as the print service does it. Neighbouring desks race for the
// numbers of one stretch, so that two claims on one number meet on the
// server. Each repetition is one such run on a database of its own; its time
// runs from the desks' start to the server holding every row of their
// journals.

namespace {

constexpr int desks = 50;

void fiftyDesksPrintAtOnce(benchmark::State &state)
{
    const QString uri = qEnvironmentVariable("KESTRANO_TEST_REGISTER");
    if (uri.isEmpty()) {
        state.SkipWithError("no private PostgreSQL server: run through "
                            "scripts/with-private-postgres");
        return;
    }
    for (auto _ : state) {
        try {
            const LoadFigures run =
                runDesksAtOnce(QCoreApplication::applicationFilePath(), uri, desks);
            state.SetIterationTime(run.wholeMs / 1000.0);
            state.counters["desks"] = run.desks;
            state.counters["printed"] = double(run.printed);
            state.counters["claims"] = double(run.claimNanoseconds.size());
            state.counters["granted"] = double(run.granted);
            state.counters["taken"] = double(run.taken);
            state.counters["unavailable"] = double(run.unavailable);
            state.counters["second_uses"] = double(run.secondUses);
            state.counters["claim_median_ms"] = run.claimMs(0.5);
            state.counters["claim_p99_ms"] = run.claimMs(0.99);
            state.counters["claim_max_ms"] = run.claimMs(1.0);
            state.counters["printing_ms"] = run.printingMs;
            state.counters["on_server_ms"] = run.onServerMs;
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            return;
        }
    }
}
BENCHMARK(fiftyDesksPrintAtOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--desk") == 0)
        return LoadDesk::run(QCoreApplication::arguments().mid(2));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
