// TDSTransaction: the open transaction of a thread, the journal's form, the commit and the recovery.
#include "dbengine/dstable/dstable_transaction.h"

#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/dstable/dstable_filecalls.h"
#include "dbengine/dstable/dstable_format.h"
#include "dbengine/dstable/dstable_image.h"
#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/dstable/dstable_stream.h"
#include "dbengine/dstable/dstable_writeturn.h"

#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace dstable;

const char* const TDSTransaction::kJournalName = "tables.journal";

namespace
{
const unsigned char kJournalMagic[8] = {'D', 'S', 'J', 'O', 'U', 'R', 'N', 0};
const size_t kJournalHeader = 32;
const int64_t kMaxJournalBytes = int64_t(1) << 40;

struct TOpen
{
    wxString folder;
    std::vector<std::unique_ptr<TFileImage>> images;
    std::vector<std::function<void()>> undo;
    bool doomed = false;
};

thread_local TOpen* t_Open = nullptr;

uint64_t Checksum(const unsigned char* data, size_t count)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// The table files' little-endian numbers (dstable_format.h), appended.
void PutU64(std::vector<unsigned char>& out, uint64_t value)
{
    unsigned char bytes[8];
    PutI64(bytes, int64_t(value));
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void PutU32(std::vector<unsigned char>& out, uint32_t value)
{
    unsigned char bytes[4];
    dstable::PutU32(bytes, value);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

uint64_t GetU64(const unsigned char* p)
{
    return uint64_t(GetI64(p));
}

// Reads the journal's body from front to back; every read fails past its end.
class CBodyReader
{
public:
    CBodyReader(const unsigned char* data, size_t size) : m_At(data), m_End(data + size) {}
    bool Take(size_t count, const unsigned char** out)
    {
        if (size_t(m_End - m_At) < count)
            return false;
        *out = m_At;
        m_At += count;
        return true;
    }
    bool U64(uint64_t* value)
    {
        const unsigned char* p;
        return Take(8, &p) && ((*value = GetU64(p)), true);
    }
    bool U32(uint32_t* value)
    {
        const unsigned char* p;
        return Take(4, &p) && ((*value = GetU32(p)), true);
    }
    bool AtEnd() const { return m_At == m_End; }

private:
    const unsigned char* m_At;
    const unsigned char* m_End;
};

using TRenames = std::vector<std::pair<wxString, wxString>>;

// What one journal holds: the changes of files, or renames in the folder.
struct TJournal
{
    std::vector<TFileChanges> files;
    TRenames renames;
};

const unsigned char kFileRecord = 'F';
const unsigned char kRenameRecord = 'R';

void PutName(std::vector<unsigned char>& out, const wxString& name)
{
    const std::string bytes(name.utf8_str());
    PutU32(out, uint32_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutFile(std::vector<unsigned char>& out, const TFileChanges& file)
{
    out.push_back(kFileRecord);
    PutName(out, file.name);
    PutU64(out, uint64_t(file.keep));
    PutU64(out, uint64_t(file.length));
    PutU32(out, uint32_t(file.writes.size()));
    for (const auto& [offset, bytes] : file.writes)
    {
        PutU64(out, uint64_t(offset));
        PutU64(out, uint64_t(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

// The body `out` holds behind its room for the header, with the header put in front.
std::vector<unsigned char> Sealed(std::vector<unsigned char> out)
{
    std::vector<unsigned char> head;
    head.insert(head.end(), kJournalMagic, kJournalMagic + sizeof kJournalMagic);
    PutU64(head, uint64_t(out.size() - kJournalHeader));
    PutU64(head, Checksum(out.data() + kJournalHeader, out.size() - kJournalHeader));
    PutU64(head, Checksum(head.data(), head.size()));
    std::memcpy(out.data(), head.data(), kJournalHeader);
    return out;
}

std::vector<unsigned char> EncodeJournal(const std::vector<const TFileChanges*>& files,
                                         const TRenames& renames)
{
    std::vector<unsigned char> out(kJournalHeader, 0);
    for (const TFileChanges* file : files)
        PutFile(out, *file);
    for (const auto& [from, to] : renames)
    {
        out.push_back(kRenameRecord);
        PutName(out, from);
        PutName(out, to);
    }
    return Sealed(std::move(out));
}

// A bare name that stays in the folder.
bool IsBareName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos;
}

bool TakeName(CBodyReader& body, wxString* name)
{
    uint32_t length = 0;
    const unsigned char* bytes = nullptr;
    if (!body.U32(&length) || !body.Take(length, &bytes))
        return false;
    *name = wxString::FromUTF8(reinterpret_cast<const char*>(bytes), length);
    return IsBareName(*name);
}

bool TakeFile(CBodyReader& body, TFileChanges* file)
{
    uint32_t writes = 0;
    uint64_t keep = 0, finalLength = 0;
    if (!TakeName(body, &file->name) || !body.U64(&keep) || !body.U64(&finalLength) || !body.U32(&writes))
        return false;
    file->keep = int64_t(keep);
    file->length = int64_t(finalLength);
    if (file->keep < 0 || file->length < 0)
        return false;
    for (uint32_t i = 0; i < writes; ++i)
    {
        uint64_t offset = 0, size = 0;
        const unsigned char* data = nullptr;
        if (!body.U64(&offset) || !body.U64(&size) || !body.Take(size_t(size), &data) || int64_t(offset) < 0)
            return false;
        file->writes.emplace(int64_t(offset), std::vector<unsigned char>(data, data + size));
    }
    return true;
}

// What a whole journal holds; false (nothing) for a torn, empty or foreign one.
bool DecodeJournal(const std::vector<unsigned char>& bytes, TJournal* journal)
{
    if (bytes.size() < kJournalHeader ||
        std::memcmp(bytes.data(), kJournalMagic, sizeof kJournalMagic) != 0 ||
        GetU64(bytes.data() + 24) != Checksum(bytes.data(), 24))
        return false;
    const uint64_t length = GetU64(bytes.data() + 8);
    if (length > bytes.size() - kJournalHeader ||
        GetU64(bytes.data() + 16) != Checksum(bytes.data() + kJournalHeader, size_t(length)))
        return false;
    CBodyReader body(bytes.data() + kJournalHeader, size_t(length));
    while (!body.AtEnd())
    {
        const unsigned char* kind = nullptr;
        if (!body.Take(1, &kind))
            return false;
        if (*kind == kFileRecord)
        {
            journal->files.emplace_back();
            if (!TakeFile(body, &journal->files.back()))
                return false;
            continue;
        }
        std::pair<wxString, wxString> rename;
        if (*kind != kRenameRecord || !TakeName(body, &rename.first) || !TakeName(body, &rename.second))
            return false;
        journal->renames.push_back(rename);
    }
    return true;
}

// The journal of `folder` for a commit, made when absent (`made`).
int OpenJournalForCommit(const wxString& path, bool* made)
{
    bool notPlain = false;
    *made = false;
    int fd = OpenRegularFile(path, O_RDWR, &notPlain);
    if (fd < 0 && !notPlain && errno == ENOENT)
    {
        fd = OpenRegularFile(path, O_RDWR | O_CREAT | O_EXCL, &notPlain);
        *made = fd >= 0;
        if (*made)
            NoteCreated(fd);
    }
    return fd;
}

// Removes the journal and makes that durable; true when there is none.
bool RemoveJournal(const wxString& folder)
{
    const wxString path = folder + TDSTransaction::kJournalName;
    struct stat st;
    if (::lstat(path.fn_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && RemoveFile(path.fn_str()) && SyncFolderOf(folder);
}

// Makes the journal's header invalid, so that no open applies anything of it; `sync` makes that
// durable (else a journal found again only repeats what the files hold). A journal that cannot be
// made invalid is removed. True when there is no valid journal left (none at all included); false
// for a FIFO, a device or a folder in its place.
bool InvalidateJournal(const wxString& folder, bool sync)
{
    const wxString path = folder + TDSTransaction::kJournalName;
    bool notPlain = false;
    const int fd = OpenRegularFile(path, O_RDWR, &notPlain);
    if (fd < 0)
        return !notPlain && errno == ENOENT;
    const unsigned char zeros[kJournalHeader] = {};
    const bool done =
        PassTableWrite(path) && WriteFully(fd, 0, zeros, sizeof zeros) && (!sync || SyncFile(fd));
    ::close(fd);
    return done || !sync || RemoveJournal(folder);
}

// The files the last commit wrote and did not sync: its journal, on the disk, stands for them until
// they are synced, before any journal replaces it (the next commit, a Discard).
std::mutex g_UnsyncedLock;
std::vector<int> g_Unsynced;

void KeepUnsynced(int fd)
{
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); // on its way to the disk already
    const std::lock_guard<std::mutex> lock(g_UnsyncedLock);
    if (kept >= 0)
        g_Unsynced.push_back(kept);
    else
        (void)SyncFile(fd); // nothing to keep it by: now
}

// Syncs the files of the last commit; false (they stay kept) when a sync fails.
bool SyncLastCommit()
{
    const std::lock_guard<std::mutex> lock(g_UnsyncedLock);
    bool synced = true;
    for (int fd : g_Unsynced)
        synced = SyncFile(fd) && synced;
    if (!synced)
        return false;
    for (int fd : g_Unsynced)
        ::close(fd);
    g_Unsynced.clear();
    return true;
}

// Writes the journal and makes it durable (step 2), once the last commit's files are on the disk.
bool WriteJournal(const wxString& folder, const std::vector<unsigned char>& bytes)
{
    if (!SyncLastCommit())
        return false;
    const wxString path = folder + TDSTransaction::kJournalName;
    bool made = false;
    const int fd = OpenJournalForCommit(path, &made);
    if (fd < 0)
        return false;
    // Written over the one before, which may be longer: its header tells where this one ends.
    bool ok = PassTableWrite(path) && WriteFully(fd, 0, bytes.data(), bytes.size()) && SyncFile(fd);
    ::close(fd);
    ok = ok && (!made || SyncFolderOf(folder));
    if (!ok)
        InvalidateJournal(folder, true); // nothing of it may count
    return ok;
}

// The bytes the changes overwrite or cut, as changes that put them back.
bool OldBytesOf(const TFileImage& image, TFileChanges* undo)
{
    const TFileChanges& changes = image.Changes();
    const int64_t base = image.StampBefore().size;
    undo->name = changes.name;
    undo->keep = base;
    undo->length = base;
    auto keepOld = [&](int64_t from, int64_t to)
    {
        to = std::min(to, base);
        if (from >= to)
            return true;
        std::vector<unsigned char> bytes(size_t(to - from));
        if (!ReadFully(image.Descriptor(), from, bytes.data(), bytes.size()))
            return false;
        undo->writes[from] = std::move(bytes);
        return true;
    };
    if (changes.keep < base && !keepOld(changes.keep, base))
        return false;
    for (const auto& [offset, bytes] : changes.writes)
        if (offset < changes.keep && !keepOld(offset, std::min(offset + int64_t(bytes.size()), changes.keep)))
            return false;
    return true;
}

// Reserves the blocks a file grows by, so that a full disk fails before the journal is written.
bool ReserveGrowth(const TFileImage& image)
{
    const int64_t base = image.StampBefore().size;
    const int64_t length = image.Changes().length;
    if (length <= base)
        return true;
    const int rc = ::fallocate(image.Descriptor(), FALLOC_FL_KEEP_SIZE, off_t(base), off_t(length - base));
    return rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

// Steps 1 to 4 for the changed images; see the header.
bool CommitImages(const wxString& folder, const std::vector<TFileImage*>& changed)
{
    std::vector<const TFileChanges*> files;
    std::vector<TFileChanges> undo(changed.size());
    for (size_t i = 0; i < changed.size(); ++i)
    {
        if (!ReserveGrowth(*changed[i]) || !OldBytesOf(*changed[i], &undo[i]))
            return false;
        files.push_back(&changed[i]->Changes());
    }
    if (!WriteJournal(folder, EncodeJournal(files, TRenames())))
        return false;
    size_t written = 0;
    while (written < changed.size() &&
           ApplyChanges(changed[written]->Descriptor(), folder + changed[written]->Changes().name,
                        changed[written]->Changes(), false))
        ++written;
    if (written == changed.size())
    {
        for (TFileImage* image : changed)
            KeepUnsynced(image->Descriptor());
        return true;
    }
    bool back = true;
    for (size_t i = 0; i <= written && i < changed.size(); ++i)
        back = ApplyChanges(changed[i]->Descriptor(), folder + undo[i].name, undo[i]) && back;
    if (back)
        InvalidateJournal(folder, true); // a journal that stays valid completes the change at the next open
    return false;
}

// Reads a whole journal; false when it cannot be read.
bool ReadJournal(int fd, std::vector<unsigned char>* bytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || int64_t(st.st_size) > kMaxJournalBytes)
        return false;
    bytes->resize(size_t(st.st_size));
    return bytes->empty() || ReadFully(fd, 0, bytes->data(), bytes->size());
}

// Applies one file's changes of a recovered journal; false with `problem` when it cannot be.
bool ApplyRecovered(const wxString& folder, const TFileChanges& file, wxString* problem)
{
    const wxString path = folder + file.name;
    bool notPlain = false;
    const int fd = OpenRegularFile(path, O_RDWR, &notPlain);
    if (fd < 0 && !notPlain && errno == ENOENT)
        return true; // the file is gone: nothing of it to complete
    const bool ok = fd >= 0 && ApplyChanges(fd, path, file);
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        *problem = path;
    return ok;
}
// Makes each rename whose source is still there, then syncs the folder; false with `problem` when a
// rename fails.
bool RenameRest(const wxString& folder, const TRenames& renames, wxString* problem)
{
    for (const auto& [from, to] : renames)
    {
        const wxString source = folder + from;
        struct stat st;
        if (::lstat(source.fn_str(), &st) != 0)
            continue; // made before
        if (!PassTableWrite(source) || !RenameFile(source.fn_str(), (folder + to).fn_str()))
        {
            *problem = source;
            return false;
        }
    }
    if (SyncFolderOf(folder))
        return true;
    *problem = folder;
    return false;
}
} // namespace

namespace dstable
{

TFileImage* ActiveImage(uint64_t device, uint64_t inode)
{
    if (t_Open == nullptr)
        return nullptr;
    for (const std::unique_ptr<TFileImage>& image : t_Open->images)
        if (image->Is(device, inode))
            return image.get();
    return nullptr;
}

TFileImage* ImageForWrite(int fd, const wxString& path, const TFileStamp& opened, bool* direct)
{
    *direct = t_Open == nullptr || HasWriteTurn();
    if (*direct)
        return nullptr;
    if (TFileImage* image = ActiveImage(opened.device, opened.inode))
        return image;
    TFileStamp stamp;
    if (!TFileStamp::Of(fd, &stamp))
        return nullptr;
    const wxFileName name(path);
    if (name.GetPathWithSep() != t_Open->folder)
        return nullptr;
    auto image = std::make_unique<TFileImage>(fd, name.GetFullName(), stamp);
    if (!image->IsOpen())
        return nullptr;
    t_Open->images.push_back(std::move(image));
    return t_Open->images.back().get();
}

} // namespace dstable

TDSTransaction::TDSTransaction(const wxString& folder)
{
    if (HasWriteTurn())
        return;
    m_Active = true;
    if (t_Open != nullptr)
        return;
    m_Outermost = true;
    t_Open = new TOpen;
    t_Open->folder = wxFileName(folder).GetPathWithSep();
}

TDSTransaction::~TDSTransaction()
{
    if (!m_Active)
        return;
    if (!m_Outermost)
    {
        if (!m_Committed)
            t_Open->doomed = true;
        return;
    }
    TOpen* open = t_Open;
    t_Open = nullptr; // the undo runs outside the transaction
    if (!m_Committed)
    {
        for (const std::unique_ptr<TFileImage>& image : open->images)
            if (image->Changed())
                TKeyIndex::Forget(image->StampBefore().device, image->StampBefore().inode);
        for (auto undo = open->undo.rbegin(); undo != open->undo.rend(); ++undo)
            (*undo)();
    }
    delete open;
}

bool TDSTransaction::Commit()
{
    if (!m_Active)
        return true;
    if (!m_Outermost)
    {
        m_Committed = true;
        return true;
    }
    if (m_Committed || t_Open->doomed)
        return m_Committed;
    std::vector<TFileImage*> changed;
    for (const std::unique_ptr<TFileImage>& image : t_Open->images)
        if (image->Changed())
            changed.push_back(image.get());
    if (!changed.empty() && !CommitImages(t_Open->folder, changed))
    {
        t_Open->doomed = true; // later writes go into the images and are dropped with them
        return false;
    }
    for (TFileImage* image : changed)
        TKeyIndex::CarryOver(image->Descriptor(), image->StampBefore());
    t_Open->images.clear();
    t_Open->undo.clear();
    m_Committed = true;
    return true;
}

void TDSTransaction::OnDropped(std::function<void()> undo)
{
    if (t_Open != nullptr)
        t_Open->undo.push_back(std::move(undo));
}

bool TDSTransaction::IsOpen()
{
    return t_Open != nullptr;
}

bool TDSTransaction::Recover(const wxString& folder, wxString* problem)
{
    const wxString path = folder + kJournalName;
    bool notPlain = false;
    const int fd = OpenRegularFile(path, O_RDWR, &notPlain);
    if (fd < 0 && !notPlain && errno == ENOENT)
        return true;
    if (fd < 0)
    {
        *problem = path;
        return false;
    }
    std::vector<unsigned char> bytes;
    TJournal journal;
    const bool read = ReadJournal(fd, &bytes);
    ::close(fd);
    if (!read)
    {
        *problem = path;
        return false;
    }
    if (!DecodeJournal(bytes, &journal))
        return true; // torn, or made invalid after its change: nothing to apply
    for (const TFileChanges& file : journal.files)
        if (!ApplyRecovered(folder, file, problem))
            return false;
    if (!journal.renames.empty() && !RenameRest(folder, journal.renames, problem))
        return false;
    if (!InvalidateJournal(folder, true))
    {
        *problem = path;
        return false;
    }
    return true;
}

bool TDSTransaction::HasChangeToRecover(const wxString& folder)
{
    bool notPlain = false;
    const int fd = OpenRegularFile(folder + kJournalName, O_RDWR, &notPlain);
    if (fd < 0)
        return notPlain;
    std::vector<unsigned char> bytes;
    TJournal journal;
    const bool pending = ReadJournal(fd, &bytes) && DecodeJournal(bytes, &journal);
    ::close(fd);
    return pending;
}

bool TDSTransaction::RenameAll(const wxString& folder,
                               const std::vector<std::pair<wxString, wxString>>& renames)
{
    if (t_Open != nullptr || !WriteJournal(folder, EncodeJournal({}, renames)))
        return false;
    wxString problem;
    if (!RenameRest(folder, renames, &problem))
        return false; // the journal stays: the next open makes the renames left
    InvalidateJournal(folder, false);
    return true;
}

bool TDSTransaction::Discard(const wxString& folder)
{
    return SyncLastCommit() && InvalidateJournal(folder, true);
}
