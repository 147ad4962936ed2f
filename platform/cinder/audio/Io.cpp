// The decoder registry. The built-in decoders register on first use, since a static library drops
// translation units that nothing references.
#include "audio/Io.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "audio/SourceFileMp3.h"
#include "audio/SourceFileWav.h"

namespace cinder::audio {

namespace {

struct Entry {
    int32_t priority;
    IoRegistrar::SourceCreateFunc func;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::vector<Entry>> byExtension;
    std::vector<Entry> generic;

    Registry() {
        // MP3 stands where the platform's media decoder stood, before the WAV reader.
        add(byExtension["mp3"], {2, SourceFileMp3::createRef});
        add(generic, {2, SourceFileMp3::createRef});
        add(byExtension["wav"], {3, SourceFileWav::createRef});
        add(generic, {3, SourceFileWav::createRef});
    }

    static void add(std::vector<Entry>& list, Entry entry) {
        // Stable among equal priorities: the earlier registration is tried first.
        auto at = std::upper_bound(list.begin(), list.end(), entry.priority,
                                   [](int32_t priority, const Entry& e) { return priority < e.priority; });
        list.insert(at, std::move(entry));
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

SourceRef tryEach(const std::vector<Entry>& entries, const DataSourceRef& dataSource) {
    for (const Entry& entry : entries) {
        try {
            if (SourceRef source = entry.func(dataSource))
                return source;
        } catch (const IoExceptionFailedLoad&) {
            // Not this decoder's format: the next one may take it.
        }
    }
    return nullptr;
}

} // namespace

void IoRegistrar::registerSourceType(const std::string& extension, SourceCreateFunc func, int32_t priority) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Registry::add(r.byExtension[lowerCase(extension)], {priority, std::move(func)});
}

void IoRegistrar::registerSourceGeneric(SourceCreateFunc func, int32_t priority) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Registry::add(r.generic, {priority, std::move(func)});
}

SourceRef IoRegistrar::createSource(DataSourceRef dataSource, std::string extension) {
    if (!dataSource)
        return nullptr;
    Registry& r = registry();
    std::vector<Entry> byExtension, generic;
    {
        // Decoders run outside the lock: opening a large stream takes a while.
        std::lock_guard lock(r.mutex);
        if (!extension.empty()) {
            auto found = r.byExtension.find(lowerCase(extension));
            if (found != r.byExtension.end())
                byExtension = found->second;
        }
        generic = r.generic;
    }
    if (SourceRef source = tryEach(byExtension, dataSource))
        return source;
    return tryEach(generic, dataSource);
}

SourceRef load(DataSourceRef dataSource, std::string extension) {
    if (extension.empty() && dataSource) {
        const std::string& hint = dataSource->getFilePathHint();
        const std::size_t dot = hint.find_last_of('.');
        const std::size_t slash = hint.find_last_of("/\\");
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            extension = hint.substr(dot + 1);
    }
    return IoRegistrar::createSource(std::move(dataSource), std::move(extension));
}

} // namespace cinder::audio
