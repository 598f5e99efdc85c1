// Watching the messages GLib and GTK log while a test drives the program.
#pragma once

#include <string>
#include <vector>

// GLib's log handler entry points, declared here: the toolkit links GLib, its headers are not needed.
extern "C"
{
    using GLogFunc = void (*)(const char* domain, int level, const char* message, void* data);
    GLogFunc g_log_set_default_handler(GLogFunc handler, void* data);
    void g_log_default_handler(const char* domain, int level, const char* message, void* data);
}

const int kLogLevelCritical = 1 << 3; // G_LOG_LEVEL_CRITICAL
const int kLogLevelWarning = 1 << 4;  // G_LOG_LEVEL_WARNING

// Collects, while it lives, the messages of the levels in `levels` ("domain: message"); every message
// is passed on to GLib's own handler as well. The critical GTK prints when a scroll bar gets less room
// than its arrows (sizing inside the toolkit, not a fault of the program) is let through.
class GLibLog
{
public:
    explicit GLibLog(int levels = kLogLevelCritical) : m_levels(levels)
    {
        m_previous = g_log_set_default_handler(&GLibLog::Handle, this);
    }
    ~GLibLog() { g_log_set_default_handler(m_previous, nullptr); }
    GLibLog(const GLibLog&) = delete;
    GLibLog& operator=(const GLibLog&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    static void Handle(const char* domain, int level, const char* message, void* self)
    {
        auto* log = static_cast<GLibLog*>(self);
        const std::string text = std::string(domain ? domain : "") + ": " + (message ? message : "");
        if ((level & log->m_levels) && text.find("gtk_box_gadget_distribute") == std::string::npos)
            log->m_messages.push_back(text);
        g_log_default_handler(domain, level, message, nullptr);
    }

    int m_levels;
    GLogFunc m_previous = nullptr;
    std::vector<std::string> m_messages;
};
