#pragma once
// Development log: fixed lines for the developer; they never change what the game does.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, empty when none
};

// Sinks receive every line as it is written. The console sink is installed by the app;
// tests add a capturing sink.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text, const GameObject* context = nullptr);
    static void warning(std::string_view text, const GameObject* context = nullptr);
    static void error(std::string_view text, const GameObject* context = nullptr);
    static void write(LogLevel level, std::string_view text, const GameObject* context = nullptr);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void clearSinks();

    // Prints "log: ", "warning: " or "error: " followed by the text to stdout / stderr.
    static Sink consoleSink();
    static const char* prefix(LogLevel level);
};

// Captures lines while alive (for tests and the scenario runner).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace pw
