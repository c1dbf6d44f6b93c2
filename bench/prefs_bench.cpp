// Cost of the preference store's end-of-frame commit, on a real file in the temp folder.
#include <benchmark/benchmark.h>

#include "platform/prefs/PrefStore.h"

namespace {

// One changed key per frame: WAL with synchronous=NORMAL.
void BM_PrefsCommitOneRow(benchmark::State& state) {
    auto store = pw::PrefStore::openTemporary();
    int32_t value = 0;
    for (auto _ : state) {
        store->setInt("coins", ++value);
        if (!store->commit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}
BENCHMARK(BM_PrefsCommitOneRow);

// The same row through save(): a full sync per call.
void BM_PrefsSaveOneRow(benchmark::State& state) {
    auto store = pw::PrefStore::openTemporary();
    int32_t value = 0;
    for (auto _ : state) {
        store->setInt("coins", ++value);
        if (!store->save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_PrefsSaveOneRow);

// Most frames: the game writes values it already holds, and the commit has nothing to do.
void BM_PrefsUnchangedFrame(benchmark::State& state) {
    auto store = pw::PrefStore::openTemporary();
    store->setInt("coins", 5);
    store->commit();
    for (auto _ : state) {
        store->setInt("coins", 5);
        benchmark::DoNotOptimize(store->commit());
    }
}
BENCHMARK(BM_PrefsUnchangedFrame);

}  // namespace

BENCHMARK_MAIN();
