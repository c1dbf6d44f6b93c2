/*
 * Turns the hooks a component receives into lines such as "r.Awake", which tests compare as a
 * whole list for order or count by text. Recorders may share one journal and are told apart by id.
 * The journal is pointed to and not owned, so it must outlive them, teardown included.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace pw::test {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    int count(const std::string& s) const {
        int n = 0;
        // The comparison adds 1 for a line equal as a whole, id included.
        for (const auto& l : lines) n += l == s;
        return n;
    }
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string id = "r";
    int32_t calls = 0;

    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void Start() override { log("Start"); }
    void FixedUpdate() override { log("FixedUpdate"); }
    void Update() override { log("Update"); }
    void LateUpdate() override { log("LateUpdate"); }
    void OnGUI() override { log("OnGUI"); }
    void OnDisable() override { log("OnDisable"); }
    void OnDestroy() override { log("OnDestroy"); }
    void OnApplicationPause(bool p) override { log(p ? "Pause" : "Resume"); }

    void Ping() {
        ++calls;
        log("Ping");
    }
    void Add(int32_t n) { calls += n; }

    void log(const std::string& hook) {
        if (journal) journal->add(id + "." + hook);
    }
};

}  // namespace pw::test
