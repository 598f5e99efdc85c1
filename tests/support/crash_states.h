// The states a power cut may leave on the disk, built from the engine's file calls
// (dbengine/dstable/dstable_filecalls.h): a test records a run, lays out each state in turn and checks
// what the engine makes of it. Header-only.
//
// The model: a file is an object, a folder's names point at objects. An object's writes and cuts since
// its last sync may reach the disk as any prefix of them, and a cut also ahead of the writes before it
// (the content it had at its last sync with only the cuts up to it); each object on its own. A folder's
// new names, renames and removals since its last folder sync may reach the disk as any prefix of them,
// each folder on its own; a file's sync does not make its name durable. A rename across folders is an
// entry of both and applies only when both have it.
#pragma once

#include "dbengine/dstable/dstable_filecalls.h"

#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One state a power cut may leave: every plain file under the root, by its path relative to the root
// ("database/operation.table"), with its bytes; `what` says which writes reached the disk.
struct TCrashState
{
    std::string what;
    std::map<std::string, std::vector<char>> files;
};

namespace crashstates
{

using Bytes = std::vector<char>;
using Files = std::map<std::string, Bytes>;
using Kind = dstable::TFileCall::TKind;

// A recorded call, its paths relative to the root ("" is the root folder itself).
struct TCall
{
    Kind kind = dstable::TFileCall::WRITE;
    std::string path;
    std::string target;
    int64_t offset = 0;
    Bytes data;
};

// "database/journal" -> "database", "journal" -> "".
inline std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

inline std::string FolderLabel(const std::string& folder)
{
    return folder.empty() ? "./" : folder + "/";
}

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The plain files under root, recursively (symbolic links are not followed).
inline Files ReadTree(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    Files files;
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return files;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (it->symlink_status().type() == fs::file_type::regular)
            files[it->path().lexically_relative(root).generic_string()] = ReadBytes(it->path());
    return files;
}

// A write or cut of a file since its last sync.
struct TContentCall
{
    bool cut = false;
    int64_t offset = 0;
    Bytes data;
};

inline void Apply(Bytes& content, const TContentCall& call)
{
    if (call.cut)
    {
        content.resize(size_t(call.offset));
        return;
    }
    const size_t end = size_t(call.offset) + call.data.size();
    if (content.size() < end)
        content.resize(end);
    std::copy(call.data.begin(), call.data.end(), content.begin() + call.offset);
}

struct TObject
{
    std::string name; // the last name it had, for `what`
    Bytes durable;
    std::vector<TContentCall> pending;
};

// A folder entry since the folder's last sync: `unlinked` loses its object, `linked` points at `object`.
// `at` is its place in the list of each folder it is still pending in.
struct TEntryCall
{
    std::string unlinked;
    std::string linked;
    int object = -1;
    std::vector<std::pair<std::string, size_t>> at;
};

// The engine's calls replayed on the files as they were when the record began.
class CModel
{
public:
    explicit CModel(const Files& snapshot)
    {
        for (const auto& [name, bytes] : snapshot)
        {
            const int object = NewObject(name);
            m_objects[size_t(object)].durable = bytes;
            m_durableNames[name] = object;
        }
        m_live = m_durableNames;
    }

    void Replay(const TCall& call)
    {
        switch (call.kind)
        {
            case dstable::TFileCall::WRITE:
            case dstable::TFileCall::TRUNCATE:
            {
                const int object = ObjectToChange(call.path);
                TContentCall change;
                change.cut = call.kind == dstable::TFileCall::TRUNCATE;
                change.offset = call.offset;
                change.data = call.data;
                m_objects[size_t(object)].pending.push_back(std::move(change));
                break;
            }
            case dstable::TFileCall::SYNC:
                if (const std::optional<int> object = ObjectOf(call.path))
                {
                    TObject& file = m_objects[size_t(*object)];
                    for (const TContentCall& change : file.pending)
                        Apply(file.durable, change);
                    file.pending.clear();
                }
                break;
            case dstable::TFileCall::CREATE:
                Create(call.path);
                break;
            case dstable::TFileCall::RENAME:
            {
                const auto from = m_live.find(call.path);
                if (from == m_live.end() || call.path == call.target)
                    break;
                const int object = from->second;
                m_live.erase(from);
                Unlink(call.target);
                m_live[call.target] = object;
                m_objects[size_t(object)].name = call.target;
                AddEntry(call.path, call.target, object);
                break;
            }
            case dstable::TFileCall::REMOVE:
                if (Unlink(call.path))
                    AddEntry(call.path, std::string(), -1);
                break;
            case dstable::TFileCall::SYNC_FOLDER:
            {
                std::vector<size_t>& list = m_folderPending[call.path];
                for (size_t index : list)
                {
                    TEntryCall& entry = m_entries[index];
                    entry.at.erase(std::remove_if(entry.at.begin(), entry.at.end(),
                                                  [&](const auto& place)
                                                  { return place.first == call.path; }),
                                   entry.at.end());
                    if (entry.at.empty())
                        Link(m_durableNames, entry);
                }
                list.clear();
                break;
            }
        }
    }

    // Every choice of one object or folder: what it may have on the disk.
    struct TAxis
    {
        int object = -1;    // an object's contents, or
        std::string folder; // a folder's entry prefixes
        std::vector<Bytes> contents;
        std::vector<std::string> labels;
        size_t all = 0; // the choice with every call on the disk
    };

    // The axes: every object with more than one content it may show, and every folder with pending
    // entries; objects no state can show get none.
    std::vector<TAxis> Axes() const
    {
        std::set<int> shown;
        for (const auto& [name, object] : m_durableNames)
            shown.insert(object);
        for (const TEntryCall& entry : m_entries)
            if (!entry.at.empty() && entry.object >= 0)
                shown.insert(entry.object);
        std::vector<TAxis> axes;
        for (int object : shown)
        {
            TAxis axis = ContentsOf(object);
            if (axis.contents.size() > 1)
                axes.push_back(std::move(axis));
        }
        for (const auto& [folder, list] : m_folderPending)
        {
            if (list.empty())
                continue;
            TAxis axis;
            axis.folder = folder;
            for (size_t count = 0; count <= list.size(); ++count)
                axis.labels.push_back("folder " + FolderLabel(folder) + ": " + std::to_string(count) +
                                      " of " + std::to_string(list.size()) + " entries");
            axis.all = list.size();
            axes.push_back(std::move(axis));
        }
        return axes;
    }

    // The names a choice of every axis leaves, each with its object and that object's choice (-1: the
    // object is no axis, its content with every call).
    std::map<std::string, std::pair<int, int>> Names(const std::vector<TAxis>& axes,
                                                     const std::vector<size_t>& choice) const
    {
        std::map<std::string, size_t> prefix;
        std::map<int, int> content;
        for (size_t i = 0; i < axes.size(); ++i)
            if (axes[i].object >= 0)
                content[axes[i].object] = int(choice[i]);
            else
                prefix[axes[i].folder] = choice[i];
        std::map<std::string, int> names = m_durableNames;
        for (const TEntryCall& entry : m_entries)
        {
            if (entry.at.empty())
                continue;
            const bool reached =
                std::all_of(entry.at.begin(), entry.at.end(),
                            [&](const auto& place)
                            {
                                const auto chosen = prefix.find(place.first);
                                return chosen != prefix.end() && place.second < chosen->second;
                            });
            if (reached)
                Link(names, entry);
        }
        std::map<std::string, std::pair<int, int>> result;
        for (const auto& [name, object] : names)
        {
            const auto chosen = content.find(object);
            result[name] = {object, chosen == content.end() ? -1 : chosen->second};
        }
        return result;
    }

    Bytes Content(const std::vector<TAxis>& axes, int object, int choice) const
    {
        if (choice >= 0)
            for (const TAxis& axis : axes)
                if (axis.object == object)
                    return axis.contents[size_t(choice)];
        Bytes content = m_objects[size_t(object)].durable;
        for (const TContentCall& change : m_objects[size_t(object)].pending)
            Apply(content, change);
        return content;
    }

private:
    int NewObject(const std::string& name)
    {
        m_objects.push_back(TObject{name, {}, {}});
        return int(m_objects.size() - 1);
    }

    // Takes the name from its object, if it has one.
    bool Unlink(const std::string& name)
    {
        const auto live = m_live.find(name);
        if (live == m_live.end())
            return false;
        m_unlinked[name] = live->second;
        m_live.erase(live);
        return true;
    }

    int Create(const std::string& path)
    {
        const int object = NewObject(path);
        Unlink(path);
        m_live[path] = object;
        AddEntry(std::string(), path, object);
        return object;
    }

    std::optional<int> ObjectOf(const std::string& path) const
    {
        auto live = m_live.find(path);
        if (live != m_live.end())
            return live->second;
        // A descriptor of a file that lost its name, as the system names it.
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() &&
            path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        {
            auto last = m_unlinked.find(path.substr(0, path.size() - deleted.size()));
            if (last != m_unlinked.end())
                return last->second;
        }
        return std::nullopt;
    }

    // A write or cut to a name that is not there creates it.
    int ObjectToChange(const std::string& path)
    {
        const std::optional<int> object = ObjectOf(path);
        return object ? *object : Create(path);
    }

    void AddEntry(const std::string& unlinked, const std::string& linked, int object)
    {
        TEntryCall entry;
        entry.unlinked = unlinked;
        entry.linked = linked;
        entry.object = object;
        std::set<std::string> folders;
        for (const std::string* name : {&unlinked, &linked})
            if (!name->empty())
                folders.insert(FolderOf(*name));
        for (const std::string& folder : folders)
        {
            std::vector<size_t>& list = m_folderPending[folder];
            entry.at.emplace_back(folder, list.size());
            list.push_back(m_entries.size());
        }
        m_entries.push_back(std::move(entry));
    }

    static void Link(std::map<std::string, int>& names, const TEntryCall& entry)
    {
        if (!entry.unlinked.empty())
            names.erase(entry.unlinked);
        if (!entry.linked.empty())
            names[entry.linked] = entry.object;
    }

    // The contents an object may show: each prefix of its pending calls, then each pending cut alone
    // with the cuts before it; equal contents once.
    TAxis ContentsOf(int object) const
    {
        const TObject& file = m_objects[size_t(object)];
        TAxis axis;
        axis.object = object;
        const std::string count = std::to_string(file.pending.size());
        auto add = [&](const Bytes& content, const std::string& label)
        {
            const auto same = std::find(axis.contents.begin(), axis.contents.end(), content);
            if (same != axis.contents.end())
                return size_t(same - axis.contents.begin());
            axis.contents.push_back(content);
            axis.labels.push_back(file.name + ": " + label);
            return axis.contents.size() - 1;
        };
        Bytes content = file.durable;
        add(content, "0 of " + count + " calls");
        for (size_t i = 0; i < file.pending.size(); ++i)
        {
            Apply(content, file.pending[i]);
            axis.all = add(content, std::to_string(i + 1) + " of " + count + " calls");
        }
        for (size_t j = 0; j < file.pending.size(); ++j)
        {
            if (!file.pending[j].cut)
                continue;
            Bytes cut = file.durable;
            for (size_t i = 0; i <= j; ++i)
                if (file.pending[i].cut)
                    Apply(cut, file.pending[i]);
            add(cut, "the cuts of " + std::to_string(j + 1) + " of " + count + " calls, no writes");
        }
        return axis;
    }

    std::vector<TObject> m_objects;
    std::map<std::string, int> m_durableNames;
    std::map<std::string, int> m_live;
    std::map<std::string, int> m_unlinked; // the object that last lost each name
    std::vector<TEntryCall> m_entries;
    std::map<std::string, std::vector<size_t>> m_folderPending;
};

// Collects distinct states up to a cap: first by the choice they stand for, then by their files.
class CStateSet
{
public:
    CStateSet(const CModel& model, const std::vector<CModel::TAxis>& axes, size_t cap)
        : m_model(model), m_axes(axes), m_cap(cap), m_distinct(Less{&m_states})
    {
    }

    bool Full() const { return m_states.size() >= m_cap; }

    void Add(const std::vector<size_t>& choice)
    {
        if (Full())
            return;
        auto names = m_model.Names(m_axes, choice);
        if (!m_seen.insert(names).second)
            return;
        TCrashState state;
        for (size_t i = 0; i < m_axes.size(); ++i)
            state.what += (i ? "; " : "") + m_axes[i].labels[choice[i]];
        if (state.what.empty())
            state.what = "everything";
        for (const auto& [name, object] : names)
            state.files[name] = m_model.Content(m_axes, object.first, object.second);
        m_states.push_back(std::move(state));
        if (!m_distinct.insert(m_states.size() - 1).second)
            m_states.pop_back();
    }

    std::vector<TCrashState> Take() { return std::move(m_states); }

private:
    struct Less
    {
        const std::vector<TCrashState>* states;
        bool operator()(size_t a, size_t b) const { return (*states)[a].files < (*states)[b].files; }
    };

    const CModel& m_model;
    const std::vector<CModel::TAxis>& m_axes;
    size_t m_cap;
    std::vector<TCrashState> m_states;
    std::set<std::map<std::string, std::pair<int, int>>> m_seen;
    std::set<size_t, Less> m_distinct;
};

} // namespace crashstates

// Records the engine's file calls under `root` (absolute, ending with '/') while it lives; the plain files
// under root (recursively) as they are when it is made count as on the disk.
class CCrashRecorder
{
public:
    explicit CCrashRecorder(const wxString& root)
    {
        namespace fs = std::filesystem;
        const fs::path given = fs::path(std::string(root.utf8_str())).lexically_normal();
        m_roots.push_back(Trimmed(given.generic_string()));
        std::error_code ec;
        const fs::path canonical = fs::weakly_canonical(given, ec);
        if (!ec && Trimmed(canonical.generic_string()) != m_roots.front())
            m_roots.push_back(Trimmed(canonical.generic_string()));
        m_snapshot = crashstates::ReadTree(given);
        dstable::SetFileCallRecorderForTesting([this](const dstable::TFileCall& call) { Record(call); });
    }
    ~CCrashRecorder() { dstable::SetFileCallRecorderForTesting(dstable::TFileCallRecorder()); }
    CCrashRecorder(const CCrashRecorder&) = delete;
    CCrashRecorder& operator=(const CCrashRecorder&) = delete;

    // Calls recorded so far (under root only).
    size_t CallCount() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls.size();
    }

    // Every distinct state a power cut right after the first `calls` recorded calls may leave, deduplicated
    // by content; at most `cap` states (when the full product is larger: each file's and folder's choices
    // varied one at a time with the others at none and at all, plus a fixed-seed sample up to the cap).
    std::vector<TCrashState> States(size_t calls = SIZE_MAX, size_t cap = 2048) const
    {
        const crashstates::CModel model = Replayed(calls);
        const std::vector<crashstates::CModel::TAxis> axes = model.Axes();
        crashstates::CStateSet states(model, axes, cap);
        size_t product = 1;
        bool tooMany = false;
        for (const auto& axis : axes)
        {
            tooMany = tooMany || product > cap / axis.labels.size();
            product = tooMany ? product : product * axis.labels.size();
        }
        std::vector<size_t> choice(axes.size(), 0);
        if (!tooMany)
        {
            for (;;)
            {
                states.Add(choice);
                size_t i = 0;
                while (i < axes.size() && ++choice[i] == axes[i].labels.size())
                    choice[i++] = 0;
                if (i == axes.size())
                    break;
            }
            return states.Take();
        }
        std::vector<size_t> none(axes.size(), 0), all(axes.size());
        for (size_t i = 0; i < axes.size(); ++i)
            all[i] = axes[i].all;
        states.Add(none);
        states.Add(all);
        for (size_t i = 0; i < axes.size(); ++i)
            for (const std::vector<size_t>* base : {&none, &all})
                for (size_t one = 0; one < axes[i].labels.size(); ++one)
                {
                    choice = *base;
                    choice[i] = one;
                    states.Add(choice);
                }
        std::mt19937_64 random(20240607);
        for (size_t tries = 0; tries / 16 < cap && !states.Full(); ++tries)
        {
            for (size_t i = 0; i < axes.size(); ++i)
                choice[i] = size_t(random() % axes[i].labels.size());
            states.Add(choice);
        }
        return states.Take();
    }

    // The state with every recorded call on the disk (what a clean run leaves).
    TCrashState Everything() const
    {
        const crashstates::CModel model = Replayed(SIZE_MAX);
        const std::vector<crashstates::CModel::TAxis> axes = model.Axes();
        std::vector<size_t> all(axes.size());
        for (size_t i = 0; i < axes.size(); ++i)
            all[i] = axes[i].all;
        TCrashState state;
        state.what = "everything";
        for (const auto& [name, object] : model.Names(axes, all))
            state.files[name] = model.Content(axes, object.first, object.second);
        return state;
    }

private:
    static std::string Trimmed(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    // The path relative to the root ("" for the root itself), or none when it is not under it.
    std::optional<std::string> Relative(const std::string& path) const
    {
        const std::string normal = Trimmed(std::filesystem::path(path).lexically_normal().generic_string());
        for (const std::string& root : m_roots)
        {
            if (normal == root)
                return std::string();
            const std::string prefix = root == "/" ? root : root + "/";
            if (normal.compare(0, prefix.size(), prefix) == 0)
                return normal.substr(prefix.size());
        }
        return std::nullopt;
    }

    void Record(const dstable::TFileCall& call)
    {
        const std::optional<std::string> path = Relative(call.path);
        if (!path)
            return;
        crashstates::TCall recorded;
        recorded.kind = call.kind;
        recorded.path = *path;
        recorded.offset = call.offset;
        recorded.data.assign(call.data.begin(), call.data.end());
        if (call.kind == dstable::TFileCall::RENAME)
        {
            const std::optional<std::string> target = Relative(call.target);
            if (!target)
                return;
            recorded.target = *target;
        }
        if (call.kind == dstable::TFileCall::SYNC_FOLDER)
        {
            std::error_code ec;
            if (!std::filesystem::is_directory(call.path, ec))
                recorded.path = crashstates::FolderOf(*path);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(recorded));
    }

    crashstates::CModel Replayed(size_t calls) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        crashstates::CModel model(m_snapshot);
        for (size_t i = 0; i < std::min(calls, m_calls.size()); ++i)
            model.Replay(m_calls[i]);
        return model;
    }

    std::vector<std::string> m_roots; // as given and as the system names it, without the trailing '/'
    crashstates::Files m_snapshot;
    mutable std::mutex m_mutex;
    std::vector<crashstates::TCall> m_calls;
};

// Removes the plain files under root (recursively, keeping folders) and writes the state's files there.
inline void LayOut(const TCrashState& state, const wxString& root)
{
    namespace fs = std::filesystem;
    const fs::path base(std::string(root.utf8_str()));
    std::vector<fs::path> old;
    for (fs::recursive_directory_iterator it(base), end; it != end; ++it)
        if (it->symlink_status().type() == fs::file_type::regular)
            old.push_back(it->path());
    for (const fs::path& path : old)
        fs::remove(path);
    for (const auto& [name, bytes] : state.files)
    {
        const fs::path path = base / name;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
    }
}
