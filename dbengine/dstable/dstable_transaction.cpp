// TDSTransaction: the open transaction of a thread, the journal's form, the commit and the recovery.
#include "dbengine/dstable/dstable_transaction.h"

#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/dstable/dstable_filecalls.h"
#include "dbengine/dstable/dstable_format.h"
#include "dbengine/dstable/dstable_image.h"
#include "dbengine/dstable/dstable_stream.h"
#include "dbengine/dstable/dstable_writeturn.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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

void PutU64(std::vector<unsigned char>& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutU32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

uint64_t GetU64(const unsigned char* p)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

uint32_t GetU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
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

std::vector<unsigned char> EncodeJournal(const std::vector<const TFileChanges*>& files)
{
    std::vector<unsigned char> out(kJournalHeader, 0);
    for (const TFileChanges* file : files)
    {
        const std::string name(file->name.utf8_str());
        PutU32(out, uint32_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        PutU64(out, uint64_t(file->keep));
        PutU64(out, uint64_t(file->length));
        PutU32(out, uint32_t(file->writes.size()));
        for (const auto& [offset, bytes] : file->writes)
        {
            PutU64(out, uint64_t(offset));
            PutU64(out, uint64_t(bytes.size()));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    std::vector<unsigned char> head;
    head.insert(head.end(), kJournalMagic, kJournalMagic + sizeof kJournalMagic);
    PutU64(head, uint64_t(out.size() - kJournalHeader));
    PutU64(head, Checksum(out.data() + kJournalHeader, out.size() - kJournalHeader));
    PutU64(head, Checksum(head.data(), head.size()));
    std::memcpy(out.data(), head.data(), kJournalHeader);
    return out;
}

// A bare name that stays in the folder.
bool IsBareName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos;
}

// The files a whole journal holds; false (nothing) for a torn, empty or foreign one.
bool DecodeJournal(const std::vector<unsigned char>& bytes, std::vector<TFileChanges>* files)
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
        TFileChanges file;
        uint32_t nameLength = 0, writes = 0;
        uint64_t keep = 0, finalLength = 0;
        const unsigned char* name = nullptr;
        if (!body.U32(&nameLength) || !body.Take(nameLength, &name) || !body.U64(&keep) ||
            !body.U64(&finalLength) || !body.U32(&writes))
            return false;
        file.name = wxString::FromUTF8(reinterpret_cast<const char*>(name), nameLength);
        file.keep = int64_t(keep);
        file.length = int64_t(finalLength);
        if (!IsBareName(file.name) || file.keep < 0 || file.length < 0)
            return false;
        for (uint32_t i = 0; i < writes; ++i)
        {
            uint64_t offset = 0, size = 0;
            const unsigned char* data = nullptr;
            if (!body.U64(&offset) || !body.U64(&size) || !body.Take(size_t(size), &data) ||
                int64_t(offset) < 0)
                return false;
            file.writes.emplace(int64_t(offset), std::vector<unsigned char>(data, data + size));
        }
        files->push_back(std::move(file));
    }
    return true;
}

// Opens a regular file for reading and writing without blocking on a FIFO or following a link; -1
// when it is absent (errno ENOENT) or anything else (`notPlain` true for a FIFO, device or folder).
int OpenRegular(const wxString& path, int flags, bool* notPlain)
{
    *notPlain = false;
    const int fd = ::open(path.fn_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
    if (fd < 0)
    {
        *notPlain = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        *notPlain = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

// The journal of `folder` for a commit, made when absent (`made`).
int OpenJournalForCommit(const wxString& path, bool* made)
{
    bool notPlain = false;
    *made = false;
    int fd = OpenRegular(path, 0, &notPlain);
    if (fd < 0 && !notPlain && errno == ENOENT)
    {
        fd = OpenRegular(path, O_CREAT | O_EXCL, &notPlain);
        *made = fd >= 0;
        if (*made)
            NoteCreated(fd);
    }
    return fd;
}

// Writes the journal and makes it durable (step 2).
bool WriteJournal(const wxString& folder, const std::vector<unsigned char>& bytes)
{
    const wxString path = folder + TDSTransaction::kJournalName;
    bool made = false;
    const int fd = OpenJournalForCommit(path, &made);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = PassTableWrite(path) && WriteFully(fd, 0, bytes.data(), bytes.size()) &&
              ::fstat(fd, &st) == 0 &&
              (int64_t(st.st_size) == int64_t(bytes.size()) ||
               (PassTableWrite(path) && TruncateFile(fd, int64_t(bytes.size())))) &&
              SyncFile(fd);
    ::close(fd);
    ok = ok && (!made || SyncFolderOf(folder));
    if (!ok)
        (void)RemoveFile(path.fn_str()); // nothing of it may count
    return ok;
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
    if (!WriteJournal(folder, EncodeJournal(files)))
        return false;
    size_t applied = 0;
    while (applied < changed.size() &&
           ApplyChanges(changed[applied]->Descriptor(), folder + changed[applied]->Changes().name,
                        changed[applied]->Changes()))
        ++applied;
    if (applied == changed.size())
    {
        const wxString journal = folder + TDSTransaction::kJournalName;
        (void)(PassTableWrite(journal) && RemoveFile(journal.fn_str()));
        return true;
    }
    bool back = true;
    for (size_t i = 0; i <= applied && i < changed.size(); ++i)
        back = ApplyChanges(changed[i]->Descriptor(), folder + undo[i].name, undo[i]) && back;
    if (back)
        RemoveJournal(folder); // a journal that stays completes the change at the next open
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
    const int fd = OpenRegular(path, 0, &notPlain);
    if (fd < 0 && !notPlain && errno == ENOENT)
        return true; // the file is gone: nothing of it to complete
    const bool ok = fd >= 0 && ApplyChanges(fd, path, file);
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        *problem = path;
    return ok;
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
    const int fd = OpenRegular(path, 0, &notPlain);
    if (fd < 0 && !notPlain && errno == ENOENT)
        return true;
    if (fd < 0)
    {
        *problem = path;
        return false;
    }
    std::vector<unsigned char> bytes;
    std::vector<TFileChanges> files;
    const bool read = ReadJournal(fd, &bytes);
    ::close(fd);
    if (!read)
    {
        *problem = path;
        return false;
    }
    if (DecodeJournal(bytes, &files))
        for (const TFileChanges& file : files)
            if (!ApplyRecovered(folder, file, problem))
                return false;
    if (!RemoveJournal(folder))
    {
        *problem = path;
        return false;
    }
    return true;
}

bool TDSTransaction::Discard(const wxString& folder)
{
    return RemoveJournal(folder);
}
