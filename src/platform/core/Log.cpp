/*
 * Hands each log line to every registered sink, in the order the sinks were added. The sinks sit
 * in one process-wide table guarded by a mutex, and the id from addSink is the key for taking one
 * out again. LogCapture is built on the same pair of calls: it registers a sink for as long as it
 * lives.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/core/GameObject.h"

namespace pw {
namespace {

struct Sinks {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
};

Sinks& sinks() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static Sinks s;
    return s;
}

}  // namespace

void Log::info(std::string_view text, const GameObject* context) { write(LogLevel::Info, text, context); }
void Log::warning(std::string_view text, const GameObject* context) { write(LogLevel::Warning, text, context); }
void Log::error(std::string_view text, const GameObject* context) { write(LogLevel::Error, text, context); }

void Log::write(LogLevel level, std::string_view text, const GameObject* context) {
    LogLine line{level, std::string(text), context ? context->name() : std::string()};
    // Sinks run on a copy, outside the lock, so a sink may itself log or remove a sink without
    // deadlocking. A sink removed meanwhile can still receive the line in progress.
    std::map<int, Sink> copy;
    {
        std::lock_guard lock(sinks().mutex);
        copy = sinks().sinks;
    }
    for (auto& [id, sink] : copy) sink(line);
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(sinks().mutex);
    int id = sinks().next++;
    sinks().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(sinks().mutex);
    sinks().sinks.erase(id);
}

void Log::clearSinks() {
    std::lock_guard lock(sinks().mutex);
    sinks().sinks.clear();
}

const char* Log::prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "log: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "log: ";
}

Log::Sink Log::consoleSink() {
    return [](const LogLine& line) {
        std::FILE* out = line.level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%s\n", prefix(line.level), line.text.c_str());
        std::fflush(out);
    };
}

LogCapture::LogCapture() : id_(Log::addSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::removeSink(id_); }

// Compares whole texts, so part of a line does not match.
bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

}  // namespace pw
